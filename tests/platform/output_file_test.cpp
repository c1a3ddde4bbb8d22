// The output writer's rules, one target kind per case: what the target is
// afterwards, what it holds, and that no temporary file stays beside it.
// Device nodes are made with mknod in the test's own directory (as root;
// the cases that need one are skipped otherwise).
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/run_files.h"
#include "platform/texts.h"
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
    // No file is made where a dangling link points.
    { "dangling link", make_dangling_link, false, Kind::link, nullptr,
        "t: the symbolic link leads to nothing", { "t" } },
    // The name given is replaced; the other name keeps the old text.
    { "hard link", make_hard_link, true, Kind::regular, "method,step\neuler,0\n", "",
        { "other", "t" } },
    { "/dev/null", make_null, true, Kind::chardev, "", "", { "t" } },
    { "/dev/full", make_full, false, Kind::chardev, nullptr, "t: No space left on device",
        { "t" } },
    { "directory", make_directory, false, Kind::none, nullptr, "t: it is a directory", { "t" } },
};

// The messages these tests expect are the English edition's.
class OutputFileTest : public testing::Test {
protected:
    void SetUp() override { set_language(Language::en); }
};

TEST_F(OutputFileTest, EachTargetKindIsWrittenByItsRule)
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

TEST_F(OutputFileTest, FifoIsWrittenToItsReaderAndStaysAFifo)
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

TEST_F(OutputFileTest, DiscardedOrFailedOutputLeavesTheTargetAsItWas)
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
TEST_F(OutputFileTest, FullDiskKeepsTheOldFileWholeWithOneMessage)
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
TEST_F(OutputFileTest, StopSignalRemovesTheTemporaryFile)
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
TEST_F(OutputFileTest, StopSignalsAreTheProgramsOwnBetweenOutputs)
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
TEST_F(OutputFileTest, CommittedOutputGivesTheStopSignalsBackAtOnce)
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

TEST_F(OutputFileTest, TemporaryFileAndItsDirectoryAreSyncedAroundTheRename)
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

TEST_F(OutputFileTest, SameFileIsFoundThroughLinksAndSpellings)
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

// The user who is not the caller, for the links "another user" made.
constexpr uid_t other_user = 65534;

// A link made by `owner` (chown -h: as root alone).
bool link_of(uid_t owner, const std::string& to, const std::string& at)
{
    return symlink(to.c_str(), at.c_str()) == 0 && lchown(at.c_str(), owner, -1) == 0;
}

// The kernel's protected_symlinks rule, applied by the writer whatever the
// machine's setting: in a sticky folder that all may write to, a link is
// followed only when it is the caller's or the folder owner's; a dangling
// link, a block device and a socket are never written.
TEST_F(OutputFileTest, LinksAreFollowedAsTheKernelProtectsThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "links of another user are made as root";
    struct LinkCase {
        const char* name;
        mode_t folder_mode;
        uid_t folder_owner, link_owner;
        bool dangling;
        bool written;
        const char* message; // a part of the one line when refused
    };
    const LinkCase link_cases[] = {
        { "another user's link in a shared folder", 01777, 0, other_user, false, false,
            "followed only when it is the caller's or the folder owner's" },
        { "another user's dangling link in a shared folder", 01777, 0, other_user, true, false,
            "followed only when" },
        { "the caller's own link in a shared folder", 01777, 0, 0, false, true, "" },
        { "the folder owner's link in a shared folder", 01777, other_user, other_user, false, true,
            "" },
        { "another user's link in a folder that is not sticky", 0777, 0, other_user, false, true,
            "" },
        { "the caller's dangling link in its own folder", 0755, 0, 0, true, false,
            "the symbolic link leads to nothing" },
    };
    for (const LinkCase& c : link_cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string shared = dir.file("shared");
        ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folder_mode), 0);
        ASSERT_EQ(chown(shared.c_str(), c.folder_owner, 0), 0);
        if (!c.dangling)
            write_file(dir.file("victim"), "old\n");
        const std::string t = shared + "/report.csv";
        ASSERT_TRUE(link_of(c.link_owner, "../victim", t));
        std::string error;
        EXPECT_EQ(write_through(t, text, error), c.written) << error;
        EXPECT_EQ(kind_of(t), Kind::link);
        if (c.written) {
            EXPECT_EQ(read_file(dir.file("victim")), text);
        } else {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos);
            EXPECT_EQ(kind_of(dir.file("victim")), c.dangling ? Kind::none : Kind::regular);
            if (!c.dangling) {
                EXPECT_EQ(read_file(dir.file("victim")), "old\n");
            }
            // Refused before any temporary file was made, and said so.
            std::string checked;
            bool refused = false;
            EXPECT_FALSE(check_output(t, checked, &refused));
            EXPECT_TRUE(refused);
        }
        EXPECT_EQ(testing_support::file_names(shared), std::vector<std::string> { "report.csv" });
    }
}

// A regular file "t" with an inode flag (chattr's +i, +a).
bool make_flagged(const std::string& dir, int flag)
{
    write_file(dir + "/t", "old\n");
    const int fd = ::open((dir + "/t").c_str(), O_RDONLY);
    int flags = flag;
    const bool ok = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// Kinds that are never written, found before anything is: a block device
// (of a number no driver has, so that a fault could not reach a disk), a
// link to one, a socket, an immutable and an append-only file.
TEST_F(OutputFileTest, TargetsThatAreNeverWrittenAreRefusedAtOnce)
{
    struct KindCase {
        const char* name;
        bool (*make)(const std::string& dir);
        const char* message;
        const char* russian; // the Russian edition's reason
    };
    const KindCase kind_cases[] = {
        { "block device",
            [](const std::string& dir) {
                return mknod((dir + "/t").c_str(), S_IFBLK | 0666, makedev(240, 250)) == 0;
            },
            "t: it is a block device", "t: это блочное устройство" },
        { "link to a block device",
            [](const std::string& dir) {
                return mknod((dir + "/disk").c_str(), S_IFBLK | 0666, makedev(240, 250)) == 0
                    && symlink("disk", (dir + "/t").c_str()) == 0;
            },
            "t: it is a block device", "t: это блочное устройство" },
        { "socket",
            [](const std::string& dir) {
                const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un addr {};
                addr.sun_family = AF_UNIX;
                const std::string path = dir + "/t";
                if (fd < 0 || path.size() >= sizeof addr.sun_path)
                    return false;
                std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
                const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
                close(fd);
                return ok;
            },
            "t: it is a socket", "t: это сокет" },
        { "immutable file",
            [](const std::string& dir) { return make_flagged(dir, FS_IMMUTABLE_FL); },
            "t: it is immutable", "t: это неизменяемый файл (chattr +i)" },
        { "append-only file",
            [](const std::string& dir) { return make_flagged(dir, FS_APPEND_FL); },
            "t: it is append-only", "t: это файл только для дописывания (chattr +a)" },
    };
    for (const KindCase& c : kind_cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.make(dir.path()))
            continue; // a device node or a file flag needs root (and ext4's flags)
        const std::vector<std::string> before = testing_support::file_names(dir.path());
        std::string error;
        bool refused = false;
        EXPECT_FALSE(check_output(dir.file("t"), error, &refused));
        EXPECT_TRUE(refused);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        set_language(Language::ru);
        EXPECT_FALSE(check_output(dir.file("t"), error));
        EXPECT_EQ(error, "нельзя записать " + dir.file(c.russian));
        set_language(Language::en);
        EXPECT_FALSE(write_through(dir.file("t"), text, error));
        EXPECT_EQ(testing_support::file_names(dir.path()), before);
        // The flags are taken off again, so that the folder can go.
        const int fd = ::open(dir.file("t").c_str(), O_RDONLY | O_NONBLOCK);
        int none = 0;
        if (fd >= 0 && kind_of(dir.file("t")) == Kind::regular) {
            EXPECT_EQ(read_file(dir.file("t")), "old\n");
            ioctl(fd, FS_IOC_SETFLAGS, &none);
        }
        if (fd >= 0)
            close(fd);
    }
}

// The Russian edition's messages: the path as given, the reason in Russian,
// the system's errors in its words.
TEST_F(OutputFileTest, MessagesOfTheRussianEdition)
{
    set_language(Language::ru);
    const struct {
        const char* name;
        bool (*make)(const std::string& dir);
        const char* path; // in the directory
        const char* reason; // after "нельзя записать PATH: "
    } russian[] = {
        { "directory", make_directory, "t", "это каталог" },
        { "folder by its slash", make_directory, "t/", "это каталог" },
        { "missing folder", make_nothing, "no/t", "нет такого файла или каталога" },
        { "file as a folder", make_private, "t/u", "это не каталог" },
        { "dangling link", make_dangling_link, "t",
            "символическая ссылка ведёт в никуда (ссылка в никуда не проходится)" },
        { "FIFO without a reader",
            [](const std::string& dir) { return mkfifo((dir + "/t").c_str(), 0600) == 0; }, "t",
            "за 100 мс ни одна программа не открыла FIFO для чтения" },
        { "full device", make_full, "t", "на устройстве нет места" },
    };
    for (const auto& c : russian) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.make(dir.path()))
            continue; // a device node needs root
        const std::string path = dir.file(c.path);
        OutputFile out(100);
        std::string error;
        if (out.open(path, error)) {
            std::fputs(text.c_str(), out.stream());
            EXPECT_FALSE(out.commit(error));
        }
        EXPECT_EQ(error, "нельзя записать " + path + ": " + c.reason);
    }
    std::string error;
    EXPECT_FALSE(check_output("", error));
    EXPECT_EQ(error, "у вывода нет имени файла");
    // A link put in the target's place before the commit.
    TempDir dir;
    const std::string t = dir.file("plot.png");
    OutputFile out;
    ASSERT_TRUE(out.open(t, error)) << error;
    ASSERT_EQ(symlink("victim", t.c_str()), 0);
    EXPECT_FALSE(out.commit(error));
    EXPECT_EQ(error,
        "нельзя записать " + t
            + ": файл сменился во время работы (на его место поставлен файл или ссылка)");
    EXPECT_EQ(
        output_reason(t, EROFS), "нельзя записать " + t + ": файловая система только для чтения");
}

// A file or link put in the target's place between the open and the commit
// is refused: the link's file stays as it was, the link stays, and no
// temporary file is left.
TEST_F(OutputFileTest, LinkPlantedDuringTheRunChangesNothing)
{
    for (bool existed : { false, true }) {
        SCOPED_TRACE(existed ? "the target existed" : "a new target");
        TempDir dir;
        const std::string t = dir.file("plot.png");
        if (existed)
            write_file(t, "old picture\n");
        write_file(dir.file("victim"), "old\n");
        OutputFile out;
        std::string error;
        ASSERT_TRUE(out.open(t, error)) << error;
        std::fputs("new\n", out.stream());
        fs::remove(t);
        ASSERT_EQ(symlink("victim", t.c_str()), 0);
        EXPECT_FALSE(out.commit(error));
        EXPECT_TRUE(out.refused());
        EXPECT_NE(error.find("changed during the run"), std::string::npos) << error;
        EXPECT_EQ(read_file(dir.file("victim")), "old\n");
        EXPECT_EQ(kind_of(t), Kind::link);
        EXPECT_EQ(testing_support::file_names(dir.path()),
            (std::vector<std::string> { "plot.png", "victim" }));
    }
}

// An ACL (user:nobody:rw-, group::r--, mask::rw-) and a user attribute
// come back as they were, the group bits with them; skipped where the file
// system keeps no attributes.
TEST_F(OutputFileTest, AclAndExtendedAttributesAreKept)
{
    TempDir dir;
    const std::string t = dir.file("t");
    write_file(t, "old\n");
    ASSERT_EQ(chmod(t.c_str(), 0640), 0);
    // The kernel's form of an ACL: a version, then (tag, permissions, id).
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    struct {
        uint32_t version = 2;
        Entry entries[5] = { { 0x01, 6, 0xFFFFFFFF }, { 0x02, 6, other_user },
            { 0x04, 4, 0xFFFFFFFF }, { 0x10, 6, 0xFFFFFFFF }, { 0x20, 0, 0xFFFFFFFF } };
    } acl;
    static_assert(sizeof acl == 4 + 5 * 8);
    if (setxattr(t.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) != 0
        || setxattr(t.c_str(), "user.course", "ode-1", 5, 0) != 0)
        GTEST_SKIP() << "no ACLs or user attributes here";
    auto attribute = [&](const char* name) {
        std::string v(256, '\0');
        const ssize_t n = getxattr(t.c_str(), name, v.data(), v.size());
        v.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return v;
    };
    const std::string acl_before = attribute("system.posix_acl_access");
    const mode_t mode_before = mode_of(t);
    struct stat st { };
    ASSERT_EQ(stat(t.c_str(), &st), 0);
    const ino_t inode_before = st.st_ino;
    std::string error;
    ASSERT_TRUE(write_through(t, text, error)) << error;
    EXPECT_EQ(read_file(t), text);
    EXPECT_EQ(attribute("system.posix_acl_access"), acl_before);
    EXPECT_EQ(attribute("user.course"), "ode-1");
    EXPECT_EQ(mode_of(t), mode_before);
    // As root every attribute can be set: the file is replaced, not written in place.
    ASSERT_EQ(stat(t.c_str(), &st), 0);
    if (geteuid() == 0) {
        EXPECT_NE(st.st_ino, inode_before);
    }
}

// In a child that runs as another user: the caller does not make another
// user's file its own. A file it may write is written in place (owner and
// inode kept); one it may not write is refused and stays as it was.
TEST_F(OutputFileTest, AnotherUsersFileKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the child becomes another user from root";
    struct OwnerCase {
        mode_t mode;
        bool written;
    };
    for (const OwnerCase& c : { OwnerCase { 0666, true }, OwnerCase { 0444, false } }) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        ASSERT_EQ(chown(dir.path().c_str(), other_user, other_user), 0);
        const std::string t = dir.file("t");
        write_file(t, "old\n");
        ASSERT_EQ(chmod(t.c_str(), c.mode), 0);
        struct stat before { };
        ASSERT_EQ(stat(t.c_str(), &before), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(other_user) != 0 || setuid(other_user) != 0)
                _exit(9);
            std::string error;
            _exit(write_through(t, text, error) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.written ? 0 : 1);
        struct stat after { };
        ASSERT_EQ(stat(t.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(mode_of(t), c.mode);
        EXPECT_EQ(read_file(t), c.written ? text : "old\n");
        EXPECT_EQ(testing_support::file_names(dir.path()), std::vector<std::string> { "t" });
    }
}

// A FIFO that no program reads is given up after the wait (a short one
// here) with one line; the FIFO stays.
TEST_F(OutputFileTest, FifoWithoutReaderIsGivenUp)
{
    TempDir dir;
    const std::string t = dir.file("t");
    ASSERT_EQ(mkfifo(t.c_str(), 0600), 0);
    OutputFile out(100);
    std::string error;
    EXPECT_FALSE(out.open(t, error));
    EXPECT_EQ(
        error, "cannot write " + t + ": no program opened the FIFO for reading within 100 ms");
    EXPECT_EQ(kind_of(t), Kind::fifo);
}

// A file size limit (ulimit -f) is a failed write: the temporary file goes,
// the target stays, and the program is not stopped by SIGXFSZ.
TEST_F(OutputFileTest, FileSizeLimitIsAFailedWrite)
{
    TempDir dir;
    const std::string t = dir.file("t");
    write_file(t, "old\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit { 4096, 4096 };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(9);
        std::string error;
        const bool written = write_through(t, std::string(100'000, 'r'), error);
        _exit(!written && error == "cannot write " + t + ": File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(t), "old\n");
    EXPECT_EQ(testing_support::file_names(dir.path()), std::vector<std::string> { "t" });
}

// Inputs and outputs of one run: each overlap is found (by hard link, by
// link, by two spellings of one new name), a device read and written is
// not one, and the message names both.
TEST_F(OutputFileTest, RunFilesFindEveryOverlap)
{
    TempDir dir;
    write_file(dir.file("lab.toml"), "");
    ASSERT_EQ(link(dir.file("lab.toml").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(symlink("lab.toml", dir.file("soft").c_str()), 0);
    fs::create_directory(dir.file("data"));
    write_file(dir.file("data/kadr.dat"), "");
    struct OverlapCase {
        std::vector<std::string> inputs, outputs; // "data/" is the folder of inputs
        std::string message; // empty: no overlap
    };
    const std::string spelled = dir.path() + "/data/../new.csv";
    const OverlapCase overlap_cases[] = {
        { { dir.file("lab.toml") }, { dir.file("hard") },
            "--in and --out0 name the same file, " + dir.file("lab.toml") },
        { { dir.file("lab.toml") }, { dir.file("soft") }, "name the same file" },
        { { "data/" }, { dir.file("data/kadr.dat") }, "the data file kadr.dat and --out0" },
        { {}, { dir.file("new.csv"), spelled },
            "--out0 and --out1 name the same file, " + spelled },
        { {}, { "-", "-" }, "--out0 and --out1 name the same file, standard output" },
        { { "/dev/null" }, { "/dev/null" }, "" },
        { { dir.file("lab.toml") }, { dir.file("new.csv"), "-" }, "" },
    };
    for (const OverlapCase& c : overlap_cases) {
        SCOPED_TRACE(c.message);
        RunFiles files;
        for (const std::string& in : c.inputs) {
            if (in == "data/")
                files.input_folder("the data file", dir.file("data"));
            else
                files.input("--in", in);
        }
        for (size_t i = 0; i < c.outputs.size(); ++i)
            files.output("--out" + std::to_string(i), c.outputs[i]);
        std::string error;
        EXPECT_EQ(files.check(error), c.message.empty()) << error;
        if (!c.message.empty()) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    EXPECT_EQ(testing_support::file_names(dir.path()),
        (std::vector<std::string> { "data", "hard", "lab.toml", "soft" }));
}

} // namespace
