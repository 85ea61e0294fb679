// The checks of option values, as CLI11 validators: each refuses a text with one line that
// says what is wrong ("-5 is outside 0 to 100"), which CLI11 prefixes with the option's
// name. The readers convert a checked text; they are called only on texts that passed.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "commandline/pixelsize.h"

CLI::Validator wholenumber(long long low, long long high);
CLI::Validator realnumber(double low, double high);
// One of the words, as they are written.
CLI::Validator oneword(std::vector<std::string> words);
// A whole number from low to high, or the word.
CLI::Validator wholenumberorword(long long low, long long high, std::string word);
CLI::Validator sizevalue();
// Any text but the empty one, as a file name.
CLI::Validator filename();

long long wholeof(const std::string& text);
double realof(const std::string& text);
pixelsize pixelsizeof(const std::string& text);
