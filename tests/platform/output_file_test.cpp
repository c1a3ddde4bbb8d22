// The output writer's rules, one target kind per case: what the target is
// afterwards, what it holds, and that no temporary file stays beside it.
// Device nodes are made with mknod in the test's own directory (as root;
// the cases that need one are skipped otherwise).
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/output_file.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

const std::string text = "method,step\neuler,0\n";

enum class Kind { none, regular, link, fifo, chardev };

Kind kind_of(const std::string& path)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0)
        return Kind::none;
    if (S_ISLNK(st.st_mode))
        return Kind::link;
    if (S_ISFIFO(st.st_mode))
        return Kind::fifo;
    if (S_ISCHR(st.st_mode))
        return Kind::chardev;
    return Kind::regular;
}

mode_t mode_of(const std::string& path)
{
    struct stat st { };
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool write_through(const std::string& path, const std::string& bytes, std::string& error)
{
    OutputFile out;
    if (!out.open(path, error))
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), out.stream());
    return out.commit(error);
}

struct Case {
    const char* name;
    // Makes the target "t" (and whatever else) in `dir`; false: cannot here.
    bool (*make)(const std::string& dir);
    bool written; // commit succeeds
    Kind kind_after; // of "t"
    const char* read_back; // what "t" reads afterwards (null: not read)
    const char* message; // a part of the message when not written
    std::vector<std::string> files_after;
};

bool make_nothing(const std::string&)
{
    return true;
}
bool make_private(const std::string& dir)
{
    write_file(dir + "/t", "old\n");
    return chmod((dir + "/t").c_str(), 0600) == 0;
}
bool make_link(const std::string& dir)
{
    write_file(dir + "/real", "old\n");
    return symlink("real", (dir + "/t").c_str()) == 0;
}
bool make_dangling_link(const std::string& dir)
{
    return symlink("later", (dir + "/t").c_str()) == 0;
}
bool make_hard_link(const std::string& dir)
{
    write_file(dir + "/t", "old\n");
    return link((dir + "/t").c_str(), (dir + "/other").c_str()) == 0;
}
bool make_null(const std::string& dir)
{
    return mknod((dir + "/t").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}
bool make_full(const std::string& dir)
{
    return mknod((dir + "/t").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}
bool make_directory(const std::string& dir)
{
    return mkdir((dir + "/t").c_str(), 0755) == 0;
}

const Case cases[] = {
    { "new", make_nothing, true, Kind::regular, "method,step\neuler,0\n", "", { "t" } },
    { "regular 0600", make_private, true, Kind::regular, "method,step\neuler,0\n", "", { "t" } },
    { "symbolic link", make_link, true, Kind::link, "method,step\neuler,0\n", "", { "real", "t" } },
    { "dangling link", make_dangling_link, true, Kind::link, "method,step\neuler,0\n", "",
        { "later", "t" } },
    // The name given is replaced; the other name keeps the old text.
    { "hard link", make_hard_link, true, Kind::regular, "method,step\neuler,0\n", "",
        { "other", "t" } },
    { "/dev/null", make_null, true, Kind::chardev, "", "", { "t" } },
    { "/dev/full", make_full, false, Kind::chardev, nullptr, "t: No space left on device",
        { "t" } },
    { "directory", make_directory, false, Kind::none, nullptr, "t: it is a directory", { "t" } },
};

TEST(OutputFileTest, EachTargetKindIsWrittenByItsRule)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.make(dir.path())) {
            // Device nodes need root, as in CI.
            if (geteuid() != 0)
                continue;
            ADD_FAILURE() << "cannot make the target";
            continue;
        }
        const std::string t = dir.file("t");
        const mode_t mode_before = mode_of(t);
        std::string error;
        EXPECT_EQ(write_through(t, text, error), c.written) << error;
        if (!c.written) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_EQ(error.find(".XXXXXX"), std::string::npos);
            EXPECT_EQ(error.find('\n'), std::string::npos);
        }
        if (c.kind_after != Kind::none) {
            EXPECT_EQ(kind_of(t), c.kind_after);
        }
        if (c.read_back) {
            EXPECT_EQ(read_file(t), c.read_back);
        }
        if (c.make == make_private) {
            EXPECT_EQ(mode_of(t), mode_before);
        }
        if (c.make == make_link) {
            EXPECT_EQ(fs::read_symlink(t), "real");
        }
        if (c.make == make_hard_link) {
            EXPECT_EQ(read_file(dir.file("other")), "old\n");
        }
        EXPECT_EQ(testing_support::file_names(dir.path()), c.files_after);
    }
}

TEST(OutputFileTest, FifoIsWrittenToItsReaderAndStaysAFifo)
{
    TempDir dir;
    const std::string t = dir.file("t");
    ASSERT_EQ(mkfifo(t.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = read_file(t); });
    std::string error;
    EXPECT_TRUE(write_through(t, text, error)) << error;
    reader.join();
    EXPECT_EQ(got, text);
    EXPECT_EQ(kind_of(t), Kind::fifo);
    // Trying its place does not open it (that would end its reader's file).
    EXPECT_TRUE(check_output(t, error)) << error;
}

TEST(OutputFileTest, DiscardedOrFailedOutputLeavesTheTargetAsItWas)
{
    TempDir dir;
    const std::string t = dir.file("t");
    write_file(t, "old\n");
    {
        OutputFile out;
        std::string error;
        ASSERT_TRUE(out.open(t, error)) << error;
        std::fputs("half", out.stream());
    }
    EXPECT_EQ(read_file(t), "old\n");
    EXPECT_EQ(testing_support::file_names(dir.path()), std::vector<std::string> { "t" });
    std::string error;
    EXPECT_FALSE(write_through(dir.file("no/t"), text, error));
    EXPECT_NE(error.find("no/t: No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(check_output("", error));
}

// A full file system: the picture that was there stays whole. Needs a
// tmpfs of its own (root); skipped where it cannot be mounted.
TEST(OutputFileTest, FullDiskKeepsTheOldFileWholeWithOneMessage)
{
    TempDir dir;
    const std::string small = dir.file("small");
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string t = small + "/h.png";
    write_file(t, std::string(1200, 'p'));
    std::string error;
    EXPECT_FALSE(write_through(t, std::string(200'000, 'q'), error));
    EXPECT_EQ(error, "cannot write " + t + ": No space left on device");
    EXPECT_EQ(read_file(t), std::string(1200, 'p'));
    EXPECT_EQ(testing_support::file_names(small), std::vector<std::string> { "h.png" });
    umount(small.c_str());
}

// SIGINT and SIGTERM remove the temporary file and end the program by the
// signal (the shell's 128 + signal).
TEST(OutputFileTest, StopSignalRemovesTheTemporaryFile)
{
    for (int sig : { SIGINT, SIGTERM }) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const std::string t = dir.file("big.csv");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OutputFile out;
            std::string error;
            if (!out.open(t, error))
                _exit(9);
            std::fputs("row\n", out.stream());
            std::fflush(out.stream());
            if (write(ready[1], "r", 1) != 1)
                _exit(9);
            for (;;)
                pause();
        }
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        EXPECT_EQ(testing_support::file_names(dir.path()).size(), 1u); // the temporary file
        kill(child, sig);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        close(ready[1]);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(testing_support::file_names(dir.path()), std::vector<std::string> {});
    }
}

TEST(OutputFileTest, SameFileIsFoundThroughLinksAndSpellings)
{
    TempDir dir;
    write_file(dir.file("a"), "");
    ASSERT_EQ(symlink("a", dir.file("to-a").c_str()), 0);
    struct Pair {
        std::string x, y;
        bool same;
    };
    const Pair pairs[] = {
        { dir.file("a"), dir.file("to-a"), true },
        { dir.file("a"), dir.path() + "/./a", true },
        { dir.file("new"), dir.path() + "/../" + fs::path(dir.path()).filename().string() + "/new",
            true },
        { dir.file("new"), dir.file("other"), false },
        { dir.file("a"), dir.file("new"), false },
        { "-", "-", true },
        { "-", dir.file("a"), false },
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.x + " " + p.y);
        EXPECT_EQ(same_file(p.x, p.y), p.same);
    }
}

} // namespace
