// The program's own path and output paths named from the start directory.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/paths.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(ExecutablePath, IsThisTestProgram)
{
    // An absolute path is required, since a relative one would stop naming the program after a
    // change of directory. The file name compared below is the test binary's own, so renaming that
    // binary means changing this string too.
    const std::string exe = executable_path();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(fs::path(exe).is_absolute());
    EXPECT_TRUE(fs::is_regular_file(exe));
    EXPECT_EQ(fs::path(exe).filename(), "platform_paths_test");
}

TEST(AbsoluteFrom, NamesTheSameFileFromAnyDirectory)
{
    // The joining is purely textual: "/home/u" with "../t.png" keeps its "..", and a start
    // directory ending in a slash gets no second one.
    const struct {
        const char* dir;
        const char* path;
        const char* expected;
    } cases[] = {
        { "/home/u", "t.png", "/home/u/t.png" }, { "/home/u", "out/t.png", "/home/u/out/t.png" },
        { "/home/u", "../t.png", "/home/u/../t.png" }, { "/", "t.png", "/t.png" },
        { "/home/u/", "t.png", "/home/u/t.png" },
        { "/home/u", "/tmp/t.png", "/tmp/t.png" }, // already absolute
        { "/home/u", "", "" }, // no file named
        { "", "t.png", "t.png" }, // the start directory unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(absolute_from(c.dir, c.path), c.expected) << c.dir << " + " << c.path;
}

TEST(AbsolutePath, IsSeenFromTheWorkingDirectory)
{
    testing_support::TempDir dir;
    // Entered before any expectation, because both sides of each comparison depend on the
    // directory current at that moment.
    dir.enter();
    EXPECT_EQ(current_directory(), fs::current_path().string());
    EXPECT_EQ(absolute_path("t.csv"), fs::current_path().string() + "/t.csv");
    EXPECT_EQ(fs::path(absolute_path("t.csv")), fs::absolute("t.csv"));
}

} // namespace
