// Opened without waiting and checked on the open descriptor, so what is read is the file
// that was checked; the read stops one byte past the bound, for files that grow meanwhile.
#include "storage/readfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using filestatus = struct _stat64;
int openforreading(const std::string& path)
{
    return _open(path.c_str(), _O_RDONLY | _O_BINARY);
}
int statusof(int fd, filestatus& status)
{
    return _fstat64(fd, &status);
}
int statpath(const std::string& path, filestatus& status)
{
    return _stat64(path.c_str(), &status);
}
bool isregular(const filestatus& status)
{
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}
bool isfolder(const filestatus& status)
{
    return (status.st_mode & _S_IFMT) == _S_IFDIR;
}
long long readsome(int fd, char* into, std::size_t size)
{
    return _read(fd, into, static_cast<unsigned>(size));
}
void closefd(int fd)
{
    _close(fd);
}
#else
using filestatus = struct stat;
int openforreading(const std::string& path)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that isregular can
    // refuse it; O_NOCTTY keeps a terminal given as path from becoming the controlling one.
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}
int statusof(int fd, filestatus& status)
{
    return fstat(fd, &status);
}
int statpath(const std::string& path, filestatus& status)
{
    return stat(path.c_str(), &status);
}
bool isregular(const filestatus& status)
{
    return S_ISREG(status.st_mode);
}
bool isfolder(const filestatus& status)
{
    return S_ISDIR(status.st_mode);
}
long long readsome(int fd, char* into, std::size_t size)
{
    ssize_t got;
    // A signal handled during the read can make it fail with EINTR though nothing is wrong with
    // the file, so it is tried again.
    do
        got = read(fd, into, size);
    while (got < 0 && errno == EINTR);
    return got;
}
void closefd(int fd)
{
    close(fd);
}
#endif

std::string failure(const std::string& path, int error)
{
    return "cannot read '" + path + "': " + std::strerror(error);
}

std::string toolarge(const std::string& path, std::size_t bound)
{
    return "'" + path + "' is larger than " + std::to_string(bound) + " bytes, more than the file it should be";
}

}  // namespace

bool readbounded(const std::string& path, std::size_t bound, std::string& text, std::string& why)
{
    text.clear();
    const int fd = openforreading(path);
    if (fd < 0) {
        // Saved first, since statpath may overwrite errno before failure turns it into a message.
        const int error = errno;
        filestatus status;
        // Windows opens no folder: say what it is, as the other systems do.
        why = statpath(path, status) == 0 && isfolder(status) ? "'" + path + "' is a directory" : failure(path, error);
        return false;
    }
    filestatus status;
    if (statusof(fd, status) != 0) {
        why = failure(path, errno);
        closefd(fd);
        return false;
    }
    if (!isregular(status)) {
        why = "'" + path + "' is " + (isfolder(status) ? "a directory" : "not a regular file");
        closefd(fd);
        return false;
    }
    // An oversized file is refused before any memory is taken for it; a size equal to bound still
    // passes.
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > bound) {
        why = toolarge(path, bound);
        closefd(fd);
        return false;
    }
    // One byte more than the file holds shows a file that grew since.
    text.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // The buffer is full and the end not yet seen. Once it holds more than bound bytes the
        // answer is known and reading stops.
        if (have == text.size()) {
            if (text.size() > bound)
                break;
            // Doubles, but never past bound + 1; comparing with bound / 2 keeps the doubling from
            // overflowing. With bound 100 and a file first seen as 10 bytes, the sizes go 11, 22,
            // 44, 88, 101.
            text.resize(text.size() > bound / 2 ? bound + 1 : 2 * text.size());
        }
        const long long got = readsome(fd, &text[have], text.size() - have);
        if (got < 0) {
            // The message is built before closefd, which may change errno.
            why = failure(path, errno);
            closefd(fd);
            text.clear();
            return false;
        }
        // Zero bytes means the end of the file. If the file did not grow, the spare byte leaves
        // room for this read without enlarging the buffer.
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    closefd(fd);
    if (have > bound) {
        why = toolarge(path, bound);
        text.clear();
        return false;
    }
    // Cuts off the spare byte and any unused growth; an empty file gives an empty text and true.
    text.resize(have);
    return true;
}
