// Temporaries are named ".TARGET.tmp-PID-XXXXXX" beside their target and made with
// exclusive creation, so no name a user holds is ever overwritten or removed; the writer's
// process id lets a later write recognise those whose process is gone. Open ones are
// listed in static storage for a signal handler to remove.
#include "storage/wholefile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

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

// One slot for an open temporary. The name counts only while used is nonzero, and it is a plain
// array so that a signal handler can read it without touching the heap.
struct pendingname {
    char name[namecapacity];
    volatile std::sig_atomic_t used;
};
pendingname pending[maxtemporaries];

// Takes the first free slot. False when the name with its terminating zero does not fit or when
// every slot is in use; opentemporary then gives the new file up.
bool track(const std::string& temporary)
{
    if (temporary.size() >= namecapacity)
        return false;
    for (pendingname& entry : pending)
        if (!entry.used) {
            // The name goes in before used is set, because removetemporaries unlinks whatever name
            // stands in a used slot.
            std::memcpy(entry.name, temporary.c_str(), temporary.size() + 1);
            entry.used = 1;
            return true;
        }
    return false;
}

// Frees the slot by its flag alone; the old name stays in the array until track overwrites it.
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

// Gives a folder that can be opened or joined with a name: "out/run.txt" gives "out", "run.txt"
// gives ".", and "/run.txt" gives "/", as cutting at the slash would leave an empty string.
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

unsigned long ownprocess()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// Six letters or digits that differ between calls and between processes.
std::string uniquesuffix()
{
    // Counts the calls, so that two calls on the same clock tick still start from different
    // values.
    static std::uint64_t counter = 0;
    std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    x ^= static_cast<std::uint64_t>(ownprocess()) << 32;
    x += 0x9E3779B97F4A7C15ull * ++counter;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(6, 'x');
    for (char& c : suffix) {
        // The size less one leaves out the array's terminating zero, so the remainder picks one of
        // 62 characters; the division then moves on to the next digit in base 62.
        c = letters[x % (sizeof letters - 1)];
        x /= sizeof letters - 1;
    }
    return suffix;
}

// Tests prefixes only, 8 and 6 being their lengths: "/dev/fd/3" and "/proc/self/fd/1" match. Such
// names lead to something already open, beside which no temporary can be made and renamed.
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
// Always one, so openwhole never gives its notice about hard links here.
unsigned long linksof(const filestatus&)
{
    return 1;
}
bool syncfile(int fd)
{
    return _commit(fd) == 0;
}
void syncfolder(const std::string&) {}
// OpenProcess fails with ERROR_INVALID_PARAMETER for an id no process has; any other failure, such
// as denied access, counts as still running. An ended process can still be opened while someone
// holds a handle to it, hence the look at its exit code.
bool processgone(unsigned long process)
{
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool gone = GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    CloseHandle(handle);
    return gone;
}
void removefile(const char* name)
{
    _unlink(name);
}
void closefd(int fd)
{
    _close(fd);
}
std::FILE* streamof(int fd, filemode mode, const int*& writeerror)
{
    // With no record of the first failed write, commitwhole falls back on errno.
    writeerror = nullptr;
    return _fdopen(fd, mode == filemode::text ? "w" : "wb");
}

bool replacefile(const std::string& temporary, const std::string& target, int& error)
{
    if (MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // Turned into errno values, because failure and openwhole understand only those.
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
    // O_EXCL fails with EEXIST on any name already there, even a dangling link, which
    // opentemporary answers with another suffix. The umask trims 0666 for a new file;
    // keeppermissions later sets the bits of an existing one.
    return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
// Opened without waiting, so a FIFO no process reads fails at once (ENXIO) instead of
// blocking; the writes then wait as usual for a reader that is there.
int openexisting(const std::string& path, filemode)
{
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    // Left set, O_NONBLOCK would make a write to a full pipe fail with EAGAIN instead of waiting
    // for the reader.
    if (fd >= 0)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
void keeppermissions(int fd, const filestatus& status)
{
    // The mask drops the file type from st_mode. Unlike the mode given to open, fchmod is not
    // trimmed by the umask.
    fchmod(fd, status.st_mode & 07777);
}
unsigned long linksof(const filestatus& status)
{
    return static_cast<unsigned long>(status.st_nlink);
}
bool syncfile(int fd)
{
    // EINVAL and EROFS come from things that cannot be synced, such as a pipe or some devices;
    // openinplace can open these, so they must not make the commit fail.
    return fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}
// A rename is on the disk once its folder is.
void syncfolder(const std::string& folder)
{
    // Failures here are ignored: the rename has already happened and the new content is in place.
    const int fd = open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}
bool processgone(unsigned long process)
{
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it exists under
    // another user, so only ESRCH counts as gone.
    return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}
void removefile(const char* name)
{
    unlink(name);
}
void closefd(int fd)
{
    close(fd);
}
#ifdef __GLIBC__

// The stream writes through a cookie that keeps the reason of the first failed write,
// which errno no longer holds when the stream is flushed at the end.
struct streamcookie {
    int fd;
    int error;
};

// Writes the whole block, going on after a partial write or an interrupted one. Only the first
// failure is kept in the cookie, since later ones may have another cause.
ssize_t cookiewrite(void* cookie, const char* data, size_t size)
{
    streamcookie& c = *static_cast<streamcookie*>(cookie);
    for (size_t done = 0; done < size;) {
        const ssize_t written = write(c.fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is treated as EIO, or the loop could go round forever.
        if (written <= 0) {
            if (c.error == 0)
                c.error = written < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<size_t>(written);
    }
    return static_cast<ssize_t>(size);
}

// Runs inside fclose and frees the cookie, so the writeerror pointer dies with the stream; the
// descriptor is copied out before the delete.
int cookieclose(void* cookie)
{
    const int fd = static_cast<streamcookie*>(cookie)->fd;
    delete static_cast<streamcookie*>(cookie);
    return close(fd);
}

// The stream owns both cookie and fd once it is made. If fopencookie fails, the cookie is freed
// and a plain stream takes the descriptor, without a recorded write error.
std::FILE* streamof(int fd, filemode, const int*& writeerror)
{
    streamcookie* cookie = new streamcookie{fd, 0};
    std::FILE* file = fopencookie(cookie, "w", {nullptr, cookiewrite, nullptr, cookieclose});
    if (file == nullptr) {
        delete cookie;
        writeerror = nullptr;
        return fdopen(fd, "w");
    }
    writeerror = &cookie->error;
    return file;
}

#else

std::FILE* streamof(int fd, filemode, const int*& writeerror)
{
    writeerror = nullptr;
    return fdopen(fd, "w");
}

#endif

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
    // Bounds the walk, so links that point at each other cannot keep it going forever.
    constexpr int maxlinks = 40;
    std::string name = path;
    for (int k = 0; k < maxlinks; ++k) {
        struct stat status;
        // A name that does not exist ends the walk too, so a dangling link yields the missing file
        // it points to, which is then created there.
        if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return name;
        char text[namecapacity];
        const ssize_t size = readlink(name.c_str(), text, sizeof text - 1);
        if (size <= 0)
            return name;
        text[size] = '\0';
        // A relative link is read from the folder of the link itself: "/a/link" holding "b/c"
        // leads to "/a/b/c".
        const std::string next = text[0] == '/' ? std::string(text) : folderof(name) + "/" + text;
        if (isprocesstable(next))
            return std::string();
        name = next;
    }
    return name;
}

#endif

// Leaves out.temporary empty, which tells commitwhole that there is nothing to rename and
// discardwhole that there is nothing to remove.
bool openinplace(wholefile& out, filemode mode, std::string& why)
{
    const int fd = openexisting(out.target, mode);
    if (fd < 0) {
        why = errno == ENXIO ? "cannot write '" + out.path + "': no process is reading it" : failure(out.path, errno);
        return false;
    }
    out.fd = fd;
    out.file = streamof(fd, mode, out.writeerror);
    return true;
}

const char* const temporarymark = ".tmp-";

// For "out/run.txt" this gives "out/.run.txt.tmp-"; opentemporary adds the process id, a dash and
// the suffix. removestale builds the same stem without the folder, so the two must change
// together.
std::string temporarystem(const std::string& target)
{
    return folderof(target) + "/." + nameof(target).substr(0, keptnamebytes) + temporarymark;
}

// Removes the temporaries of target left by processes that are gone (killed while
// writing): ".TARGET.tmp-PID-XXXXXX" with a process id that no longer runs.
void removestale(const std::string& target)
{
    const std::string stem = "." + nameof(target).substr(0, keptnamebytes) + temporarymark;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folderof(target), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, stem.size(), stem) != 0)
            continue;
        const std::string rest = name.substr(stem.size());
        const std::size_t dash = rest.find_first_not_of("0123456789");
        // Accepts only one to ten digits, a dash and six characters: in "1234-aB3xYz" the dash is
        // at 4 and the size is 11. Any other file that happens to share the stem is left alone.
        if (dash == 0 || dash > 10 || dash == std::string::npos || rest[dash] != '-' || rest.size() != dash + 7)
            continue;
        const unsigned long process = std::stoul(rest.substr(0, dash));
        // This process's own temporaries are skipped, since one may be open for the same target
        // right now.
        if (process != ownprocess() && processgone(process))
            removefile((folderof(target) + "/" + name).c_str());
    }
}

// False with error set when no temporary could be made beside the target.
bool opentemporary(wholefile& out, filemode mode, const filestatus* existing, int& error)
{
    const std::string stem = temporarystem(out.target) + std::to_string(ownprocess()) + "-";
    for (int attempt = 0; attempt < creationattempts; ++attempt) {
        const std::string name = stem + uniquesuffix();
        const int fd = createexclusive(name, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = errno;
            return false;
        }
        // A temporary that cannot be listed would survive an interrupt, so it is removed at once
        // and the open fails.
        if (!track(name)) {
            closefd(fd);
            removefile(name.c_str());
            error = ENAMETOOLONG;
            return false;
        }
        // Done before any content is written, so the data of a private file does not pass through
        // a file with wider permissions.
        if (existing)
            keeppermissions(fd, *existing);
        out.temporary = name;
        out.fd = fd;
        out.file = streamof(fd, mode, out.writeerror);
        return true;
    }
    error = EEXIST;
    return false;
}

// A file is never rewritten in place: a kill or a full disk halfway would leave it cut short.
std::string nonewfile(const std::string& path)
{
    return "cannot write '" + path + "': its folder takes no new file, and it is not rewritten in place";
}

bool takesnewfile(const std::string& folder)
{
    return writable(folder);
}

}  // namespace

// Chooses one of three ways: standard output, writing in place, or a temporary beside the target.
// It starts from a fresh wholefile, so out must not hold an open one, whose stream and temporary
// would be lost.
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
    // An empty target means the links lead into the process's file table. The status follows
    // links, so a link to a device is also caught here, and both are opened by the name as given.
    if (out.target.empty() || (exists && !isregular(status))) {
        out.target = path;
        return openinplace(out, mode, why);
    }
    // A rename needs write permission on the folder, not on the file, so without this check a
    // read-only file would be replaced.
    if (exists && !writable(out.target)) {
        why = failure(path, errno);
        return false;
    }
    removestale(out.target);
    int error = 0;
    if (!opentemporary(out, mode, exists ? &status : nullptr, error)) {
        // When the file exists, a permission error means its folder refuses the temporary; the
        // message says so, because the file itself has just passed as writable.
        why = exists && (error == EACCES || error == EPERM || error == EROFS) ? nonewfile(path) : failure(path, error);
        return false;
    }
    if (exists && linksof(status) > 1)
        out.notice = "'" + path + "' had " + std::to_string(linksof(status)) +
                     " hard links: it is now a file of its own, and its other names keep the old content";
    return true;
}

// Works in a fixed order: flush, sync, close, rename, sync the folder. Syncing before the rename
// keeps a crash from leaving the target's name on data that never reached the disk. Call it once
// after a successful openwhole; the stream is closed whatever the result.
bool commitwhole(wholefile& out, std::string& why)
{
    // Standard output is flushed but neither synced nor closed, as it belongs to the whole
    // program.
    if (out.file == stdout) {
        const bool done = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
        if (!done)
            why = failure("-", errno ? errno : EIO);
        out.file = nullptr;
        return done;
    }
    // Cleared so that a value left by some earlier call is not reported as the reason.
    errno = 0;
    bool done = std::fflush(out.file) == 0 && std::ferror(out.file) == 0 && syncfile(out.fd);
    // Must be read before fclose, which frees the cookie writeerror points into. The recorded
    // write error wins over errno, which later calls may have changed.
    int error = out.writeerror && *out.writeerror ? *out.writeerror : errno;
    // The stream is closed even after a failure, but its own error counts only if all went well so
    // far, so the first reason is kept.
    if (std::fclose(out.file) != 0 && done) {
        done = false;
        error = errno;
    }
    out.file = nullptr;
    out.writeerror = nullptr;
    out.fd = -1;
    if (done && !out.temporary.empty()) {
        done = replacefile(out.temporary, out.target, error);
        if (done)
            syncfolder(folderof(out.target));
    }
    if (!done)
        why = failure(out.path, error ? error : EIO);
    if (!out.temporary.empty()) {
        if (!done)
            removefile(out.temporary.c_str());
        // Comes after the rename or removal: a signal before this point finds the name still
        // listed, and at worst unlinks one that no longer exists.
        untrack(out.temporary);
    }
    return done;
}

// Accepts a wholefile whose open failed, as its file is then null. Bytes already written in place
// or to standard output are not taken back.
void discardwhole(wholefile& out)
{
    if (out.file && out.file != stdout)
        std::fclose(out.file);
    out.file = nullptr;
    out.writeerror = nullptr;
    out.fd = -1;
    if (!out.temporary.empty()) {
        removefile(out.temporary.c_str());
        untrack(out.temporary);
    }
}

bool writewhole(const std::string& path, const std::string& bytes, filemode mode, std::string& why, std::string& notice)
{
    wholefile out;
    if (!openwhole(out, path, mode, why))
        return false;
    // The result is not checked here: a short write sets the stream's error flag, which
    // commitwhole tests.
    std::fwrite(bytes.data(), 1, bytes.size(), out.file);
    if (!commitwhole(out, why))
        return false;
    notice = out.notice;
    return true;
}

bool writewhole(const std::string& path, const std::string& bytes, filemode mode, std::string& why)
{
    std::string notice;
    return writewhole(path, bytes, mode, why, notice);
}

bool checkwhole(const std::string& path, std::string& why)
{
    if (path == "-")
        return true;
    filestatus status;
    // Resolved before statfile, because the test for ENOENT further down needs the errno that
    // statfile leaves.
    const std::string resolved = followlinks(path);
    if (statfile(path, status)) {
        if (isfolder(status)) {
            why = "'" + path + "' is a directory";
            return false;
        }
        if (!writable(path)) {
            why = failure(path, errno);
            return false;
        }
        // Only a regular file is replaced through a temporary; a device or FIFO is written in
        // place and needs nothing from its folder.
        if (isregular(status) && !resolved.empty() && !takesnewfile(folderof(resolved))) {
            why = nonewfile(path);
            return false;
        }
        return true;
    }
    // Only ENOENT means the name may be free; any other error, such as a folder that cannot be
    // searched, would stop the write as well.
    if (errno != ENOENT) {
        why = failure(path, errno);
        return false;
    }
    // For a dangling link the folder that counts is the one of the missing file it points to,
    // where openwhole would create it.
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

// Leaves the slots marked as used, since untrack compares strings and belongs to normal code;
// onsignal ends the process right after this call.
void removetemporaries()
{
    for (const pendingname& entry : pending)
        if (entry.used)
            removefile(entry.name);
}
