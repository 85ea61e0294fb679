// The command line through CLI11 with the checks it leaves to its caller: a value left
// out, and arguments it did not take (an unknown option, or anything after "--").
#include "commandline/arguments.h"

#include <cstring>
#include <vector>

namespace {

// Where "--" is, or argc.
int dashdash(int argc, const char* const* argv)
{
    int at = 1;
    while (at < argc && std::strcmp(argv[at], "--") != 0)
        ++at;
    return at;
}

// Before "--" only: after it even "--help" is an argument.
bool given(int argc, const char* const* argv, const char* shortname, const char* longname)
{
    for (int i = 1; i < dashdash(argc, argv); ++i)
        if (std::strcmp(argv[i], shortname) == 0 || std::strcmp(argv[i], longname) == 0)
            return true;
    return false;
}

std::string longname(const CLI::Option& option)
{
    return "--" + option.get_lnames().front();
}

// Values are declared optional for CLI11, so that it never takes the next option as the
// value ("--dump --quiet"); a value that may not be left out is asked for here.
bool checkvaluesgiven(const CLI::App& app, std::string& message)
{
    for (const CLI::Option* option : app.get_options()) {
        const std::string& type = option->get_type_name();
        if (option->count() == 0 || type.empty() || type.front() == '[')
            continue;
        if (option->results().empty() || option->results().back().empty()) {
            message = longname(*option) + ": needs a value";
            return false;
        }
    }
    return true;
}

// Neither program takes plain arguments: what CLI11 left over before "--", then
// anything after it.
bool checkextras(const std::vector<std::string>& extras, int argc, const char* const* argv, std::string& message)
{
    if (!extras.empty()) {
        const std::string& extra = extras.front();
        const bool option = extra.size() > 1 && extra[0] == '-';
        message = (option ? "unknown option '" : "unexpected argument '") + extra + "'";
        return false;
    }
    const int end = dashdash(argc, argv);
    if (end + 1 < argc) {
        message = std::string("unexpected argument '") + argv[end + 1] + "'";
        return false;
    }
    return true;
}

}  // namespace

void preparecommandline(CLI::App& app)
{
    app.set_help_flag();
    app.allow_extras();
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void addhelpandversion(CLI::App& app)
{
    app.add_flag("-h,--help", "show this help and exit");
    app.add_flag("-V,--version", "show the version and exit");
}

CLI::Option* addvalue(CLI::App& app, const std::string& names, const std::string& type, const std::string& description)
{
    return app.add_option(names)->description(description)->type_name(type)->expected(0, 1);
}

commandresult readcommandline(CLI::App& app, int argc, const char* const* argv, std::string& message)
{
    if (given(argc, argv, "-h", "--help"))
        return commandresult::help;
    if (given(argc, argv, "-V", "--version"))
        return commandresult::version;
    // CLI11 would still read options after "--", so it sees the arguments before it only.
    try {
        app.parse(dashdash(argc, argv), argv);
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return commandresult::bad;
    }
    if (!checkextras(app.remaining(), argc, argv, message) || !checkvaluesgiven(app, message))
        return commandresult::bad;
    return commandresult::run;
}

void complainusage(std::FILE* out, const char* program, const std::string& message)
{
    std::fprintf(out, "%s: %s. Try '%s --help' for more information.\n", program, message.c_str(), program);
}
