// The start-up error exits, seen from outside: the program run in the
// scripted display from a copy of the data with broken or missing files.
// Each exit prints its number on standard output, names the file on one
// line of standard error and ends with status 1; the picture is still
// written.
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

// Runs the program in `dir`, a copy of the shipped data whose configuration
// files are replaced by the given ones.
testing_support::ScreenRun run_with(const TempDir& dir, const Files& f, const std::string& keys)
{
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

// The line on standard error: `what` around the file and the directory the
// program looked in.
std::string cause(const TempDir& dir, const std::string& before, const std::string& file,
    const std::string& after = "")
{
    return "odelab: " + before + file + " in " + std::filesystem::canonical(dir.path()).string()
        + after + " (start with --data DIR)\n";
}

TEST(ErrorExits, ConfigurationErrorsEndWithStatusOneAndTheirCause)
{
    struct Case {
        const char* name;
        Files files;
        const char* output;
        const char* before;
        const char* file;
        const char* after;
    };
    const char* const no_type = " names no display type 1, 2 or 3";
    const Case cases[] = {
        { "no bgi_way.dat", { nullptr, true, true }, "Error number: 4\n", "cannot open ",
            "bgi_way.dat", "" },
        { "display type 0", { "0 bgi\n", true, true }, "Error number: 9\n", "", "bgi_way.dat",
            no_type },
        { "display type 4", { "4 bgi\n", true, true }, "Error number: 9\n", "", "bgi_way.dat",
            no_type },
        { "no display type", { "bgi\n", true, true }, "Error number: 9\n", "", "bgi_way.dat",
            no_type },
        { "colour display without kadr.dat", { "1 bgi\n", false, true }, "Error number: 10\n",
            "cannot open ", "kadr.dat", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The report waits for a key; the rest of the script is never read.
        const auto r = run_with(dir, c.files, "Enter F10");
        EXPECT_EQ(r.run.out, c.output);
        EXPECT_EQ(r.run.err, cause(dir, c.before, c.file, c.after));
        EXPECT_EQ(r.run.status, 1);
        EXPECT_TRUE(r.has_image);
    }
}

// The resources loaded in graphics mode: fonts (text-form report) and the
// menus, captions, page texts (graphic box). Missing, or cut short.
TEST(ErrorExits, ResourceErrorsEndWithStatusOneAndTheirCause)
{
    struct Case {
        const char* file;
        const char* bytes; // null: the file is removed
        const char* output;
        const char* before;
    };
    const Case cases[] = {
        { "8x8.fnt", nullptr, "Error number: 30\n", "cannot open " },
        { "8x14lab.fnt", nullptr, "Error number: 30\n", "cannot open " },
        { "8x14lab.fnt", "\x0e", "Error number: 33\n", "malformed " },
        { "menu.dat", nullptr, "", "cannot open " },
        { "menu_g.dat", nullptr, "", "cannot open " },
        { "equ_priv.dat", nullptr, "", "cannot open " },
        { "equ_priv.dat", "%1 1\nx\n", "", "malformed " },
        { "pgtext.dat", nullptr, "", "cannot open " },
        { "pgtext.dat", "%99 1\nx\n@", "", "malformed " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.bytes ? " broken" : " missing"));
        TempDir dir;
        testing_support::copy_dir(ODELAB_DATA_DIR, dir.path());
        if (c.bytes)
            dir.write(c.file, c.bytes);
        else
            std::filesystem::remove(dir.file(c.file));
        // The graphic box waits for two key codes: one extended key.
        const auto r = testing_support::run_odelab("F10 Enter F10", dir.path());
        EXPECT_EQ(r.run.out, c.output);
        EXPECT_EQ(r.run.err, cause(dir, c.before, c.file));
        EXPECT_EQ(r.run.status, 1);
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
        bool catalogue_missing;
        int width;
    };
    const std::string long_dir = "1 " + std::string(200, 'd') + "\n";
    const Case cases[] = {
        // Past the title page, F10 on the main menu ends the program, and so
        // does "D", the letter whose code is F10's scan code.
        { "colour display", { "1 bgi\n", true, true }, "Enter F10", "", false, 640 },
        { "colour display, D", { "1 bgi\n", true, true }, "Enter D", "", false, 640 },
        { "monochrome without kadr.dat", { "3 bgi\n", false, true }, "Enter F10", "", false, 720 },
        { "driver directory of 200 characters", { long_dir.c_str(), true, true }, "Enter F10", "",
            false, 640 },
        // A missing catalogue is reported; the report takes a key and the
        // program goes on to the title page.
        { "no data_eq.dat", { "1 bgi\n", true, false }, "Enter Enter F10", "Error number: 100\n",
            true, 640 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto r = run_with(dir, c.files, c.keys);
        EXPECT_EQ(r.run.out, c.output);
        EXPECT_EQ(r.run.err, c.catalogue_missing ? cause(dir, "cannot open ", "data_eq.dat") : "");
        EXPECT_EQ(r.run.status, 0);
        ASSERT_TRUE(r.has_image);
        EXPECT_EQ(r.image.width, c.width);
    }
}

} // namespace
