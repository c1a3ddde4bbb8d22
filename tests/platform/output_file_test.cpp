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
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/output_file.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// What the writer asks fsync for: each file synced, by the name it has at
// that moment, and the error a sync of a file or of a directory is to fail
// with (0: none).
struct SyncLog {
    std::vector<std::string> synced;
    int file_error = 0;
    int directory_error = 0;
};
SyncLog g_sync;

} // namespace

// The test's own fsync, which the writer's calls reach (a definition in the
// program comes before the C library's): logged, then done or failed.
extern "C" int fsync(int fd)
{
    char name[4096];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name);
    g_sync.synced.push_back(n > 0 ? std::string(name, static_cast<size_t>(n)) : "?");
    struct stat st { };
    const int fail
        = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? g_sync.directory_error : g_sync.file_error;
    if (fail != 0) {
        errno = fail;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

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
// Readable to others, as a CSV or a picture a teacher or a web server reads:
// unlike 0600, not the mode the temporary file has anyway.
bool make_shared(const std::string& dir)
{
    write_file(dir + "/t", "old\n");
    return chmod((dir + "/t").c_str(), 0644) == 0;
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
    { "regular 0644", make_shared, true, Kind::regular, "method,step\neuler,0\n", "", { "t" } },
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
        if (c.make == make_private || c.make == make_shared) {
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

// A file is on the disk before its rename and the rename after it: the
// temporary file is synced under its own name, then the directory. A sync
// that fails is a failed write, except where the file system cannot sync.
// The stop signals are taken only while a temporary file exists: the
// program's own handler (the window's Ctrl+C) is back after every output,
// whether it was committed or discarded.
TEST(OutputFileTest, StopSignalsAreTheProgramsOwnBetweenOutputs)
{
    static volatile std::sig_atomic_t seen = 0;
    auto own = [](int) { seen = 1; };
    struct sigaction mine { };
    mine.sa_handler = own;
    sigemptyset(&mine.sa_mask);
    struct sigaction before { };
    ASSERT_EQ(sigaction(SIGINT, &mine, &before), 0);
    auto handler = [] {
        struct sigaction now { };
        sigaction(SIGINT, nullptr, &now);
        return now.sa_handler;
    };
    TempDir dir;
    for (bool commit : { true, false }) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        {
            OutputFile out;
            std::string error;
            ASSERT_TRUE(out.open(dir.file("out.csv"), error)) << error;
            EXPECT_NE(handler(), mine.sa_handler);
            if (commit) {
                ASSERT_TRUE(out.commit(error)) << error;
            }
        }
        EXPECT_EQ(handler(), mine.sa_handler);
    }
    seen = 0;
    std::raise(SIGINT);
    EXPECT_EQ(seen, 1);
    sigaction(SIGINT, &before, nullptr);
}

// The stop signals go back to the program's own handler as soon as the
// output is in place, not only once the output is gone.
TEST(OutputFileTest, CommittedOutputGivesTheStopSignalsBackAtOnce)
{
    auto own = [](int) {};
    struct sigaction mine { };
    mine.sa_handler = own;
    sigemptyset(&mine.sa_mask);
    struct sigaction before { };
    ASSERT_EQ(sigaction(SIGINT, &mine, &before), 0);
    TempDir dir;
    {
        OutputFile out;
        std::string error;
        ASSERT_TRUE(out.open(dir.file("out.csv"), error)) << error;
        ASSERT_TRUE(out.commit(error)) << error;
        struct sigaction now { };
        sigaction(SIGINT, nullptr, &now);
        EXPECT_EQ(now.sa_handler, mine.sa_handler);
    }
    sigaction(SIGINT, &before, nullptr);
}

TEST(OutputFileTest, TemporaryFileAndItsDirectoryAreSyncedAroundTheRename)
{
    struct SyncCase {
        const char* name;
        int file_error, directory_error;
        bool written;
        const char* read_back;
        size_t syncs; // the file's, then the directory's
    };
    const SyncCase sync_cases[] = {
        { "both synced", 0, 0, true, "method,step\neuler,0\n", 2 },
        { "file system cannot sync", EINVAL, EINVAL, true, "method,step\neuler,0\n", 2 },
        { "file sync fails", EIO, 0, false, "old\n", 1 },
        // The file is in place; that the rename may not last is said.
        { "directory sync fails", 0, EIO, false, "method,step\neuler,0\n", 2 },
    };
    for (const SyncCase& c : sync_cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string t = dir.file("t");
        write_file(t, "old\n");
        g_sync = SyncLog { {}, c.file_error, c.directory_error };
        std::string error;
        EXPECT_EQ(write_through(t, text, error), c.written) << error;
        const std::vector<std::string> synced = g_sync.synced;
        g_sync = SyncLog {};
        if (!c.written) {
            EXPECT_EQ(error, "cannot write " + t + ": Input/output error");
        }
        EXPECT_EQ(read_file(t), c.read_back);
        EXPECT_EQ(testing_support::file_names(dir.path()), std::vector<std::string> { "t" });
        ASSERT_EQ(synced.size(), c.syncs);
        const std::string real_dir = fs::canonical(dir.path()).string();
        EXPECT_EQ(synced[0].rfind(real_dir + "/t.", 0), 0u) << synced[0];
        if (c.syncs > 1) {
            EXPECT_EQ(synced[1], real_dir);
        }
    }
    // Standard output, a FIFO and a device are written as they are: nothing
    // of theirs is synced.
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread reader([&] { read_file(fifo); });
    std::string error;
    for (const std::string& target : { std::string("/dev/null"), fifo, std::string("-") })
        EXPECT_TRUE(write_through(target, "", error)) << target << ": " << error;
    reader.join();
    EXPECT_EQ(g_sync.synced, std::vector<std::string> {});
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
