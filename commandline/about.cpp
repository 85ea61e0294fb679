// The --version text: the version the build was configured with, the copyright and the
// licence.
#include "commandline/about.h"

#include "formwright/version.h"

void printabout(std::FILE* out, const char* program)
{
    std::fprintf(out,
                 "%s %s\n"
                 "Copyright (C) 2026 the formwright developers.\n"
                 "License MIT: <https://opensource.org/license/mit>.\n"
                 "This is free software: you are free to change and redistribute it.\n"
                 "There is NO WARRANTY, to the extent permitted by law.\n",
                 program, formwrightversion);
}
