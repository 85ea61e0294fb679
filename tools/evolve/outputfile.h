// Output files written whole or not at all: the text goes to FILE.tmp, which is renamed
// over FILE once complete and removed on any failure or interruption.
#pragma once

#include <cstdio>
#include <string>

struct outputfile {
    std::string path;
    std::string temporary;
    std::FILE* file = nullptr;
};

// Opens path's temporary for writing; on failure why says what is wrong with path.
bool openoutput(outputfile& out, const std::string& path, std::string& why);

// Closes the temporary and renames it over the target. False, with the temporary
// removed and the target untouched, if anything went wrong while writing.
bool commitoutput(outputfile& out);

// Closes and removes the temporary; the target is untouched.
void discardoutput(outputfile& out);

// Whether path could be written now: opens its temporary and removes it again.
bool probeoutput(const std::string& path, std::string& why);

// Whether two output paths name the same file, whichever way they are spelt.
bool samefile(const std::string& first, const std::string& second);
