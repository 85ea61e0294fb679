// The two options read by hand, the size checked side by side.
#include "viewer/snapshotargs.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "storage/wholefile.h"

namespace {

constexpr int largestside = 16384;

// The whole range must be one number: "12a" stops early, an empty range fails, and a number too
// big for int sets error. A minus sign parses, but "-5" then falls below 1. A number outside the
// limits is refused after it has been stored in side.
bool readside(const char* first, const char* last, int& side)
{
    const auto [stop, error] = std::from_chars(first, last, side);
    return first != last && stop == last && error == std::errc() && side >= 1 && side <= largestside;
}

}  // namespace

// Each option as "--name VALUE" or "--name=VALUE"; the last of repeated options counts.
bool parsesnapshotargs(int argc, const char* const* argv, snapshotargs& args, std::string& message)
{
    std::string size;
    bool sizegiven = false, loadgiven = false;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        const std::size_t equals = argument.find('=');
        // Without '=' equals is npos, and substr then returns the whole argument.
        const std::string name = argument.substr(0, equals);
        if (name != "--snapshot" && name != "--size" && name != "--load") {
            // A lone "-" counts as an unexpected argument, not as an option.
            message = (argument.size() > 1 && argument[0] == '-' ? "unknown option '" : "unexpected argument '") +
                      argument + "'";
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (k + 1 < argc) {
            // Takes the next argument whatever it looks like: in "--snapshot --size" the path
            // becomes "--size".
            value = argv[++k];
        } else {
            message = name + ": needs a value";
            return false;
        }
        if (name == "--snapshot") {
            args.wanted = true;
            args.request.path = value;
        } else if (name == "--load") {
            loadgiven = true;
            args.load = value;
        } else {
            sizegiven = true;
            size = value;
        }
    }
    // Values are judged only after the loop, so an empty or malformed one does no harm when a
    // later repeat replaces it.
    if (args.wanted && args.request.path.empty()) {
        message = "--snapshot: needs a value";
        return false;
    }
    if (loadgiven && (args.load.empty() || !args.wanted)) {
        message = args.load.empty() ? "--load: needs a value" : "--load: needs --snapshot FILE";
        return false;
    }
    // Leaves the request's default width and height in place.
    if (!sizegiven)
        return true;
    if (!args.wanted) {
        message = "--size: needs --snapshot FILE";
        return false;
    }
    return readsnapshotsize(size, args.request.width, args.request.height, message);
}

bool readsnapshotsize(const std::string& text, int& width, int& height, std::string& message)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // Splits at the first 'x': "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" for
    // the height, which readside refuses.
    const char* const cross = static_cast<const char*>(std::memchr(begin, 'x', text.size()));
    // The width is already stored when the height is refused, so the two are a valid pair only on
    // true.
    if (!cross || !readside(begin, cross, width) || !readside(cross + 1, end, height)) {
        message = "--size: '" + text + "' is not WIDTHxHEIGHT with each side 1 to " + std::to_string(largestside);
        return false;
    }
    return true;
}

bool checksnapshotpath(const std::string& path, std::string& message)
{
    std::string why;
    // On success message is left untouched.
    if (checkwhole(path, why))
        return true;
    message = "--snapshot: " + why;
    return false;
}
