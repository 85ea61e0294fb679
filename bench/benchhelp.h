// --help for the benchmarks: the usage and nothing run, whatever else the arguments say.
#pragma once

#include <cstdio>
#include <cstring>

// True, with the usage printed on stdout, when an argument is -h or --help.
inline bool askedforhelp(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    return false;
}
