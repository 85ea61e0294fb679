// Temporaries get a random name beside their target and exclusive creation, so no name a
// user holds is ever overwritten or removed; their names are listed in static storage for
// a signal handler to remove.
#include "storage/wholefile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Enough for every output of one run open at once, with room to spare.
constexpr int maxtemporaries = 16;
constexpr std::size_t namecapacity = 4096;
// The target's name starts its temporary's, cut so that the whole stays a legal file name.
constexpr std::size_t keptnamebytes = 200;
constexpr int creationattempts = 100;

struct pendingname {
    char name[namecapacity];
    volatile std::sig_atomic_t used;
};
pendingname pending[maxtemporaries];

bool track(const std::string& temporary)
{
    if (temporary.size() >= namecapacity)
        return false;
    for (pendingname& entry : pending)
        if (!entry.used) {
            std::memcpy(entry.name, temporary.c_str(), temporary.size() + 1);
            entry.used = 1;
            return true;
        }
    return false;
}

void untrack(const std::string& temporary)
{
    for (pendingname& entry : pending)
        if (entry.used && temporary == entry.name)
            entry.used = 0;
}

std::string failure(const std::string& path, int error)
{
    return "cannot write '" + path + "': " + std::strerror(error);
}

std::string folderof(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string nameof(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters or digits that differ between calls and between processes.
std::string uniquesuffix()
{
    static std::uint64_t counter = 0;
    std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
    x ^= static_cast<std::uint64_t>(GetCurrentProcessId()) << 32;
#else
    x ^= static_cast<std::uint64_t>(getpid()) << 32;
#endif
    x += 0x9E3779B97F4A7C15ull * ++counter;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(6, 'x');
    for (char& c : suffix) {
        c = letters[x % (sizeof letters - 1)];
        x /= sizeof letters - 1;
    }
    return suffix;
}

bool isprocesstable(const std::string& path)
{
    return path.compare(0, 8, "/dev/fd/") == 0 || path.compare(0, 6, "/proc/") == 0;
}

#ifdef _WIN32

using filestatus = struct _stat64;
bool statfile(const std::string& path, filestatus& status)
{
    return _stat64(path.c_str(), &status) == 0;
}
bool isregular(const filestatus& status)
{
    return (status.st_mode & _S_IFREG) != 0;
}
bool isfolder(const filestatus& status)
{
    return (status.st_mode & _S_IFDIR) != 0;
}
bool writable(const std::string& path)
{
    return _access(path.c_str(), 2) == 0;
}
int createexclusive(const std::string& name, filemode mode)
{
    return _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | (mode == filemode::text ? _O_TEXT : _O_BINARY),
                 _S_IREAD | _S_IWRITE);
}
int openexisting(const std::string& path, filemode mode)
{
    return _open(path.c_str(), _O_WRONLY | _O_TRUNC | (mode == filemode::text ? _O_TEXT : _O_BINARY));
}
void keeppermissions(int, const filestatus&) {}
std::string followlinks(const std::string& path)
{
    return isprocesstable(path) ? std::string() : path;
}
bool severallinks(const filestatus&)
{
    return false;
}
bool syncfile(std::FILE* file)
{
    return _commit(_fileno(file)) == 0;
}
void removefile(const char* name)
{
    _unlink(name);
}
void closefd(int fd)
{
    _close(fd);
}
std::FILE* streamof(int fd, filemode mode)
{
    return _fdopen(fd, mode == filemode::text ? "w" : "wb");
}

bool replacefile(const std::string& temporary, const std::string& target, int& error)
{
    if (MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

#else

using filestatus = struct stat;
bool statfile(const std::string& path, filestatus& status)
{
    return stat(path.c_str(), &status) == 0;
}
bool isregular(const filestatus& status)
{
    return S_ISREG(status.st_mode);
}
bool isfolder(const filestatus& status)
{
    return S_ISDIR(status.st_mode);
}
bool writable(const std::string& path)
{
    return access(path.c_str(), W_OK) == 0;
}
int createexclusive(const std::string& name, filemode)
{
    return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int openexisting(const std::string& path, filemode)
{
    return open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}
void keeppermissions(int fd, const filestatus& status)
{
    fchmod(fd, status.st_mode & 07777);
}
bool severallinks(const filestatus& status)
{
    return status.st_nlink > 1;
}
bool syncfile(std::FILE* file)
{
    return fsync(fileno(file)) == 0 || errno == EINVAL || errno == EROFS;
}
void removefile(const char* name)
{
    unlink(name);
}
void closefd(int fd)
{
    close(fd);
}
std::FILE* streamof(int fd, filemode)
{
    return fdopen(fd, "w");
}

bool replacefile(const std::string& temporary, const std::string& target, int& error)
{
    if (std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    error = errno;
    return false;
}

// The name the last link of a chain points to, so the link itself stays a link; empty
// when the chain leads into the process's own file table (/dev/stdout, /dev/fd/N).
std::string followlinks(const std::string& path)
{
    constexpr int maxlinks = 40;
    std::string name = path;
    for (int k = 0; k < maxlinks; ++k) {
        struct stat status;
        if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return name;
        char text[namecapacity];
        const ssize_t size = readlink(name.c_str(), text, sizeof text - 1);
        if (size <= 0)
            return name;
        text[size] = '\0';
        const std::string next = text[0] == '/' ? std::string(text) : folderof(name) + "/" + text;
        if (isprocesstable(next))
            return std::string();
        name = next;
    }
    return name;
}

#endif

bool openinplace(wholefile& out, filemode mode, std::string& why)
{
    const int fd = openexisting(out.target, mode);
    if (fd < 0) {
        why = failure(out.path, errno);
        return false;
    }
    out.file = streamof(fd, mode);
    return true;
}

// False with error set when no temporary could be made beside the target.
bool opentemporary(wholefile& out, filemode mode, const filestatus* existing, int& error)
{
    std::string stem = nameof(out.target).substr(0, keptnamebytes);
    const std::string folder = folderof(out.target);
    for (int attempt = 0; attempt < creationattempts; ++attempt) {
        const std::string name = folder + "/." + stem + "." + uniquesuffix();
        const int fd = createexclusive(name, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = errno;
            return false;
        }
        if (!track(name)) {
            closefd(fd);
            removefile(name.c_str());
            error = ENAMETOOLONG;
            return false;
        }
        if (existing)
            keeppermissions(fd, *existing);
        out.temporary = name;
        out.file = streamof(fd, mode);
        return true;
    }
    error = EEXIST;
    return false;
}

}  // namespace

bool openwhole(wholefile& out, const std::string& path, filemode mode, std::string& why)
{
    out = wholefile{};
    out.path = path;
    if (path == "-") {
        out.target = path;
        out.file = stdout;
        return true;
    }
    filestatus status;
    const bool exists = statfile(path, status);
    if (exists && isfolder(status)) {
        why = "'" + path + "' is a directory";
        return false;
    }
    out.target = followlinks(path);
    if (out.target.empty() || (exists && !isregular(status))) {
        out.target = path;
        return openinplace(out, mode, why);
    }
    if (exists && !writable(out.target)) {
        why = failure(path, errno);
        return false;
    }
    if (exists && severallinks(status))
        return openinplace(out, mode, why);
    int error = 0;
    if (opentemporary(out, mode, exists ? &status : nullptr, error))
        return true;
    if (exists && (error == EACCES || error == EPERM || error == EROFS))
        return openinplace(out, mode, why);
    why = failure(path, error);
    return false;
}

bool commitwhole(wholefile& out, std::string& why)
{
    if (out.file == stdout) {
        const bool done = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
        if (!done)
            why = failure("-", errno ? errno : EIO);
        out.file = nullptr;
        return done;
    }
    errno = 0;
    bool done = std::fflush(out.file) == 0 && std::ferror(out.file) == 0 && syncfile(out.file);
    int error = errno;
    if (std::fclose(out.file) != 0 && done) {
        done = false;
        error = errno;
    }
    out.file = nullptr;
    if (done && !out.temporary.empty())
        done = replacefile(out.temporary, out.target, error);
    if (!done)
        why = failure(out.path, error ? error : EIO);
    if (!out.temporary.empty()) {
        if (!done)
            removefile(out.temporary.c_str());
        untrack(out.temporary);
    }
    return done;
}

void discardwhole(wholefile& out)
{
    if (out.file && out.file != stdout)
        std::fclose(out.file);
    out.file = nullptr;
    if (!out.temporary.empty()) {
        removefile(out.temporary.c_str());
        untrack(out.temporary);
    }
}

bool writewhole(const std::string& path, const std::string& bytes, filemode mode, std::string& why)
{
    wholefile out;
    if (!openwhole(out, path, mode, why))
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), out.file);
    return commitwhole(out, why);
}

bool checkwhole(const std::string& path, std::string& why)
{
    if (path == "-")
        return true;
    filestatus status;
    if (statfile(path, status)) {
        if (isfolder(status)) {
            why = "'" + path + "' is a directory";
            return false;
        }
        if (!writable(path)) {
            why = failure(path, errno);
            return false;
        }
        return true;
    }
    if (errno != ENOENT) {
        why = failure(path, errno);
        return false;
    }
    const std::string resolved = followlinks(path);
    const std::string folder = folderof(resolved.empty() ? path : resolved);
    if (!statfile(folder, status)) {
        why = failure(path, errno);
        return false;
    }
    if (!isfolder(status)) {
        why = failure(path, ENOTDIR);
        return false;
    }
    if (!writable(folder)) {
        why = failure(path, errno);
        return false;
    }
    return true;
}

void removetemporaries()
{
    for (const pendingname& entry : pending)
        if (entry.used)
            removefile(entry.name);
}
