// Writes every hundredth record of the population, with its fit values and genes, as ten
// lines of text.
#pragma once

#include <cstdio>

#include "engine/run.h"

// The dump's place: c:\ga.txt on Windows, ga.txt in the working directory elsewhere.
extern const char* const dumppath;

// Writes the dump to dumppath. A file that cannot be written ends it silently.
void dumpdata(const run& r);

// Writes the dump to path with the whole-file writer, as text: the file is whole or
// untouched. Returns whether it was written.
bool dumpdatato(const run& r, const char* path);

// The dump's ten lines into an open file; false if the stream reports an error.
bool writedump(const run& r, std::FILE* file);
