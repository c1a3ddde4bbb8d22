// The program's command line and the scripted display around it: what any
// run gives, whatever the screens do.
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "platform/png_writer.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command;
using testing_support::RunResult;
using testing_support::TempDir;

// The arguments reach the shell as written, so a caller quotes what must stay one word, as in
// 'Enter Sideways'. Standard error is folded into `out`, so the checks on `out` see error messages
// too.
RunResult odelab(const std::string& args)
{
    return run_command(std::string(ODELAB_BINARY) + " " + args + " 2>&1");
}

TEST(ScriptedDisplay, HelpAndVersion)
{
    const RunResult help = odelab("--lang en --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("poll:N"), std::string::npos);
    // The exit status of the scripted display: 1 when the program ends on an
    // error.
    EXPECT_NE(help.out.find("1 when\nit ends on an error"), std::string::npos) << help.out;
    const RunResult version = odelab("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(version.out.rfind("odelab ", 0), 0u) << version.out;
}

TEST(ScriptedDisplay, BadCommandLinesEndWithStatusTwoAndOneLine)
{
    TempDir dir;
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        { "--frobnicate", "--frobnicate" },
        { "--headless --keys 'Enter Sideways' --out " + dir.file("s.png"), "Sideways" },
        { "--headless --keys Enter", "--out" },
        { "--pace slow", "slow" },
    };
    for (const auto& c : cases) {
        const RunResult r = odelab(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
        // Exactly one newline: a usage text printed after the message would fail here.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    // The second case names this file but has a bad key, so the script must be refused before a
    // picture is written.
    EXPECT_FALSE(std::ifstream(dir.file("s.png")).good());
}

TEST(ScriptedDisplay, EmptyScriptWritesTheFirstScreen)
{
    TempDir dir;
    // The quotes keep the empty script as an argument; without them --keys would be followed
    // directly by --data.
    const RunResult r = odelab(std::string("--headless --keys '' --data ") + ODELAB_DATA_DIR
        + " --out " + dir.file("first.png"));
    EXPECT_EQ(r.status, 0) << r.out;
    IndexedImage image;
    std::string error;
    ASSERT_TRUE(read_indexed_png(dir.file("first.png"), image, &error)) << error;
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    // Stops the test here on a shorter palette, which the index 9 below could overrun.
    ASSERT_EQ(image.palette.size(), 16u);
    EXPECT_EQ(image.palette[9].b, 0xFF);
}

TEST(ScriptedDisplay, NoDisplayIsOneClearLine)
{
    // The variables are unset for this one command, so the result is the same on a desktop with a
    // display.
    const RunResult r = run_command("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
        + std::string(ODELAB_BINARY) + " --data " + ODELAB_DATA_DIR + " 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
        "odelab: no display found; use: odelab --headless --keys \"...\" --out screen.png\n");
}

} // namespace
