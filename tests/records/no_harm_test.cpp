// No input does harm: the record commands and the scripted display never
// destroy a file they are pointed at, every run ends, and every failure is
// one line on standard error with a status that says so. Device nodes are
// made with mknod in the test's own directory (as root, as in CI; those
// cases are skipped otherwise), never in /dev.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::shell_quote;
using testing_support::TempDir;
using testing_support::write_file;

const std::string odelab = shell_quote(ODELAB_BINARY);
// The English edition, for the cases that expect its messages.
const std::string odelab_en = odelab + " --lang en";
const std::string data = " --data " + shell_quote(ODELAB_DATA_DIR);

class NoHarmTest : public ::testing::Test {
protected:
    // Runs `command` in the output directory, standard error kept apart.
    RunResult run(const std::string& command)
    {
        return testing_support::run_command_apart("cd " + shell_quote(dir) + " && " + command);
    }

    std::vector<std::string> files() const { return testing_support::file_names(dir); }

    // One line of standard error holding `part`.
    static void expect_one_line(const RunResult& r, const std::string& part)
    {
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }

    TempDir output, scratch;
    const std::string dir = output.path();
};

std::string kind_of(const std::string& path)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0)
        return "none";
    if (S_ISLNK(st.st_mode))
        return "link";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISCHR(st.st_mode))
        return "device";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

// Every output option pointed at a target of each kind: the target is
// what it was, and what was written reached it.
TEST_F(NoHarmTest, OutputsKeepTheirTargetsKind)
{
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        std::string make; // shell commands that make "t" (and more) in the directory
        bool needs_root;
        std::string command; // writes to t
        int status;
        std::string kind; // of t afterwards
        std::string err; // a part of the one line on standard error (empty: none)
    };
    const std::string table = odelab_en + " table --equation 1 --steps 2" + data;
    const std::string headless = odelab_en + " --headless --keys F10" + data;
    const Case cases[] = {
        { "csv into a null device", "mknod t c 1 3", true, table + " --csv t", 0, "device", "" },
        { "png into a null device", "mknod t c 1 3", true, table + " --png t", 0, "device", "" },
        { "screen into a null device", "mknod t c 1 3", true, headless + " --out t", 0, "device",
            "" },
        { "csv into a full device", "mknod t c 1 7", true, table + " --csv t", 1, "device",
            "t: No space left on device" },
        { "order's csv into a full device", "mknod t c 1 7", true,
            odelab_en + " order --equation 13 --to 0.5 --csv t" + data + " >/dev/null", 1, "device",
            "t: No space left on device" },
        { "csv into a FIFO", "mkfifo t && (cat t > got &)", false, table + " --csv t", 0, "fifo",
            "" },
        { "csv through a link", "echo old > real && ln -s real t", false, table + " --csv t", 0,
            "link", "" },
        { "screen through a link", "echo old > real && ln -s real t", false, headless + " --out t",
            0, "link", "" },
        { "csv into a directory", "mkdir t", false, table + " --csv t", 2, "other",
            "t: it is a directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && !root)
            continue;
        for (const std::string& f : files())
            fs::remove_all(fs::path(dir) / f);
        ASSERT_EQ(run(c.make).status, 0);
        const RunResult r = run("timeout 20 " + c.command);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            expect_one_line(r, c.err);
        }
        EXPECT_EQ(kind_of(dir + "/t"), c.kind);
        if (c.make.find("real") != std::string::npos) {
            EXPECT_NE(read_file(dir + "/real"), "old\n") << "the link's file is replaced";
        }
        if (c.make.find("got") != std::string::npos) {
            for (int i = 0; i < 50 && read_file(dir + "/got").empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(read_file(dir + "/got").rfind("method,step,", 0), 0u);
        }
        for (const std::string& f : files())
            EXPECT_EQ(f.find(".XXXXXX"), std::string::npos);
        EXPECT_LE(files().size(), 3u) << "a temporary file was left";
    }
}

TEST_F(NoHarmTest, RegularTargetKeepsItsMode)
{
    const std::string t = dir + "/t.csv";
    write_file(t, "old\n");
    ASSERT_EQ(chmod(t.c_str(), 0600), 0);
    const RunResult r = run(odelab + " table --equation 1 --steps 2 --csv t.csv" + data);
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st { };
    ASSERT_EQ(stat(t.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(read_file(t), "old\n");
}

// The same file named by two outputs (or by the key script and the
// picture) is refused before anything is written.
TEST_F(NoHarmTest, SameFileTwiceIsRefusedBeforeAnythingIsWritten)
{
    write_file(dir + "/k.txt", "F10\n");
    write_file(dir + "/s.csv", "old\n");
    ASSERT_EQ(symlink("s.csv", (dir + "/to-s").c_str()), 0);
    const std::string cases[] = {
        odelab + " table --equation 1 --csv s.csv --png s.csv" + data + " --lang en",
        odelab + " table --equation 1 --csv s.csv --png to-s" + data + " --lang en",
        odelab + " table --equation 1 --csv - --png -" + data + " --lang en",
        odelab + " table --equation 1 --png -" + data + " --lang en",
        odelab + " order --equation 13 --to 0.5 --png -" + data + " --lang en",
        odelab + " --headless --keys-file k.txt --out k.txt" + data + " --lang en",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        const RunResult r = run(c);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        expect_one_line(r, "same file");
        EXPECT_EQ(files(), (std::vector<std::string> { "k.txt", "s.csv", "to-s" }));
        EXPECT_EQ(read_file(dir + "/k.txt"), "F10\n");
        EXPECT_EQ(read_file(dir + "/s.csv"), "old\n");
    }
}

// Values a run cannot use and places that cannot be written: one line
// naming the problem, status 2, quickly, nothing written.
TEST_F(NoHarmTest, UnusableValuesAreRefusedWithOneLine)
{
    struct Case {
        std::string args;
        std::string named;
    };
    const Case cases[] = {
        { "table --equation 1 --step 3.5e39", "--step: 3.5e39 is beyond the range of float" },
        { "table --equation 1 --start 1e39,0", "--start: 1e39 is beyond the range of float" },
        { "table --equation 1 --tol -3.5e39", "--tol: -3.5e39 is beyond" },
        { "order --equation 13 --to 1e39", "--to: 1e39 is beyond" },
        { "table --equation 4 --start 1,0 --step 1e-30", "cannot move x from 1" },
        { "table --equation 4 --tol 1e-45", "below the smallest normal float" },
        { "table --equation 4 --step 1e-40", "--step: 1e-40 is below the smallest normal float" },
        // A typed equation as the screen would hold it: in float, its slope
        // defined only where every value on the way fits a double.
        { "table --rhs \"y' = 1\" --x 1,1.0000000001 --start 1,0",
            "--x: the range [1, 1.0000000001] is too narrow for float" },
        { "order --rhs \"y' = 1\" --y -3e38,3e38 --to 1",
            "--y: the range [-3e+38, 3e+38] is wider" },
        { "table --rhs \"y' = atan(1e300*1e300)\"", "is undefined at (0, 0)" },
        { "table --rhs \"y' = .e5\"", "--rhs: column 6: expected a number" },
        // What the line gave is shown with its control characters escaped.
        { "table --rhs \"$(printf 'y\\047 = \\033[2J')\"",
            "--rhs: column 6: unexpected \"\\x1b\"" },
        { "order --equation 1 --to 1 --tol 1e-45 --halvings 20", "smallest normal float" },
        { "order --equation 1 --to 1 --tol 1e-37 --halvings 20", "halved 20 times" },
        { "order --equation 10 --to 1 --step 1e30", "more than twice the way to X1" },
        { "table --equation 4 --csv ''", "--csv needs a file name" },
        { "table --equation 4 --png ''", "--png needs a file name" },
        { "order --equation 13 --to 0.5 --png ''", "--png needs a file name" },
        { "table --equation 4 --data ''", "--data needs a directory" },
        { "table --equation 4 --csv .", "it is a directory" },
        { "table --equation 4 --csv nodir/t.csv", "nodir/t.csv: No such file or directory" },
        { "--headless --keys F10 --out ''", "--out needs a file name" },
        { "--headless --keys-file '' --out h.png", "--keys-file needs a file name" },
        { "--headless --keys F10 --out nodir/h.png", "--out: cannot write" },
        { "--headless --keys-file /dev/zero --out h.png", "not a regular file" },
        { "--headless --keys-file . --out h.png", "it is a directory" },
        { "--headless --keys-file fifo --out h.png", "not a regular file" },
        { "--headless --keys-file big.txt --out h.png", "larger than 1 MB" },
    };
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    write_file(dir + "/big.txt", std::string((1 << 20) + 1, ' '));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The second --data is the one the line ends with: the first problem
        // is the one reported.
        const RunResult r = run("timeout 20 " + odelab + " --lang en " + c.args + data);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        expect_one_line(r, c.named);
        EXPECT_EQ(files(), (std::vector<std::string> { "big.txt", "fifo" }));
    }
}

// A failed write to standard output is an error: status 1 and one line.
TEST_F(NoHarmTest, FailedWriteToStandardOutputIsReported)
{
    const std::string cases[] = {
        odelab_en + " --help",
        odelab_en + " --version",
        odelab_en + " table --help",
        odelab_en + " table --equation 4" + data,
        odelab_en + " order --equation 13 --to 0.5" + data,
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        const RunResult r = run(c + " >/dev/full");
        EXPECT_EQ(r.status, 1);
        expect_one_line(r, "cannot write to standard output: No space left on device");
    }
}

// The Russian edition says why an output is not written in Russian, the
// system's errors among it, in one line of UTF-8.
TEST_F(NoHarmTest, RussianEditionSaysWhyInRussian)
{
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
    const struct {
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        { " --headless --keys F10 --out missing/h.png", 2,
            "odelab: --out: нельзя записать missing/h.png: нет такого файла или каталога\n" },
        { " table --equation 1 --csv folder", 2,
            "odelab table: нельзя записать " + dir + "/folder: это каталог\n" },
        { " table --equation 1 --csv folder/", 2,
            "odelab table: нельзя записать " + dir + "/folder/: это каталог\n" },
        { " table --equation 1 >/dev/full", 1,
            "odelab table: нельзя записать в стандартный вывод: на устройстве нет места\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(odelab + " --lang ru" + data + c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

// A damaged data directory: the record commands write nothing on standard
// output, and their lines begin with the command's name and name the file.
TEST_F(NoHarmTest, DataFileFaultsNameTheFileOnStandardError)
{
    struct Case {
        const char* file;
        std::string bytes;
        std::string command;
        int status;
    };
    std::string catalogue = read_file(std::string(ODELAB_DATA_DIR) + "/data_eq.dat");
    {
        // Equation 1's tolerance (its seventh number) becomes 0.
        const size_t line = catalogue.find('\n') + 1;
        size_t at = line;
        for (int field = 0; field < 6; ++field) {
            at = catalogue.find_first_not_of(' ', at);
            at = catalogue.find(' ', at);
        }
        at = catalogue.find_first_not_of(' ', at);
        const size_t end = catalogue.find(' ', at);
        catalogue.replace(at, end - at, "0");
    }
    // The windows' and fonts' files are read for a picture alone.
    const std::string png = " --png " + shell_quote(scratch.file("p.png"));
    const Case cases[] = {
        { "bgi_way.dat", "garbage", "table --equation 1 --steps 2" + png, 1 },
        { "8x8.fnt", "xx", "table --equation 1 --steps 2" + png, 1 },
        { "8x14lab.fnt", "xx", "order --equation 13 --to 0.5" + png, 1 },
        { "data_eq.dat", catalogue, "order --equation 1 --to 1", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bad = scratch.file("data");
        fs::remove_all(bad);
        testing_support::copy_dir(ODELAB_DATA_DIR, bad);
        write_file(bad + "/" + c.file, c.bytes);
        const std::string command = c.command.substr(0, c.command.find(' '));
        const RunResult r = run(odelab + " " + c.command + " --data " + shell_quote(bad));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        expect_one_line(r, c.file);
        EXPECT_EQ(r.err.rfind("odelab " + command + ": ", 0), 0u) << r.err;
    }
}

// A picture on standard output stays a picture: an error report the
// program prints goes to standard error beside it.
TEST_F(NoHarmTest, ScreenOnStandardOutputIsAWholePicture)
{
    const std::string bad = scratch.file("data");
    testing_support::copy_dir(ODELAB_DATA_DIR, bad);
    write_file(bad + "/bgi_way.dat", "garbage");
    struct Case {
        std::string data;
        int status;
    };
    const Case cases[] = { { ODELAB_DATA_DIR, 0 }, { bad, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const RunResult r = run(
            odelab + " --headless --keys F10 --out - --data " + shell_quote(c.data) + " >s.png");
        EXPECT_EQ(r.status, c.status) << r.err;
        IndexedImage image;
        std::string error;
        EXPECT_TRUE(read_indexed_png(dir + "/s.png", image, &error)) << error;
        EXPECT_EQ(image.width, 640);
        fs::remove(dir + "/s.png");
    }
}

// SIGINT and SIGTERM stop a long table: its temporary file is gone and the
// status is the signal's.
TEST_F(NoHarmTest, StoppedRunLeavesNoTemporaryFile)
{
    for (int sig : { SIGINT, SIGTERM }) {
        SCOPED_TRACE(sig);
        const std::string csv = dir + "/big.csv";
        std::vector<std::string> args = { ODELAB_BINARY, "table", "--equation", "11", "--method",
            "controlled", "--steps", "1000000000", "--csv", csv, "--data", ODELAB_DATA_DIR };
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        // Wait until the rows flow into the temporary file.
        bool flowing = false;
        for (int i = 0; i < 500 && !flowing; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (const auto& e : fs::directory_iterator(dir))
                flowing = flowing || fs::file_size(e.path()) > 0;
        }
        EXPECT_TRUE(flowing);
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(files(), std::vector<std::string> {});
    }
}

// The scripted display on a full file system: the picture that was there
// stays whole, and one line says why. Needs a tmpfs of its own (root);
// skipped where it cannot be mounted.
TEST_F(NoHarmTest, FullDiskKeepsTheOldPicture)
{
    const std::string small = dir + "/small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const RunResult first = run(odelab_en + " --headless --keys F10 --out small/h.png" + data);
    EXPECT_EQ(first.status, 0) << first.err;
    const std::string picture = read_file(small + "/h.png");
    ASSERT_FALSE(picture.empty());
    // Fill what is left.
    run("cat /dev/zero > small/filler");
    const RunResult r = run(odelab_en + " --headless --keys 'Enter' --out small/h.png" + data);
    EXPECT_EQ(r.status, 1);
    expect_one_line(r, "small/h.png: No space left on device");
    EXPECT_EQ(r.err.find(".XXXXXX"), std::string::npos);
    EXPECT_EQ(read_file(small + "/h.png"), picture);
    EXPECT_EQ(testing_support::file_names(small), (std::vector<std::string> { "filler", "h.png" }));
    umount(small.c_str());
}

// Runs `args` with standard output and standard error to files in
// `scratch`; returns the child.
pid_t spawn(std::vector<std::string> args, const std::string& out, const std::string& err)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

int exit_status(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// As root, in a sticky folder that all may write to, with the links made by
// another user (uid 65534): no link is followed, none planted during the run
// either, no file is made where a dangling one points, and a block device
// is never written; each ends with one line and status 2, every target as
// it was. The caller's own link in its own folder is followed (above).
TEST_F(NoHarmTest, SharedFolderLinksOfAnotherUserAreNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's links are made as root";
    const std::string table = odelab_en + " table --equation 4 --steps 3" + data;
    struct Case {
        const char* name;
        std::string make; // in the directory, which holds "shared" (1777)
        std::string command;
        std::string err;
    };
    const Case cases[] = {
        { "planted link", "echo old > victim && ln -s ../victim shared/report.csv",
            table + " --csv shared/report.csv", "is followed only when it is the caller's" },
        { "planted link to the picture", "echo old > victim && ln -s ../victim shared/report.csv",
            table + " --png shared/report.csv", "is followed only when it is the caller's" },
        { "dangling link", "ln -s ../victim shared/report.csv", table + " --csv shared/report.csv",
            "is followed only when it is the caller's" },
        // A number no driver has: a fault could not reach a disk.
        { "block device", "mknod victim b 240 250 && ln -s ../victim shared/report.csv",
            table + " --csv shared/report.csv", "is followed only when it is the caller's" },
        { "own link to a block device", "mknod victim b 240 250 && ln -s victim report.csv",
            table + " --csv report.csv", "report.csv: it is a block device" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& f : files())
            fs::remove_all(fs::path(dir) / f);
        ASSERT_EQ(run("mkdir -m 1777 shared && " + c.make
                      + " && { [ ! -L shared/report.csv ] || chown -h 65534 shared/report.csv; }")
                      .status,
            0);
        const std::string victim_before = kind_of(dir + "/victim") == "file"
            ? read_file(dir + "/victim")
            : kind_of(dir + "/victim");
        const RunResult r = run("timeout 20 " + c.command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        expect_one_line(r, c.err);
        EXPECT_EQ(kind_of(dir + "/victim") == "file" ? read_file(dir + "/victim")
                                                     : kind_of(dir + "/victim"),
            victim_before);
        EXPECT_EQ(testing_support::file_names(dir + "/shared"),
            c.make.find("shared/") != std::string::npos ? std::vector<std::string> { "report.csv" }
                                                        : std::vector<std::string> {});
    }
}

// A link planted while the run computes (the picture's place was taken at
// the start; the run is held by its CSV's FIFO until the link is there):
// the picture is refused at the end with status 2, the link's file as it was.
TEST_F(NoHarmTest, LinkPlantedDuringTheRunIsNotFollowed)
{
    const std::string shared = dir + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    write_file(dir + "/victim", "old\n");
    ASSERT_EQ(mkfifo((dir + "/rows").c_str(), 0600), 0);
    const pid_t pid = spawn(
        { ODELAB_BINARY, "--lang", "en", "table", "--equation", "4", "--steps", "3", "--png",
            shared + "/plot.png", "--csv", dir + "/rows", "--data", ODELAB_DATA_DIR },
        scratch.file("out"), scratch.file("err"));
    ASSERT_GT(pid, 0);
    // The picture's temporary file is made before the FIFO is opened.
    for (int i = 0; i < 1000 && testing_support::file_names(shared).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(testing_support::file_names(shared).size(), 1u);
    ASSERT_EQ(symlink("../victim", (shared + "/plot.png").c_str()), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(lchown((shared + "/plot.png").c_str(), 65534, -1), 0);
    }
    const std::string rows = read_file(dir + "/rows");
    EXPECT_EQ(rows.rfind("method,step,", 0), 0u);
    EXPECT_EQ(exit_status(pid), 2);
    const std::string err = read_file(scratch.file("err"));
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find("plot.png: it changed during the run"), std::string::npos) << err;
    EXPECT_EQ(read_file(dir + "/victim"), "old\n");
    EXPECT_EQ(kind_of(shared + "/plot.png"), "link");
    EXPECT_EQ(testing_support::file_names(shared), std::vector<std::string> { "plot.png" });
}

// An input named as an output (the lab, the key script, a data file, also
// through a hard link or a symbolic link) and two outputs of one file are
// refused with one line and status 2, before anything is written.
TEST_F(NoHarmTest, InputsAreNeverOutputs)
{
    const std::string lab = read_file(std::string(ODELAB_SOURCE_DIR) + "/data/labs/logistic.toml");
    write_file(dir + "/L.toml", lab);
    write_file(dir + "/k", "F10\n");
    write_file(dir + "/x.png", "old picture\n");
    const std::string copy = scratch.file("data");
    testing_support::copy_dir(ODELAB_DATA_DIR, copy);
    ASSERT_EQ(link((copy + "/kadr.dat").c_str(), (dir + "/hard.png").c_str()), 0);
    ASSERT_EQ(symlink("L.toml", (dir + "/to-lab").c_str()), 0);
    const std::string own_data = " --data " + shell_quote(copy);
    struct Case {
        std::string args;
        std::string err;
    };
    const Case cases[] = {
        { "table --lab L.toml --equation 1 --csv L.toml" + data + " --lang en",
            "--lab and --csv name the same file" },
        { "table --lab L.toml --equation 1 --csv to-lab" + data + " --lang en",
            "--lab and --csv name the same file" },
        { "order --lab L.toml --equation 1 --to 1 --png L.toml" + data + " --lang en",
            "--lab and --png name the same file" },
        { "--headless --keys F10 --lab L.toml --out L.toml" + data + " --lang en",
            "--lab and --out name the same file" },
        { "--headless --keys F10 --out x.png --text-log x.png" + data + " --lang en",
            "--out and --text-log name the same file" },
        { "--headless --keys-file k --text-log k --out y.png" + data + " --lang en",
            "--keys-file and --text-log name the same file" },
        // The copied data holds the Russian edition's files only.
        { "table --equation 1 --csv " + shell_quote(copy + "/data_eq.dat") + own_data,
            "файл данных data_eq.dat и --csv называют один и тот же файл" },
        { "table --equation 1 --png hard.png" + own_data,
            "файл данных kadr.dat и --png называют один и тот же файл" },
        { "--headless --keys F10 --out " + shell_quote(copy + "/8x8.fnt") + own_data,
            "файл данных 8x8.fnt и --out называют один и тот же файл" },
    };
    const std::vector<std::string> before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run("timeout 20 " + odelab + " " + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        expect_one_line(r, c.err);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(read_file(dir + "/L.toml"), lab);
        EXPECT_EQ(read_file(dir + "/k"), "F10\n");
        EXPECT_EQ(read_file(dir + "/x.png"), "old picture\n");
        EXPECT_EQ(read_file(copy + "/data_eq.dat"),
            read_file(std::string(ODELAB_DATA_DIR) + "/data_eq.dat"));
        EXPECT_EQ(
            read_file(copy + "/8x8.fnt"), read_file(std::string(ODELAB_DATA_DIR) + "/8x8.fnt"));
    }
}

// A thousand stop signals (SIGINT, SIGTERM, SIGHUP) at random moments of
// table and order runs that write a CSV and a picture: whenever the signal
// comes, no temporary file is left. The moments are drawn from a fixed seed;
// eight runs go at once.
TEST_F(NoHarmTest, RandomStopSignalsLeaveNoTemporaryFile)
{
    std::mt19937 random(20240611);
    constexpr int runs = 1000, together = 8;
    const int signals[] = { SIGINT, SIGTERM, SIGHUP };
    int stopped = 0;
    for (int first = 0; first < runs; first += together) {
        struct Run {
            std::string dir;
            pid_t pid;
        };
        std::vector<Run> batch;
        for (int k = first; k < std::min(runs, first + together); ++k) {
            const std::string d = dir + "/" + std::to_string(k);
            fs::create_directory(d);
            std::vector<std::string> args = k % 2 == 0
                ? std::vector<std::string> { ODELAB_BINARY, "table", "--equation", "4", "--steps",
                      "3000", "--csv", d + "/out.csv", "--png", d + "/out.png" }
                : std::vector<std::string> { ODELAB_BINARY, "order", "--equation", "13", "--to",
                      "0.5", "--halvings", "12", "--csv", d + "/out.csv", "--png", d + "/out.png" };
            args.push_back("--data");
            args.push_back(ODELAB_DATA_DIR);
            batch.push_back({ d, spawn(args, "/dev/null", "/dev/null") });
            ASSERT_GT(batch.back().pid, 0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60'000));
        for (Run& run : batch) {
            kill(run.pid, signals[random() % 3]);
            if (random() % 4 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 5'000));
        }
        for (Run& run : batch) {
            stopped += exit_status(run.pid) >= 128;
            for (const std::string& f : testing_support::file_names(run.dir))
                EXPECT_TRUE(f == "out.csv" || f == "out.png") << run.dir << ": " << f;
            fs::remove_all(run.dir);
        }
    }
    // Not every run had ended before its signal came.
    EXPECT_GT(stopped, 0);
}

} // namespace
