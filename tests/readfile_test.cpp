// The bounded reader over each kind of path a user may hand a loader: a regular file is
// read whole within its bound; anything else is refused at once, with one line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "storage/readfile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

class ReadFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("formwright-readfile-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

void put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ReadFile, RegularFilesUpToTheBound)
{
    const std::string bytes = "0123456789";
    put(dir / "ten", bytes);
    put(dir / "empty", "");
    const std::string ten = (dir / "ten").string();
    const struct {
        const char* name;
        std::string path;
        std::size_t bound;
        bool taken;
        std::string result;
    } cases[] = {
        {"well within", ten, 1000, true, bytes},
        {"exactly the bound", ten, 10, true, bytes},
        {"one byte over", ten, 9, false, "'" + ten + "' is larger than 9 bytes, more than the file it should be"},
        {"empty", (dir / "empty").string(), 10, true, ""},
        {"missing", (dir / "missing").string(), 10, false,
         "cannot read '" + (dir / "missing").string() + "': No such file or directory"},
        {"a directory", dir.string(), 10, false, "'" + dir.string() + "' is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "left over", why;
        EXPECT_EQ(readbounded(c.path, c.bound, text, why), c.taken) << why;
        EXPECT_EQ(c.taken ? text : why, c.result);
        if (!c.taken) {
            EXPECT_EQ(text, "");
        }
    }
}

#ifndef _WIN32

// A FIFO with no writer and a device that never ends would block or fill memory: both are
// refused before anything is read.
TEST_F(ReadFile, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        std::string text, why;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(readbounded(path, 1000, text, why));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(why, "'" + path + "' is not a regular file");
    }
}

#endif

}  // namespace
