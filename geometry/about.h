// What both programs say about themselves under --version: the version the build was
// configured with, the copyright and the licence.
#pragma once

#include <cstdio>

#ifndef FORMWRIGHT_VERSION
#define FORMWRIGHT_VERSION "unknown"
#endif

constexpr const char* formwrightversion = FORMWRIGHT_VERSION;
constexpr const char* copyrightnotice =
    "Copyright (C) 2026 the formwright developers.\n"
    "License MIT: <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

inline void printabout(std::FILE* out, const char* program)
{
    std::fprintf(out, "%s %s\n%s", program, formwrightversion, copyrightnotice);
}
