// What both programs say about themselves under --version.
#pragma once

#include <cstdio>

// "PROGRAM VERSION", then the copyright and the licence.
void printabout(std::FILE* out, const char* program);
