// The lab options from each entry: the program, `odelab table` and `odelab
// order` refuse a lab file that is no regular file within the limit at once,
// with one line and their own status, read their numbers with the same
// words, and a refused lab leaves the state of a record run as it was.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "experiment/lab.h"
#include "numeric/lab_file.h"
#include "plot/catalogue.h"
#include "records/session.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::RunResult;
using testing_support::shell_quote;
using testing_support::TempDir;

const std::string odelab = shell_quote(ODELAB_BINARY);
const std::string data = " --data " + shell_quote(ODELAB_DATA_DIR);

// The program on each of its displays, and the two record commands.
struct Entry {
    const char* name;
    std::string command; // runs in the test's directory; the lab option follows
    int status;
};

const Entry entries[] = {
    { "scripted display", odelab + " --headless --keys x --out " + shell_quote("/dev/null") + data,
        1 },
    { "no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + odelab + data, 1 },
    { "table", odelab + " table --equation 1" + data, 2 },
    { "order", odelab + " order --equation 1 --to 1" + data, 2 },
};

class LabInputTest : public ::testing::Test {
protected:
    // Runs `command` in the test's directory, standard error apart; a run
    // that blocked would end by the guard with status 124.
    RunResult run(const std::string& command)
    {
        return testing_support::run_command_apart(
            "cd " + shell_quote(dir.path()) + " && timeout 60 " + command);
    }

    TempDir dir;
};

TEST_F(LabInputTest, ALabFileThatIsNoRegularFileWithinTheLimitEndsAtOnce)
{
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    dir.write("big.toml", std::string(max_lab_file + 1, '#'));
    const struct {
        const char* option;
        std::string program; // the program's line, after "odelab: "
        std::string record; // the record command's, after its name
        const char* russian; // the Russian edition's reason
    } cases[] = {
        { "--lab fifo", "fifo: cannot read the lab file: it is a FIFO, not a regular file",
            dir.file("fifo") + ": cannot read the lab file: it is a FIFO, not a regular file",
            "это FIFO, а не обычный файл" },
        { "--lab dir", "dir: cannot read the lab file: it is a directory",
            dir.file("dir") + ": cannot read the lab file: it is a directory", "это каталог" },
        { "--lab=", "cannot read the lab file: the file name is empty",
            "cannot read the lab file: the file name is empty", "пустое имя файла" },
        { "--lab big.toml", "big.toml: cannot read the lab file: larger than 1 MB",
            dir.file("big.toml") + ": cannot read the lab file: larger than 1 MB", "больше 1 МБ" },
        { "--lab /dev/null",
            "/dev/null: cannot read the lab file: it is a device, not a regular file",
            "/dev/null: cannot read the lab file: it is a device, not a regular file",
            "это устройство, а не обычный файл" },
        { "--lab missing.toml", "missing.toml: cannot read the lab file: No such file or directory",
            dir.file("missing.toml") + ": cannot read the lab file: No such file or directory",
            "нет такого файла или каталога" },
    };
    for (const Entry& e : entries)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(e.name) + " " + c.option);
            // The English edition's words.
            const RunResult r = run(e.command + " --lang en " + c.option);
            EXPECT_EQ(r.status, e.status);
            const std::string title = e.status == 1 ? "odelab" : "odelab " + std::string(e.name);
            const std::string line = e.status == 1 ? c.program : c.record;
            EXPECT_EQ(r.err, title + ": " + line + "\n");
            // The Russian edition's, with the same file named.
            const RunResult ru = run(e.command + " --lang ru " + c.option);
            EXPECT_EQ(ru.status, e.status);
            const std::string named = line.substr(0, line.find("cannot read the lab file: "));
            EXPECT_EQ(
                ru.err, title + ": " + named + "файл работы не прочитан: " + c.russian + "\n");
        }
}

TEST_F(LabInputTest, EveryEntryNamesTheDecimalComma)
{
    const std::string step
        = "--step: \"0,1\" is not a number (write a decimal point, not a comma: 0.1)\n";
    const std::string start = "--start: \"0,5,1,5\" is not a point X,Y (write a decimal point, "
                              "not a comma: 0.5,1.5)\n";
    const struct {
        std::string args;
        std::string err;
    } cases[] = {
        { "--rhs \"y' = y\" --step 0,1", "odelab: " + step },
        { "table --rhs \"y' = y\" --step 0,1", "odelab table: " + step },
        { "table --equation 4 --step 0,1", "odelab table: " + step },
        { "order --equation 4 --to 1 --step 0,1", "odelab order: " + step },
        { "--rhs \"y' = y\" --start 0,5,1,5", "odelab: " + start },
        { "table --equation 4 --start 0,5,1,5", "odelab table: " + start },
        { "order --rhs \"y' = y\" --to 1 --start 0,5,1,5", "odelab order: " + start },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(odelab + " --lang en " + c.args + data);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

// In one process, as the record commands run: a refused lab leaves the lab
// and the catalogue's current equation as the last run left them.
TEST_F(LabInputTest, ARefusedLabLeavesTheRunsStateAsItWas)
{
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    dir.write("two.toml",
        "[[equation]]\nname = \"a\"\nrhs = \"y' = 1\"\n[[equation]]\nname = \"b\"\n"
        "rhs = \"y' = x\"\nx = [-3, 3]\n");
    dir.write("bad.toml", "[[equation]]\nname = \"a\"\nrhs = \"y' = 1\"\nx = [1]\n");
    CommandError error;
    ASSERT_TRUE(open_session(ODELAB_DATA_DIR, error)) << error.text;

    const auto lab_run = [&](const std::string& file, int equation) {
        RunRequest r;
        r.lab_given = true;
        r.lab = file.empty() ? file : dir.file(file);
        r.equation = equation;
        return r;
    };
    RunRequest typed;
    typed.rhs_given = true;
    typed.rhs.rhs = "y' = (x";
    const RunRequest refused[] = { lab_run("dir", 1), lab_run("bad.toml", 1), lab_run("", 1),
        lab_run("two.toml", 3), lab_run("missing.toml", 1), typed };

    for (const RunRequest& last : { lab_run("two.toml", 2), RunRequest {} }) {
        RunRequest before = last;
        if (!last.lab_given)
            before.equation = 4; // the catalogue's
        float x0 = 0, y0 = 0;
        error = {};
        ASSERT_TRUE(apply_run_request(before, x0, y0, error)) << error.text;
        const Lab lab = current_lab;
        const int lab_equation = current_lab_equation;
        const int16_t prim = N_prim;
        const equation current = origin;
        for (const RunRequest& r : refused) {
            SCOPED_TRACE(r.rhs_given ? r.rhs.rhs : r.lab);
            error = {};
            EXPECT_FALSE(apply_run_request(r, x0, y0, error));
            EXPECT_EQ(error.status, 2);
            EXPECT_FALSE(error.text.empty());
            ASSERT_EQ(current_lab.equations.size(), lab.equations.size());
            for (size_t i = 0; i < lab.equations.size(); ++i)
                EXPECT_EQ(current_lab.equations[i].rhs_text, lab.equations[i].rhs_text);
            EXPECT_EQ(current_lab_equation, lab_equation);
            EXPECT_EQ(N_prim, prim);
            EXPECT_EQ(std::memcmp(&origin, &current, sizeof origin), 0);
        }
    }
}

} // namespace
