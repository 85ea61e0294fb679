// The texts of --help and --version.
#pragma once

#include <cstdio>

void printusage(std::FILE* out);
void printversion(std::FILE* out);
