// The option list of --help, made from the options' declarations, so the help and the
// command line cannot drift apart; help2man makes the man pages from the same text.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>

// One entry per option in the order declared: names and value from column 2, the
// description from column 26, words wrapped to fit 80 columns; a newline in a
// description starts a new line.
void printoptions(std::FILE* out, const CLI::App& app);
