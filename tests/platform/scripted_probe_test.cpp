// The scripted display's command-line contract, end to end, on a tiny
// program of the platform layer (tests/e2e/helpers/platform_probe.cpp): it
// draws the 16 colours as bars and prints what it reads.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "platform/png_writer.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command;
using testing_support::RunResult;
using testing_support::TempDir;

// Wraps a string in single quotes so that the shell takes it literally. A single quote inside
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the probe as a child process in a directory of the test's own. run() leaves the picture in
// `out` and the error text in stderr.txt; picture() and err() read those files back, so they tell
// about the latest run and must come after it.
class ProbeTest : public testing::Test {
protected:
    TempDir dir;
    std::string out = dir.file("screen.png");

    // `extra` goes into the command unquoted, so it can hold several options; a value in it that
    // needs quoting must bring its own quotes. stderr.txt is a relative name and lands in the
    // test's directory because of the cd before it.
    RunResult run(const std::string& keys, const std::string& extra = "")
    {
        return run_command("cd " + shell_quote(dir.path()) + " && " + ODELAB_PROBE
            + " --headless --keys " + shell_quote(keys) + " --out " + shell_quote(out) + " " + extra
            + " 2>stderr.txt");
    }
    std::string err() { return testing_support::read_file(dir.file("stderr.txt")); }
    // An unreadable picture is recorded as a failure, but the test goes on with whatever the image
    // then holds.
    IndexedImage picture()
    {
        IndexedImage image;
        std::string error;
        EXPECT_TRUE(read_indexed_png(out, image, &error)) << error;
        return image;
    }
};

TEST_F(ProbeTest, ProgramEndWritesTheScreenWithColourNumbers)
{
    // Each word has the scan code in its high byte and the character in its low byte: "a" is 1E
    // and 61. Ctrl+PgUp has no character, so its low byte is 0; Ж has no scan code, so its high
    // byte is 0.
    const RunResult r = run("a Ctrl+PgUp Ж F10");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "key 1E61\nkey 8400\nkey 0086\nkey 4400\n");
    const IndexedImage image = picture();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 350);
    // Sixteen bars across 640 pixels are 40 wide. Bar 3 covers columns 120 to 159, and its top
    // left and bottom right corners are checked.
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(image.at(c * 40, 0), c);
        EXPECT_EQ(image.at(c * 40 + 39, 349), c);
    }
    ASSERT_EQ(image.palette.size(), 16u);
    // Colour 6 is the EGA brown: its green is 55, where plain dark yellow would have AA.
    EXPECT_EQ(image.palette[6].r, 0xAA);
    EXPECT_EQ(image.palette[6].g, 0x55);
    EXPECT_EQ(image.palette[6].b, 0x00);
}

TEST_F(ProbeTest, ReadingPastTheScriptWritesTheScreenAndExitsZero)
{
    for (const char* keys : { "", "a b" }) {
        // The picture of the turn before must go, or it would pass for one written by this run.
        std::remove(out.c_str());
        const RunResult r = run(keys);
        EXPECT_EQ(r.status, 0) << keys;
        EXPECT_EQ(picture().width, 640) << keys;
    }
}

TEST_F(ProbeTest, PollHoldsAKeyFromKbhitOnly)
{
    // The two scripts differ just in poll:25, and the count printed after "kbhit" follows it: 25
    // with the hold, 0 without.
    EXPECT_EQ(run("k poll:25 z F10").out, "key 256B\nkbhit 25\nkey 2C7A\nkey 4400\n");
    EXPECT_EQ(run("k z F10").out, "key 256B\nkbhit 0\nkey 2C7A\nkey 4400\n");
    // A blocking read does not wait for the hold.
    EXPECT_EQ(run("poll:1000000 a F10").out, "key 1E61\nkey 4400\n");
}

TEST_F(ProbeTest, GetchSplitsExtendedKeys)
{
    // An extended key takes two getch calls, 0 and then the scan code: Down is 5000, so 0 and 80.
    // Enter is then left for the next read.
    EXPECT_EQ(run("g Down Enter F10").out, "key 2267\ngetch 0 80\nkey 1C0D\nkey 4400\n");
    // getch keeps the scan code of Up for itself while bioskey reads on.
    EXPECT_EQ(run("g Enter Up F10").out, "key 2267\ngetch 13 0\nkey 4400\n");
}

TEST_F(ProbeTest, OnlyPollingAfterTheScriptEndsWithStatusThree)
{
    const RunResult r = run("a k");
    // Status 3 tells a program that polls without end from one that asks for a key by a blocking
    // read, which ends with 0.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "key 1E61\nkey 256B\n") << "the console is flushed before the end";
    EXPECT_EQ(picture().width, 640);
}

TEST_F(ProbeTest, ErrorExitAlsoWritesTheScreen)
{
    const RunResult r = run("x");
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.out, "key 2D78\n");
    // Column 639 is the last of bar 15, which covers 600 to 639.
    EXPECT_EQ(picture().at(639, 0), 15);
}

TEST_F(ProbeTest, MonochromeScreenHasItsOwnSize)
{
    EXPECT_EQ(run("h F10").status, 0);
    const IndexedImage image = picture();
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 348);
    // The far corner, 719 and 347, is lit and the near one dark, so a picture cut or padded to the
    // size would not pass.
    EXPECT_EQ(image.at(719, 347), 1);
    EXPECT_EQ(image.at(0, 0), 0);
}

TEST_F(ProbeTest, DataDirectoryIsEnteredButFilesNameTheStartDirectory)
{
    TempDir data;
    // The key file and the picture are given by relative names while --data moves the program
    // elsewhere. Both must still be found in the directory where the command started.
    dir.write("keys.txt", "w\nF10\n");
    const RunResult r = run_command("cd " + shell_quote(dir.path()) + " && " + ODELAB_PROBE
        + " --headless --keys-file keys.txt --out screen.png --data " + shell_quote(data.path()));
    EXPECT_EQ(r.status, 0);
    char real[4096];
    // The program prints its directory with links resolved, so the expected path must be resolved
    // too, in case the temporary directory is reached through a link.
    ASSERT_TRUE(realpath(data.path().c_str(), real));
    EXPECT_EQ(r.out, "key 1177\ncwd " + std::string(real) + "\nkey 4400\n");
    EXPECT_EQ(picture().width, 640);
}

TEST_F(ProbeTest, DelaysTakeNoTime)
{
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run("d d d F10").status, 0);
    // The limit is wide because the time includes starting the process.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
}

TEST_F(ProbeTest, BadCommandLinesFailAtStartWithoutAPicture)
{
    // `args` is pasted into the command as it stands, so the first case quotes its own key list.
    // `says` is the part of the command line that the message must name.
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        { "--headless --keys 'a Bogus' --out s.png", "\"Bogus\"" },
        { "--headless --keys a", "--out" },
        { "--headless --out s.png --frobnicate", "--frobnicate" },
        { "--headless --keys-file missing.txt --out s.png", "missing.txt" },
    };
    for (const auto& c : cases) {
        const RunResult r = run_command("cd " + shell_quote(dir.path()) + " && " + ODELAB_PROBE
            + " --lang en " + c.args + " 2>stderr.txt");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(err().find(c.says), std::string::npos) << c.args << ": " << err();
        EXPECT_FALSE(std::ifstream(dir.file("s.png")).good()) << c.args;
    }
}

// The picture's place is tried before the script runs: nothing of the
// program's own output appears.
TEST_F(ProbeTest, UnwritablePictureIsRefusedBeforeTheScriptRuns)
{
    // run() reads `out` when it builds the command, so the new path must be set first. Its parent
    // directories do not exist.
    out = dir.file("no/such/dir/screen.png");
    const RunResult r = run("a F10", "--lang en");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(err().find("--out: cannot write"), std::string::npos) << err();
    EXPECT_NE(err().find("no/such/dir/screen.png"), std::string::npos) << err();
}

} // namespace
