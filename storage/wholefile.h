// The one writer of the files a user keeps (the dump, the population file, the tool's
// outputs): each is written whole to a temporary and put in place by rename, so a target
// never holds less than its old or its new content; what is not a regular file is
// written into, never replaced, and never waited for.
#pragma once

#include <cstdio>
#include <string>

// Text: on Windows every line end reaches the disk as CR LF. Binary: the bytes as given.
enum class filemode { text, binary };

struct wholefile {
    std::string path;       // as the caller named it, for messages
    std::string target;     // the file the bytes go to: path with its symbolic links followed
    std::string temporary;  // a new file beside target, renamed over it; empty when writing in place
    std::string notice;     // one line the user should read once the file is written, or empty
    std::FILE* file = nullptr;
    int fd = -1;                      // file's descriptor, to put its data on the disk
    const int* writeerror = nullptr;  // the reason the first write failed, while file is open
};

// Opens path for writing. "-" is standard output. A regular file or a name not yet taken
// is written to a new temporary beside it (made with exclusive creation, the existing
// file's permission bits kept; stale temporaries of the same target whose process is gone
// are removed first). A file with several hard links is replaced as any other, its other
// names keeping the old content (notice says so); a file whose folder takes no new file
// is refused, as rewriting it in place could leave it cut short. Anything else (a device,
// a FIFO, a socket, /dev/fd/N) is written straight into; a FIFO no process reads is
// refused at once. False with why = "cannot write 'path': reason".
bool openwhole(wholefile& out, const std::string& path, filemode mode, std::string& why);

// Flushes the data to the disk, closes, and renames the temporary over the target. False
// with why (the true reason of the first failed write) if anything failed; the temporary
// is then removed and the target untouched.
bool commitwhole(wholefile& out, std::string& why);

// Closes and removes the temporary; a target written through one is untouched.
void discardwhole(wholefile& out);

// Opens, writes bytes and commits in one step; notice as openwhole leaves it.
bool writewhole(const std::string& path, const std::string& bytes, filemode mode, std::string& why);
bool writewhole(const std::string& path, const std::string& bytes, filemode mode, std::string& why,
                std::string& notice);

// What can be known before writing, without creating anything: path is not a folder, an
// existing file is writable, and the folder of a regular or new file exists and takes
// new files.
bool checkwhole(const std::string& path, std::string& why);

// Removes every temporary still open. Safe in a signal handler: it only unlinks names
// kept in static storage.
void removetemporaries();
