// CLI11 splits the arguments; the size is checked by the snapshot's own reader.
#include "viewer/snapshotargs.h"

#include <CLI/CLI.hpp>

bool parsesnapshotargs(int argc, const char* const* argv, snapshotargs& args, std::string& message)
{
    CLI::App app;
    app.set_help_flag();
    std::string size;
    app.add_option("--snapshot", args.request.path);
    app.add_option("--size", size);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return false;
    }
    args.wanted = app.count("--snapshot") > 0;
    if (app.count("--size") > 0) {
        if (!args.wanted) {
            message = "--size: needs --snapshot FILE";
            return false;
        }
        return readsnapshotsize(size, args.request.width, args.request.height, message);
    }
    return true;
}
