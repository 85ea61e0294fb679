// The whole-file writer over each kind of target: the bytes that arrive, what the target
// is afterwards, and that nothing is left beside it.
#include <gtest/gtest.h>

#include <chrono>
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
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "storage/wholefile.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so a missing target shows up as a text mismatch. On
// a FIFO the open waits for a writer and the reading goes on until the writing end is closed.
std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary destroyed at the end of the statement, so the text is flushed and the
// file closed before the caller goes on to link, chmod or replace it.
void put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Names starting with a dot are included, which is how a forgotten temporary gets noticed. The set
// makes the comparison independent of the order in which the folder is read.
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
        // The test's name keeps the tests of one run apart, the random number keeps runs apart.
        dir = fs::temp_directory_path() /
              ("formwright-wholefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code error;
        // A test may have made this folder read-only, and remove_all could not delete the file in
        // it then. The error code swallows the usual case of there being no such folder.
        fs::permissions(dir / "locked", fs::perms::owner_all, error);
        fs::remove_all(dir);
    }
    fs::path dir;
};

// One kind of target: how to make it, the name to write to, and what must hold after.
struct targetcase {
    const char* name;
    // Gets the empty test folder, puts there whatever has to exist beforehand, and returns the
    // path to write to, which may lie outside that folder.
    std::function<fs::path(const fs::path&)> make;
    std::function<void(const fs::path&)> check;
    // The complete listing expected afterwards, the target itself included; a device outside the
    // folder leaves it empty.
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
         // At 42 bytes this is twice as long as the 21 of the new text, so overwriting without
         // truncating would leave a tail and fail the comparison.
         put(d / "out.txt", "an older and longer text than the new one\n");
         return d / "out.txt";
     },
     [](const fs::path& d) { EXPECT_EQ(read(d / "out.txt"), bytes); },
     {"out.txt"}},
    {"besideafilenamedlikeanoldtemporary",
     [](const fs::path& d) {
         // A user may own a file of this name, so the writer may neither use it as its temporary
         // nor clear it away.
         put(d / "out.txt.tmp", "mine\n");
         return d / "out.txt";
     },
     [](const fs::path& d) {
         EXPECT_EQ(read(d / "out.txt"), bytes);
         EXPECT_EQ(read(d / "out.txt.tmp"), "mine\n");
     },
     {"out.txt", "out.txt.tmp"}},
};

// Runs one case in an empty folder: make, write, check, then the listing. A failed ASSERT leaves
// only this helper, so the caller's loop goes on with the next case, and the trace tells which
// case failed.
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
        // SetUp runs once per test, not per case, so the folder is emptied here; otherwise files
        // of one case would show in the listing of the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        expectwritten(dir, c);
    }
}

TEST_F(WholeFile, MissingFolderNamesThePathAndTheReason)
{
    const std::string path = (dir / "missing" / "out.txt").string();
    std::string why;
    // The check made ahead and the write itself must give the same wording, so a caller can report
    // either.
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
    // Text already handed to the stream must not reach the target once the write is discarded.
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
    // The target was absent at the open. Now it is a folder with something in it, which a file
    // cannot be renamed over, so the failure comes at the very last step.
    fs::create_directories(dir / "out.txt" / "inside");
    EXPECT_FALSE(commitwhole(out, why));
    EXPECT_NE(why.find("out.txt"), std::string::npos) << why;
    EXPECT_EQ(listing(dir), std::set<std::string>{"out.txt"});
    EXPECT_TRUE(fs::is_directory(dir / "out.txt"));
}

#ifndef _WIN32

// Returns the type bits along with the permissions, so callers mask with 07777 or use the S_IS
// macros. stat follows symbolic links and describes what they point to.
mode_t modeof(const fs::path& path)
{
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// Tells whether two names are the same file, and whether a write replaced a file or wrote into it.
ino_t inodeof(const fs::path& path)
{
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

// The 255 characters of "longestname" are the usual limit for one name, so a temporary named by
// adding to the target's name would be too long to create. For "devnull" the empty listing and the
// S_ISCHR check show that the device was written to and not replaced by a file.
const targetcase posixcases[] = {
    {"readonlybits",
     [](const fs::path& d) {
         put(d / "out.txt", "old\n");
         // Set by chmod because the mode of a new file depends on the umask. A replacement that
         // did not take over the old mode would be likely to differ from 0640.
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
         // A relative link is resolved from the folder that holds it, not from the working
         // directory of the test.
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
         // Nothing named made.txt exists yet; writing through the link has to create it and leave
         // the link a link.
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
         EXPECT_EQ(read(d / "a.txt"), bytes);
         EXPECT_EQ(read(d / "b.txt"), "old\n") << "the other name keeps the old content";
         // Different inodes confirm that the two names have parted: the new text went into a new
         // file.
         EXPECT_NE(inodeof(d / "a.txt"), inodeof(d / "b.txt"));
     },
     {"a.txt", "b.txt"}},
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

TEST_F(WholeFile, BrokenHardLinkIsSaidOnce)
{
    put(dir / "a.txt", "old\n");
    fs::create_hard_link(dir / "a.txt", dir / "b.txt");
    const std::string path = (dir / "a.txt").string();
    std::string why, notice;
    ASSERT_TRUE(writewhole(path, bytes, filemode::binary, why, notice)) << why;
    EXPECT_EQ(notice,
              "'" + path + "' had 2 hard links: it is now a file of its own, and its other names keep the old content");
    // The first write left this name with a single link, so there is nothing to tell now, and the
    // notice from before must be cleared and not left standing.
    ASSERT_TRUE(writewhole(path, bytes, filemode::binary, why, notice)) << why;
    EXPECT_EQ(notice, "");
}

// A file in a folder that takes no new file would have to be rewritten in place, which a
// kill or a full disk could leave cut short: it is refused, before and at writing.
TEST_F(WholeFile, FileInAFolderTakingNoNewFileIsRefusedAndKept)
{
    // Root is not held back by permission bits, so the refusal could not be provoked.
    if (geteuid() == 0)
        GTEST_SKIP() << "root makes files in any folder";
    fs::create_directory(dir / "locked");
    put(dir / "locked" / "out.txt", "kept\n");
    // The file has to be put there first, as nothing can be created in the folder after this. Read
    // permission stays, so the listing at the end still works.
    chmod((dir / "locked").c_str(), 0555);
    const std::string path = (dir / "locked" / "out.txt").string();
    const std::string refusal =
        "cannot write '" + path + "': its folder takes no new file, and it is not rewritten in place";
    std::string why;
    EXPECT_FALSE(checkwhole(path, why));
    EXPECT_EQ(why, refusal);
    EXPECT_FALSE(writewhole(path, bytes, filemode::binary, why));
    EXPECT_EQ(why, refusal);
    EXPECT_EQ(read(dir / "locked" / "out.txt"), "kept\n");
    EXPECT_EQ(listing(dir / "locked"), std::set<std::string>{"out.txt"});
}

// A temporary names its process: one whose process is gone is removed by the next write
// to its target; one of a running process, another target's, or a user's file stays.
TEST_F(WholeFile, StaleTemporariesOfGoneProcessesAreRemoved)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running exit handlers or flushing the stdio buffers it copied
    // from the parent.
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child still holds its process number and would pass for
    // running. Afterwards the number belongs to no process, unless the system hands it out again.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child), running = std::to_string(getppid());
    // Each name misses the pattern in one way: a process still running, another target, seven
    // characters at the end instead of six, an x before the number, and no leading dot.
    const std::set<std::string> kept = {".out.txt.tmp-" + running + "-abcdef", ".other.txt.tmp-" + gone + "-abcdef",
                                        ".out.txt.tmp-" + gone + "-abcdefg", ".out.txt.tmp-x" + gone + "-abcdef",
                                        "out.txt.tmp-" + gone + "-abcdef"};
    for (const std::string& name : kept)
        put(dir / name, "x");
    put(dir / (".out.txt.tmp-" + gone + "-abc123"), "stale");
    std::string why;
    ASSERT_TRUE(writewhole((dir / "out.txt").string(), bytes, filemode::binary, why)) << why;
    std::set<std::string> expected = kept;
    expected.insert("out.txt");
    EXPECT_EQ(listing(dir), expected);
}

// Opening a FIFO for writing normally waits until someone reads it, so a writer that opened it
// plainly would hang here.
TEST_F(WholeFile, FifoWithoutAReaderIsRefusedAtOnce)
{
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string why;
    EXPECT_FALSE(writewhole(fifo.string(), bytes, filemode::binary, why));
    EXPECT_EQ(why, "cannot write '" + fifo.string() + "': no process is reading it");
    EXPECT_TRUE(checkwhole(fifo.string(), why)) << "a reader may come before the write";
}

// The reason is the one the first failed write met, though errno has moved on since.
TEST_F(WholeFile, FullDiskIsSaidAsSuchAfterManyWrites)
{
    wholefile out;
    std::string why;
    ASSERT_TRUE(openwhole(out, "/dev/full", filemode::binary, why)) << why;
    // Four blocks of 64 KiB are more than a stdio buffer usually holds, so writes reach the full
    // device and fail before the commit.
    const std::string block(1 << 16, 'x');
    for (int k = 0; k < 4; ++k)
        std::fwrite(block.data(), 1, block.size(), out.file);
    // Clears the reason on purpose: the commit can name it only if it was kept when the write
    // failed.
    errno = 0;
    EXPECT_FALSE(commitwhole(out, why));
    EXPECT_EQ(why, "cannot write '/dev/full': No space left on device");
}

TEST_F(WholeFile, ExistingFileReplacedNotRewritten)
{
    put(dir / "out.txt", "old\n");
    // The number is noted first. A replacement made while the old file still exists cannot share
    // its inode, so a different number afterwards proves a new file.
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
    // The reader waits in its open until a writer comes, so it needs a thread of its own.
    std::thread reader([&] { arrived = read(fifo); });
    // The write is refused until the reader has the FIFO open.
    std::string why;
    bool written = false;
    // Up to 5000 tries with a pause of 1 ms give the reader at least about five seconds to open
    // its end.
    for (int k = 0; k < 5000 && !written; ++k) {
        written = writewhole(fifo.string(), bytes, filemode::binary, why);
        if (!written)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT and not ASSERT: returning here with the thread still unjoined would end the whole
    // program. If no write succeeded, the plain stream below opens the FIFO so that the reader
    // gets its text and the join can return.
    EXPECT_TRUE(written) << why;
    if (!written)
        std::ofstream(fifo, std::ios::binary) << bytes;
    reader.join();
    EXPECT_EQ(arrived, bytes);
    EXPECT_TRUE(S_ISFIFO(modeof(fifo)));
    EXPECT_EQ(listing(dir), std::set<std::string>{"pipe"});
}

// These 21 bytes fit in the stream's buffer, so the error may appear only when the buffer is
// flushed; writewhole must still report it.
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
    // The folder still takes new files, so replacing the file by a rename would succeed. The
    // refusal therefore has to come from the file's own permissions.
    chmod((dir / "out.txt").c_str(), 0444);
    std::string why;
    EXPECT_FALSE(checkwhole((dir / "out.txt").string(), why));
    EXPECT_FALSE(writewhole((dir / "out.txt").string(), bytes, filemode::binary, why));
    EXPECT_EQ(why, "cannot write '" + (dir / "out.txt").string() + "': Permission denied");
    EXPECT_EQ(read(dir / "out.txt"), "kept\n");
}

#endif

}  // namespace
