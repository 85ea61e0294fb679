// The command-line pieces both programs share: the one WxH rule, the value checks'
// complaints, a left-out value, and "--".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandline/arguments.h"
#include "commandline/pixelsize.h"
#include "commandline/values.h"

TEST(PixelSize, OneRuleForEverySizeOption)
{
    // Both sides must lie from 100 to 16384, ends included, so 99 and 16385 fail. The separator
    // may be x or X, and neither signs nor spaces are taken.
    const struct {
        const char* text;
        bool read;
        int width, height;
    } cases[] = {
        {"1024x768", true, 1024, 768},
        {"300X200", true, 300, 200},
        {"100x16384", true, 100, 16384},
        {"99x600", false, 0, 0},
        {"800x16385", false, 0, 0},
        {"800", false, 0, 0},
        {"x600", false, 0, 0},
        {"800x", false, 0, 0},
        {"800x600x2", false, 0, 0},
        {"-800x600", false, 0, 0},
        {"+800x600", false, 0, 0},
        {" 800x600", false, 0, 0},
        {"800x 600", false, 0, 0},
        {"99999999999x600", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Neither 7 nor 9 is an allowed side, so finding them afterwards shows that a failed read
        // left the size as it was.
        pixelsize size{7, 9};
        EXPECT_EQ(readpixelsize(c.text, size), c.read) << c.text;
        EXPECT_EQ(size.width, c.read ? c.width : 7) << c.text;
        EXPECT_EQ(size.height, c.read ? c.height : 9) << c.text;
    }
    EXPECT_EQ(pixelsizetext({1200, 800}), "1200x800");
}

namespace {

// whole and real start at -1, which lies outside the ranges their options take, so a value that
// was never stored cannot pass for a read one.
struct parsed {
    commandresult result;
    std::string message;
    long long whole = -1;
    double real = -1.0;
};

// An app with one option of each kind the programs declare.
parsed parse(std::vector<const char*> arguments)
{
    // The callbacks below hold a reference to out, so it has to live until readcommandline has run
    // them.
    parsed out{};
    CLI::App app;
    preparecommandline(app);
    addvalue(app, "-n,--number", "N", "a whole number")->check(wholenumber(1, 100))->each([&](const std::string& t) {
        out.whole = wholeof(t);
    });
    addvalue(app, "--real", "R", "a number")->check(realnumber(0.0, 1.0))->each([&](const std::string& t) {
        out.real = realof(t);
    });
    addvalue(app, "--word", "a|b|c", "a word")->check(oneword({"a", "b", "c"}));
    addvalue(app, "--threads", "N|auto", "a number or auto")->check(wholenumberorword(1, 8, "auto"));
    addvalue(app, "--size", "WxH", "a size")->check(sizevalue());
    // The brackets round WxH set this option apart from --size: it may stand without a value,
    // where --size alone is a fault.
    addvalue(app, "--window", "[WxH]", "a size that may be left out")->check(sizevalue());
    addvalue(app, "--file", "FILE", "a file")->check(filename());
    app.add_flag("--flag", "a flag");
    addhelpandversion(app);
    // The parser is given its arguments as main would get them, with the program's name in the
    // first place and counted in the size.
    arguments.insert(arguments.begin(), "program");
    out.result = readcommandline(app, static_cast<int>(arguments.size()), arguments.data(), out.message);
    return out;
}

}  // namespace

TEST(CommandLine, EachFaultIsOneLineNamingItsOption)
{
    // The complaint names the long option even when the short one was typed, so -n is reported as
    // --number. An option that follows another is not taken as its value. After the first "--"
    // everything is a plain argument, and since this app takes none, even "--help" or a second
    // "--" is unexpected there.
    const struct {
        std::vector<const char*> arguments;
        const char* message;
    } cases[] = {
        {{"--number", "0"}, "--number: 0 is outside 1 to 100"},
        {{"-n", "x1"}, "--number: 'x1' is not a whole number"},
        {{"-n", "99999999999999999999"}, "--number: 99999999999999999999 is outside 1 to 100"},
        {{"--number"}, "--number: needs a value"},
        {{"--number="}, "--number: needs a value"},
        {{"--number", "--flag"}, "--number: needs a value"},
        {{"--file", "--flag"}, "--file: needs a value"},
        {{"--real", "1.5"}, "--real: 1.5 is outside 0 to 1"},
        {{"--real", "nan"}, "--real: 'nan' is not a finite number"},
        {{"--real", "1e999"}, "--real: '1e999' is out of range"},
        {{"--real", "0x1p-1"}, "--real: '0x1p-1' is not a number"},
        {{"--word", "d"}, "--word: 'd' is not a, b or c"},
        {{"--threads", "Auto"}, "--threads: 'Auto' is not a whole number"},
        {{"--threads", "9"}, "--threads: 9 is outside 1 to 8"},
        {{"--size", "640"}, "--size: '640' is not WxH with sides from 100 to 16384"},
        {{"--size"}, "--size: needs a value"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--", "--flag"}, "unexpected argument '--flag'"},
        {{"--", "--"}, "unexpected argument '--'"},
        {{"-n", "5", "--", "-n"}, "unexpected argument '-n'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
    };
    for (const auto& c : cases) {
        const parsed out = parse(c.arguments);
        EXPECT_EQ(out.result, commandresult::bad) << c.message;
        EXPECT_EQ(out.message, c.message);
    }
}

TEST(CommandLine, GoodValuesAreStoredAndTheLastOfARepeatCounts)
{
    // --window is followed by another option and so goes without its value, -n is given twice, and
    // the closing "--" has nothing after it. None of these is a fault, and the later -n leaves 7
    // in whole.
    parsed out = parse({"-n", "5", "--real", "0.25", "--window", "--threads", "auto", "--word", "b", "-n", "7", "--"});
    EXPECT_EQ(out.result, commandresult::run) << out.message;
    EXPECT_EQ(out.whole, 7);
    EXPECT_EQ(out.real, 0.25);
    // Help and version are answered before any check, unless they come after "--".
    EXPECT_EQ(parse({"--number", "0", "--help"}).result, commandresult::help);
    // The unknown option does not keep the version from being answered.
    EXPECT_EQ(parse({"--bogus", "-V"}).result, commandresult::version);
    // With both asked for, help is the answer.
    EXPECT_EQ(parse({"-h", "-V"}).result, commandresult::help);
}
