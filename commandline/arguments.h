// Reading a command line the same way in both programs: -h and -V answered before any
// check, the last of a repeated option counting, a missing value and an unknown option
// named, and nothing after "--" taken as an option.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "commandline/commandresult.h"

// An app with the shared policies and no option yet but -h,--help and -V,--version, which
// are listed in the help where they are declared: call it, declare the program's
// options, then add the two with addhelpandversion.
void preparecommandline(CLI::App& app);
void addhelpandversion(CLI::App& app);

// An option taking a value named type ("N", "FILE"); written in brackets ("[WxH]") the
// value may be left out, otherwise an option given without one is refused.
CLI::Option* addvalue(CLI::App& app, const std::string& names, const std::string& type, const std::string& description);

// On bad, message is one line starting with the option or argument at fault.
commandresult readcommandline(CLI::App& app, int argc, const char* const* argv, std::string& message);
