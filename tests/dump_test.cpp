/*
 * Checks the text that dumpdatato writes, byte for byte, and what happens to the target when
 * writing succeeds or fails. The fixture gives each test a fresh run and an empty directory of its
 * own, which is removed afterwards. A test changes the run, dumps it into that directory and reads
 * the file back. The last test goes through dumpdata, which takes no path, and therefore has to
 * change the working directory where the default path is relative.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/dump.h"
#include "engine_state.h"

namespace {

class Dump : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The test's name keeps the directories of different tests apart. Removing the directory
        // first clears whatever an interrupted run left there.
        dir = std::filesystem::temp_directory_path() /
              ("formwright-dump-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string read(const std::filesystem::path& p)
    {
        // Binary mode keeps the line ends as they are on disk, which the comparison with lineend
        // needs.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir;
};

// The file is written in text mode: on Windows every line end reaches the disk as CR LF.
#ifdef _WIN32
const char* const lineend = "\r\n";
#else
const char* const lineend = "\n";
#endif

// The separator follows the last gene too, so a dump line ends in a comma and a space.
std::string zerogenes()
{
    std::string s;
    for (int k = 0; k < vertex_count; ++k)
        s += "{0.000,0.000,0.000}, ";
    return s;
}

TEST_F(Dump, ExactBytesOfAFixturePopulation)
{
    r.chromes[0].generation = 3;
    // Five decimals round this to 0.12346, and the length fit of 0.0000049 to 0.00000.
    r.chromes[0].fitness = 0.123456;
    r.chromes[0].anglefit = 1.0;
    r.chromes[0].lengthfit = 0.0000049;
    r.chromes[0].genes[0] = {-1.5, 0.0004, 12.3456};
    // A small negative gene keeps its sign when rounded, so -0.0004 is written as -0.000.
    r.chromes[0].genes[57] = {-0.0004, 2.5, -2.5};
    r.chromes[100].generation = -2;
    r.chromes[99].genes[0].x = 9;  // not sampled
    r.settings.length = -0.005;

    // The expected text ends with gene 57, so it holds only while vertex_count is 58.
    std::string genes0 = "{-1.500,0.000,12.346}, ";
    for (int k = 1; k < 57; ++k)
        genes0 += "{0.000,0.000,0.000}, ";
    genes0 += "{-0.000,2.500,-2.500}, ";
    std::string expected = "i: 0 L: -0.00500 g: 3 f: 0.12346 a: 1.00000 l: 0.00000 d: " + genes0 + lineend;
    expected += "i: 100 L: -0.00500 g: -2 f: 0.00000 a: 0.00000 l: 0.00000 d: " + zerogenes() + lineend;
    for (int i = 200; i <= 900; i += 100)
        expected += "i: " + std::to_string(i) + " L: -0.00500 g: 0 f: 0.00000 a: 0.00000 l: 0.00000 d: " + zerogenes() +
                    lineend;

    const auto path = dir / "ga.txt";
    ASSERT_TRUE(dumpdatato(r, path.string().c_str()));
    EXPECT_EQ(read(path), expected);
}

TEST_F(Dump, AfterAGenerationChildrenShowNewCountersBesideOldFitValues)
{
    seedrandom(r.random = 3);
    randgeneration(r);
    nextgeneration(r);
    const auto path = dir / "ga.txt";
    ASSERT_TRUE(dumpdatato(r, path.string().c_str()));
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        char expected[64];
        // Records 0 to 400 are survivors and still show generation 0, while records 500 to 900 are
        // children and show 1.
        std::snprintf(expected, sizeof expected, "i: %d L: 0.10000 g: %d ", lines * 100, lines < 5 ? 0 : 1);
        EXPECT_EQ(line.rfind(expected, 0), 0u) << line.substr(0, 60);
        EXPECT_EQ(line.substr(line.size() - 3), "}, ");
        ++lines;
    }
    EXPECT_EQ(lines, 10);
}

TEST_F(Dump, EachDumpReplacesTheWholeFile)
{
    const auto path = dir / "ga.txt";
    {
        std::ofstream old(path);
        // The old text is far longer than a dump and made of a letter no dump contains, so any
        // part left behind would be found.
        old << std::string(100000, 'x');
    }
    ASSERT_TRUE(dumpdatato(r, path.string().c_str()));
    const std::string text = read(path);
    EXPECT_EQ(text.find('x'), std::string::npos);
    // The last "i: 900 " is also the first, so that record was written once.
    EXPECT_EQ(text.rfind("i: 900 ", std::string::npos), text.find("i: 900 "));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(Dump, AFailedDumpLeavesNothingBehindAndChangesNothing)
{
    const auto missing = dir / "no-such-dir" / "ga.txt";
    EXPECT_FALSE(dumpdatato(r, missing.string().c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    // A target that cannot be replaced keeps what it was and leaves no temporary file.
    const auto blocked = dir / "blocked";
    // A directory with something in it cannot be replaced by a file, which makes the dump fail at
    // its target.
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(dumpdatato(r, blocked.string().c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_FALSE(std::filesystem::exists(blocked.string() + ".tmp"));
}

TEST_F(Dump, DefaultPathIsTheDumpFile)
{
#ifdef _WIN32
    EXPECT_EQ(std::string(dumppath), "c:\\ga.txt");
    const std::filesystem::path written = dumppath;
#else
    EXPECT_EQ(std::string(dumppath), "ga.txt");
    const auto previous = std::filesystem::current_path();
    // The relative default path now leads into the test's own directory.
    std::filesystem::current_path(dir);
    const std::filesystem::path written = dir / "ga.txt";
#endif
    dumpdata(r);
#ifndef _WIN32
    // The old working directory is restored before TearDown removes this one.
    std::filesystem::current_path(previous);
#endif
    EXPECT_NE(read(written).find(std::string("{0.000,0.000,0.000}, ") + lineend), std::string::npos);
}

}  // namespace
