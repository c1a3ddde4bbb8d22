// The configuration phase's error exits, seen from outside: the program run
// in the scripted display from a directory of broken configuration files.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

const char* const kCatalogue = ODELAB_DATA_DIR "/data_eq.dat";
const char* const kScheme = ODELAB_DATA_DIR "/kadr.dat";

struct Files {
    const char* bgi_way; // null: no such file
    bool kadr;
    bool catalogue;
};

// Runs the program in a copy of the shipped data whose configuration files
// are replaced by the given ones.
testing_support::ScreenRun run_with(const Files& f, const std::string& keys)
{
    TempDir dir;
    testing_support::copy_dir(ODELAB_DATA_DIR, dir.path());
    for (const char* name : { "bgi_way.dat", "kadr.dat", "data_eq.dat" })
        std::filesystem::remove(dir.file(name));
    if (f.bgi_way)
        dir.write("bgi_way.dat", f.bgi_way);
    if (f.kadr)
        std::filesystem::copy_file(kScheme, dir.file("kadr.dat"));
    if (f.catalogue)
        std::filesystem::copy_file(kCatalogue, dir.file("data_eq.dat"));
    return testing_support::run_odelab(keys, dir.path());
}

TEST(ErrorExits, ReportTheNumberAndEndWithStatusZero)
{
    struct Case {
        const char* name;
        Files files;
        const char* output;
    };
    const Case cases[] = {
        { "no bgi_way.dat", { nullptr, true, true }, "Error number: 4\n" },
        { "display type 0", { "0 bgi\n", true, true }, "Error number: 9\n" },
        { "display type 4", { "4 bgi\n", true, true }, "Error number: 9\n" },
        { "no display type", { "bgi\n", true, true }, "Error number: 9\n" },
        { "colour display without kadr.dat", { "1 bgi\n", false, true }, "Error number: 10\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report waits for a key; the rest of the script is never read.
        const auto r = run_with(c.files, "Enter F10");
        EXPECT_EQ(r.run.out, c.output);
        EXPECT_EQ(r.run.status, 0);
        EXPECT_TRUE(r.has_image);
    }
}

TEST(ErrorExits, StartsWhereNothingIsWrong)
{
    struct Case {
        const char* name;
        Files files;
        const char* keys;
        const char* output;
        int width;
    };
    const std::string long_dir = "1 " + std::string(200, 'd') + "\n";
    const Case cases[] = {
        // Past the title page, F10 on the main menu ends the program.
        { "colour display", { "1 bgi\n", true, true }, "Enter F10", "", 640 },
        { "monochrome without kadr.dat", { "3 bgi\n", false, true }, "Enter F10", "", 720 },
        { "driver directory of 200 characters", { long_dir.c_str(), true, true }, "Enter F10", "",
            640 },
        // A missing catalogue is reported; the report takes a key and the
        // program goes on to the title page.
        { "no data_eq.dat", { "1 bgi\n", true, false }, "Enter Enter F10", "Error number: 100\n",
            640 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = run_with(c.files, c.keys);
        EXPECT_EQ(r.run.out, c.output);
        EXPECT_EQ(r.run.status, 0);
        ASSERT_TRUE(r.has_image);
        EXPECT_EQ(r.image.width, c.width);
    }
}

} // namespace
