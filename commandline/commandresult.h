// What reading a command line found: a run to make, a text to print, or a fault, which
// is reported in one line that says where help is.
#pragma once

#include <cstdio>
#include <string>

enum class commandresult { run, help, version, bad };

// "PROGRAM: MESSAGE. Try 'PROGRAM --help' for more information." on out.
void complainusage(std::FILE* out, const char* program, const std::string& message);
