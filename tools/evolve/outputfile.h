// The tool's outputs go through the whole-file writer; this says which of them name the
// same file, whichever way they are spelt, and writes one text output.
#pragma once

#include <cstdio>
#include <string>

#include "storage/wholefile.h"

// Whether two output paths name the same file; "-", standard output, is the same as "-".
bool samefile(const std::string& first, const std::string& second);

// Writes a text output whole through write(file); false with why, or true with the
// writer's notice (empty, or one line the user should read).
template <typename Write>
bool writeoutputfile(const std::string& path, Write write, std::string& why, std::string& notice)
{
    wholefile out;
    if (!openwhole(out, path, filemode::text, why))
        return false;
    write(out.file);
    notice = out.notice;
    return commitwhole(out, why);
}
