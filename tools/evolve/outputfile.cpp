// Temporaries of open outputs are listed for the interrupt handler, which removes them
// before the program ends, so an interrupted run leaves no half-written file behind.
#include "tools/evolve/outputfile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// A copy of each temporary's name in static storage, which a signal handler may read.
struct pendingname {
    char name[4096];
    volatile std::sig_atomic_t used;
};
pendingname pending[4];

extern "C" void removepending(int signal)
{
    for (const pendingname& entry : pending)
        if (entry.used)
#ifdef _WIN32
            std::remove(entry.name);
#else
            unlink(entry.name);
#endif
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void catchinterrupts()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::signal(SIGINT, removepending);
    std::signal(SIGTERM, removepending);
}

void track(const std::string& temporary)
{
    catchinterrupts();
    if (temporary.size() >= sizeof pending[0].name)
        return;
    for (pendingname& entry : pending)
        if (!entry.used) {
            std::memcpy(entry.name, temporary.c_str(), temporary.size() + 1);
            entry.used = 1;
            return;
        }
}

void untrack(const std::string& temporary)
{
    for (pendingname& entry : pending)
        if (entry.used && temporary == entry.name)
            entry.used = 0;
}

}  // namespace

bool openoutput(outputfile& out, const std::string& path, std::string& why)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        why = "'" + path + "' is a directory";
        return false;
    }
    out.path = path;
    out.temporary = path + ".tmp";
    out.file = std::fopen(out.temporary.c_str(), "w");
    if (!out.file) {
        why = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    track(out.temporary);
    return true;
}

bool commitoutput(outputfile& out)
{
    const bool written = std::ferror(out.file) == 0;
    const bool closed = std::fclose(out.file) == 0;
    out.file = nullptr;
    std::error_code error;
    if (written && closed)
        std::filesystem::rename(out.temporary, out.path, error);
    const bool done = written && closed && !error;
    if (!done)
        std::remove(out.temporary.c_str());
    untrack(out.temporary);
    return done;
}

void discardoutput(outputfile& out)
{
    if (out.file)
        std::fclose(out.file);
    out.file = nullptr;
    std::remove(out.temporary.c_str());
    untrack(out.temporary);
}

bool probeoutput(const std::string& path, std::string& why)
{
    outputfile probe;
    if (!openoutput(probe, path, why))
        return false;
    discardoutput(probe);
    return true;
}

// Made absolute first: for a missing file weakly_canonical leaves a relative path as it is.
static std::filesystem::path resolved(const std::string& path)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error)
        return std::filesystem::path(path).lexically_normal();
    const auto canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical.lexically_normal();
}

bool samefile(const std::string& first, const std::string& second)
{
    return resolved(first) == resolved(second);
}
