// What each command key does, in words: the window program's --help and man page list it,
// and a test presses every other code to show that it does nothing.
#pragma once

#include <cstdio>

struct keyhelp {
    int code;  // the virtual-key code keys.cpp handles
    const char* key;
    const char* does;
};

constexpr int keyhelpcount = 35;
extern const keyhelp keyhelps[keyhelpcount];

// The list as --help prints it, one key a line.
void printkeys(std::FILE* out);
