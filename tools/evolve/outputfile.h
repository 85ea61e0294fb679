// The tool's outputs go through the whole-file writer; this says which of them name the
// same file, whichever way they are spelt.
#pragma once

#include <string>

// Whether two output paths name the same file; "-", standard output, is the same as "-".
bool samefile(const std::string& first, const std::string& second);
