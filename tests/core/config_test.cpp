/*
 * Runs configure() on small bgi_way.dat and kadr.dat files written to a temporary directory, and
 * checks the returned code, the printed error line and the globals it sets. The first file selects
 * the display and names the driver directory; the second gives the 45 colours and matters on the
 * colour display only. Results land in globals, so tests that go through several cases call
 * config_reset() before each run.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/reset.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "tests/support/script_keys.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

// The 45 colour globals in the order of "kadr.dat".
int* const kScheme[45] = {
    &tcf, &tcr1, &tcr2, &tct1, &tct2, //
    &k1cf, &k1cr, &k1cr1, &k1chf, &k1ch, //
    &k2cf, &k2cr, &k2cr1, &k2chf, &k2ch, //
    &k3cf, &k3cr, &k3cr1, &k3chf, &k3ch, //
    &k4cf, &k4cr, &k4cr1, &k4chf, &k4ch, //
    &k5cf, &k5cr, &k5cr1, &k5chf, &k5ch, //
    &k6cf, &k6cr, &k6cr1, &k6chf, &k6ch, //
    &k7cf, &k7cr, &k7cr1, &k7chf, &k7ch, //
    &ExCol, &ElCol, &ShtCol, &ElrCol, &RkCol, //
};

// "1 2 3 ... n" in lines of five.
std::string numbers(int n)
{
    // Every fifth number ends its line, so numbers(45) gives nine full lines.
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::to_string(i) + (i % 5 ? " " : "\n");
    return s;
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core_reset();
        set_backend(std::make_unique<testing_support::EnterBackend>());
        // configure() takes no path, so the test has to stand in the directory that holds its
        // files.
        dir.enter();
    }
    void TearDown() override
    {
        set_backend(nullptr);
        core_reset();
    }

    // Runs configure() and returns what it printed.
    std::string run(int& result)
    {
        testing::internal::CaptureStdout();
        result = configure();
        return testing::internal::GetCapturedStdout();
    }

    TempDir dir;
};

TEST_F(ConfigTest, DisplayTypes)
{
    struct Case {
        const char* bgi_way;
        int result;
        int kcr, dx, dy;
        int width, height; // 0: graphics not started
        const char* picture;
    };
    // Only a leading 1, 2 or 3 selects a display. Anything else, an empty file included, gives
    // error 9 with graphics off and the picture name still "el.get".
    const Case cases[] = {
        { "1 bgi\n", 0, 1, 0, 1, 640, 350, "el.get" },
        { "2 bgi\n", 0, 0, 0, 1, 640, 350, "elg.get" },
        { "3 bgi\n", 0, 0, 40, 0, 720, 348, "elg.get" },
        { "0 bgi\n", 9, 0, 0, 0, 0, 0, "el.get" },
        { "4 bgi\n", 9, 0, 0, 0, 0, 0, "el.get" },
        { "-1 bgi\n", 9, 0, 0, 0, 0, 0, "el.get" },
        { "bgi 1\n", 9, 0, 0, 0, 0, 0, "el.get" },
        { "", 9, 0, 0, 0, 0, 0, "el.get" },
    };
    // Present for all rows, so that type 1 cannot fail for want of a scheme.
    dir.write("kadr.dat", numbers(45));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bgi_way);
        // Without this the screen started by one row would still be active in a later row that
        // expects no graphics.
        graphics_reset();
        config_reset();
        dir.write("bgi_way.dat", c.bgi_way);
        // No case expects -1, so a result that was not assigned shows up.
        int result = -1;
        const std::string out = run(result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(out, c.result ? "Error number: " + std::to_string(c.result) + "\n" : "");
        EXPECT_EQ(kcr, c.kcr);
        EXPECT_EQ(Dx, c.dx);
        EXPECT_EQ(Dy, c.dy);
        EXPECT_EQ(graph_active(), c.width != 0);
        if (c.width) {
            // getmaxx() is the last column, 639 on a screen 640 wide, hence the + 1.
            EXPECT_EQ(getmaxx() + 1, c.width);
            EXPECT_EQ(getmaxy() + 1, c.height);
            EXPECT_EQ(graph_monochrome(), c.kcr == 0);
        }
        EXPECT_STREQ(NamePic[0], c.picture);
    }
}

TEST_F(ConfigTest, PictureNamesFollowTheDisplay)
{
    const char* const colour[4] = { "el.get", "sh.get", "er.get", "rk.get" };
    const char* const mono[4] = { "elg.get", "shg.get", "erg.get", "rkg.get" };
    dir.write("kadr.dat", numbers(45));
    for (int type : { 1, 3 }) {
        config_reset();
        dir.write("bgi_way.dat", std::to_string(type) + " bgi\n");
        int result = -1;
        run(result);
        ASSERT_EQ(result, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(NamePic[i], type == 1 ? colour[i] : mono[i]);
    }
}

// The display file is needed first: without it error 4 comes before graphics start. With it in
// place the missing scheme gives error 10.
TEST_F(ConfigTest, MissingFiles)
{
    int result = -1;
    EXPECT_EQ(run(result), "Error number: 4\n");
    EXPECT_EQ(result, 4);
    EXPECT_FALSE(graph_active());

    // The colour display needs its scheme; graphics stay on after the report.
    dir.write("bgi_way.dat", "1 bgi\n");
    EXPECT_EQ(run(result), "Error number: 10\n");
    EXPECT_EQ(result, 10);
    EXPECT_TRUE(graph_active());
}

TEST_F(ConfigTest, ColourSchemeIsReadInFileOrder)
{
    dir.write("bgi_way.dat", "1 bgi\n");
    // Line structure does not matter; CRs are dropped.
    dir.write("kadr.dat", "1 2 3\r\n4 5 6 7\t8 9 10\n" + numbers(45).substr(21));
    int result = -1;
    run(result);
    ASSERT_EQ(result, 0);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(*kScheme[i], i + 1) << "value " << i + 1;
}

TEST_F(ConfigTest, ShortOrBrokenSchemeLeavesZeros)
{
    struct Case {
        const char* kadr;
        int read; // values set from the file
    };
    // A short or broken scheme is no error: configure() still returns 0. In the last row 12 is
    // taken from "12.5" and reading stops at the point, so 13 is not reached.
    const Case cases[] = {
        { "", 0 },
        { "1 2 3 4 5\n6 7", 7 },
        { "1 2 3 x 5 6 7 8", 3 }, // the reader stops at what is not a number
        { "1 2 3 4 5 6 7 8 9 10 11 12.5 13", 12 },
    };
    dir.write("bgi_way.dat", "1 bgi\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kadr);
        config_reset();
        // Filled after config_reset(), so a 0 found later was put there by configure() and is not
        // left over from the reset.
        for (int* v : kScheme)
            *v = 99;
        dir.write("kadr.dat", c.kadr);
        int result = -1;
        run(result);
        ASSERT_EQ(result, 0);
        for (int i = 0; i < 45; ++i)
            EXPECT_EQ(*kScheme[i], i < c.read ? i + 1 : 0) << "value " << i + 1;
    }
}

TEST_F(ConfigTest, MonochromeNeverReadsTheScheme)
{
    // Listed in the order of kScheme. They differ from the file's 1 to 45 from the first value on,
    // so a scheme read by mistake is noticed.
    const int expected[45] = {
        0, 1, 1, 1, 1, //
        0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, //
        0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, //
        4, 0, 1, 0, 0, //
    };
    for (const char* type : { "2 bgi\n", "3 bgi\n" }) {
        SCOPED_TRACE(type);
        dir.write("bgi_way.dat", type);
        for (bool with_kadr : { false, true }) {
            config_reset();
            if (with_kadr)
                dir.write("kadr.dat", numbers(45));
            int result = -1;
            EXPECT_EQ(run(result), "");
            EXPECT_EQ(result, 0);
            for (int i = 0; i < 45; ++i)
                EXPECT_EQ(*kScheme[i], expected[i]) << "value " << i + 1;
        }
        // Removes the file left by the second pass, so that the next type again starts without
        // one.
        std::remove(dir.file("kadr.dat").c_str());
    }
}

TEST_F(ConfigTest, DriverDirectoryIsCutTo19Characters)
{
    struct Case {
        std::string bgi_way;
        std::string directory;
    };
    // Nineteen characters fit whole, 300 are cut, and words after the directory are ignored. A
    // missing directory gives an empty string and is no error.
    const Case cases[] = {
        { "1 c:\\tc\\bgi\n", "c:\\tc\\bgi" },
        { "1 " + std::string(19, 'd') + "\n", std::string(19, 'd') },
        { "1 " + std::string(300, 'e') + " more words\n", std::string(19, 'e') },
        { "1\n", "" },
        { "1", "" },
    };
    dir.write("kadr.dat", numbers(45));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bgi_way);
        config_reset();
        dir.write("bgi_way.dat", c.bgi_way);
        int result = -1;
        EXPECT_EQ(run(result), "");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver_directory(), c.directory);
        EXPECT_EQ(kcr, 1);
    }
}

} // namespace
