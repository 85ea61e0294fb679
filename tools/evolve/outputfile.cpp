// Paths are compared after making them absolute and following the links that exist.
#include "tools/evolve/outputfile.h"

#include <filesystem>
#include <system_error>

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
