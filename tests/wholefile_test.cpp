// The whole-file writer over each kind of target: the bytes that arrive, what the target
// is afterwards, and that nothing is left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/types.h>

#include "storage/wholefile.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> listing(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class WholeFile : public ::testing::Test {
protected:
    // A folder per test and per run, so that builds testing at the same time never share one.
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("formwright-wholefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::permissions(dir / "locked", fs::perms::owner_all, error);
        fs::remove_all(dir);
    }
    fs::path dir;
};

// One kind of target: how to make it, the name to write to, and what must hold after.
struct targetcase {
    const char* name;
    std::function<fs::path(const fs::path&)> make;
    std::function<void(const fs::path&)> check;
    std::set<std::string> leftbeside;
};

const std::string bytes = "new text\nsecond line\n";

const targetcase portablecases[] = {
    {"absent",
     [](const fs::path& d) { return d / "out.txt"; },
     [](const fs::path& d) { EXPECT_EQ(read(d / "out.txt"), bytes); },
     {"out.txt"}},
    {"regular",
     [](const fs::path& d) {
         put(d / "out.txt", "an older and longer text than the new one\n");
         return d / "out.txt";
     },
     [](const fs::path& d) { EXPECT_EQ(read(d / "out.txt"), bytes); },
     {"out.txt"}},
    {"besideafilenamedlikeanoldtemporary",
     [](const fs::path& d) {
         put(d / "out.txt.tmp", "mine\n");
         return d / "out.txt";
     },
     [](const fs::path& d) {
         EXPECT_EQ(read(d / "out.txt"), bytes);
         EXPECT_EQ(read(d / "out.txt.tmp"), "mine\n");
     },
     {"out.txt", "out.txt.tmp"}},
};

void expectwritten(const fs::path& dir, const targetcase& c)
{
    SCOPED_TRACE(c.name);
    const fs::path target = c.make(dir);
    std::string why;
    ASSERT_TRUE(writewhole(target.string(), bytes, filemode::binary, why)) << why;
    c.check(dir);
    EXPECT_EQ(listing(dir), c.leftbeside);
}

TEST_F(WholeFile, PortableTargets)
{
    for (const targetcase& c : portablecases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        expectwritten(dir, c);
    }
}

TEST_F(WholeFile, MissingFolderNamesThePathAndTheReason)
{
    const std::string path = (dir / "missing" / "out.txt").string();
    std::string why;
    EXPECT_FALSE(checkwhole(path, why));
    EXPECT_EQ(why, "cannot write '" + path + "': No such file or directory");
    EXPECT_FALSE(writewhole(path, bytes, filemode::binary, why));
    EXPECT_EQ(why, "cannot write '" + path + "': No such file or directory");
    EXPECT_FALSE(writewhole(dir.string(), bytes, filemode::binary, why));
    EXPECT_EQ(why, "'" + dir.string() + "' is a directory");
}

TEST_F(WholeFile, DiscardLeavesTheTargetAsItWas)
{
    put(dir / "out.txt", "kept\n");
    wholefile out;
    std::string why;
    ASSERT_TRUE(openwhole(out, (dir / "out.txt").string(), filemode::binary, why)) << why;
    std::fputs("lost", out.file);
    EXPECT_EQ(listing(dir).size(), 2u) << "the temporary sits beside the target while open";
    discardwhole(out);
    EXPECT_EQ(read(dir / "out.txt"), "kept\n");
    EXPECT_EQ(listing(dir), std::set<std::string>{"out.txt"});
}

// The last step fails (the name has become a folder meanwhile): the commit says so and
// takes its temporary with it.
TEST_F(WholeFile, FailedCommitLeavesNoTemporary)
{
    wholefile out;
    std::string why;
    ASSERT_TRUE(openwhole(out, (dir / "out.txt").string(), filemode::binary, why)) << why;
    std::fputs("never placed", out.file);
    fs::create_directories(dir / "out.txt" / "inside");
    EXPECT_FALSE(commitwhole(out, why));
    EXPECT_NE(why.find("out.txt"), std::string::npos) << why;
    EXPECT_EQ(listing(dir), std::set<std::string>{"out.txt"});
    EXPECT_TRUE(fs::is_directory(dir / "out.txt"));
}

#ifndef _WIN32

mode_t modeof(const fs::path& path)
{
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

ino_t inodeof(const fs::path& path)
{
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

const targetcase posixcases[] = {
    {"readonlybits",
     [](const fs::path& d) {
         put(d / "out.txt", "old\n");
         chmod((d / "out.txt").c_str(), 0640);
         return d / "out.txt";
     },
     [](const fs::path& d) {
         EXPECT_EQ(read(d / "out.txt"), bytes);
         EXPECT_EQ(modeof(d / "out.txt") & 07777, 0640u);
     },
     {"out.txt"}},
    {"symlink",
     [](const fs::path& d) {
         put(d / "real.txt", "old\n");
         fs::create_symlink("real.txt", d / "link.txt");
         return d / "link.txt";
     },
     [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
         EXPECT_EQ(read(d / "real.txt"), bytes);
     },
     {"link.txt", "real.txt"}},
    {"danglingsymlink",
     [](const fs::path& d) {
         fs::create_symlink("made.txt", d / "link.txt");
         return d / "link.txt";
     },
     [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
         EXPECT_EQ(read(d / "made.txt"), bytes);
     },
     {"link.txt", "made.txt"}},
    {"hardlink",
     [](const fs::path& d) {
         put(d / "a.txt", "old\n");
         fs::create_hard_link(d / "a.txt", d / "b.txt");
         return d / "a.txt";
     },
     [](const fs::path& d) {
         EXPECT_EQ(read(d / "b.txt"), bytes);
         EXPECT_EQ(inodeof(d / "a.txt"), inodeof(d / "b.txt"));
     },
     {"a.txt", "b.txt"}},
    {"writablefileinareadonlyfolder",
     [](const fs::path& d) {
         fs::create_directory(d / "locked");
         put(d / "locked" / "out.txt", "an older and longer text than the new one\n");
         chmod((d / "locked").c_str(), 0555);
         return d / "locked" / "out.txt";
     },
     [](const fs::path& d) {
         EXPECT_EQ(read(d / "locked" / "out.txt"), bytes);
         EXPECT_EQ(listing(d / "locked"), std::set<std::string>{"out.txt"});
     },
     {"locked"}},
    {"longestname",
     [](const fs::path& d) { return d / std::string(255, 'n'); },
     [](const fs::path& d) { EXPECT_EQ(read(d / std::string(255, 'n')), bytes); },
     {std::string(255, 'n')}},
    {"devnull",
     [](const fs::path&) { return fs::path("/dev/null"); },
     [](const fs::path&) { EXPECT_TRUE(S_ISCHR(modeof("/dev/null"))); },
     {}},
};

TEST_F(WholeFile, PosixTargets)
{
    for (const targetcase& c : posixcases) {
        std::error_code error;
        fs::permissions(dir / "locked", fs::perms::owner_all, error);
        fs::remove_all(dir);
        fs::create_directories(dir);
        expectwritten(dir, c);
    }
}

TEST_F(WholeFile, ExistingFileReplacedNotRewritten)
{
    put(dir / "out.txt", "old\n");
    const ino_t before = inodeof(dir / "out.txt");
    std::string why;
    ASSERT_TRUE(writewhole((dir / "out.txt").string(), bytes, filemode::binary, why)) << why;
    EXPECT_NE(inodeof(dir / "out.txt"), before);
}

TEST_F(WholeFile, FifoIsWrittenIntoAndStaysAFifo)
{
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string arrived;
    std::thread reader([&] { arrived = read(fifo); });
    std::string why;
    EXPECT_TRUE(writewhole(fifo.string(), bytes, filemode::binary, why)) << why;
    reader.join();
    EXPECT_EQ(arrived, bytes);
    EXPECT_TRUE(S_ISFIFO(modeof(fifo)));
    EXPECT_EQ(listing(dir), std::set<std::string>{"pipe"});
}

TEST_F(WholeFile, FailedWriteToADeviceSaysWhy)
{
    std::string why;
    EXPECT_FALSE(writewhole("/dev/full", bytes, filemode::binary, why));
    EXPECT_EQ(why, "cannot write '/dev/full': No space left on device");
}

TEST_F(WholeFile, ReadOnlyFileIsRefusedAsAPlainOpenWouldBe)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes any file";
    put(dir / "out.txt", "kept\n");
    chmod((dir / "out.txt").c_str(), 0444);
    std::string why;
    EXPECT_FALSE(checkwhole((dir / "out.txt").string(), why));
    EXPECT_FALSE(writewhole((dir / "out.txt").string(), bytes, filemode::binary, why));
    EXPECT_EQ(why, "cannot write '" + (dir / "out.txt").string() + "': Permission denied");
    EXPECT_EQ(read(dir / "out.txt"), "kept\n");
}

#endif

}  // namespace
