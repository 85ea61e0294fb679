// The one writer of the files a user keeps (the dump, the population file, the tool's
// outputs): each is written whole or not at all, and what is not a regular file is
// written into, never replaced.
#pragma once

#include <cstdio>
#include <string>

// Text: on Windows every line end reaches the disk as CR LF. Binary: the bytes as given.
enum class filemode { text, binary };

struct wholefile {
    std::string path;       // as the caller named it, for messages
    std::string target;     // the file the bytes go to: path with its symbolic links followed
    std::string temporary;  // a new file beside target, renamed over it; empty when writing in place
    std::FILE* file = nullptr;
};

// Opens path for writing. "-" is standard output. A regular file or a name not yet taken
// is written to a new temporary beside it (made with exclusive creation, the existing
// file's permission bits kept); a file with several hard links, or one whose folder
// cannot take a new file, is written in place; anything else (a device, a FIFO, a
// socket, /dev/fd/N) is written straight into. False with why = "cannot write 'path': reason".
bool openwhole(wholefile& out, const std::string& path, filemode mode, std::string& why);

// Flushes the data to the disk, closes, and renames the temporary over the target. False
// with why if anything failed while writing; the temporary is then removed and a target
// written through one is untouched.
bool commitwhole(wholefile& out, std::string& why);

// Closes and removes the temporary; a target written through one is untouched.
void discardwhole(wholefile& out);

// Opens, writes bytes and commits in one step.
bool writewhole(const std::string& path, const std::string& bytes, filemode mode, std::string& why);

// What can be known before writing, without creating anything: path is not a folder, an
// existing file is writable, a new one's folder exists and takes new files.
bool checkwhole(const std::string& path, std::string& why);

// Removes every temporary still open. Safe in a signal handler: it only unlinks names
// kept in static storage.
void removetemporaries();
