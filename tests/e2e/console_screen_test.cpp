// The console's text seen in the picture: an error report at start-up shows
// on a text screen of 80 x 25 cells, light grey on black, and the scripted
// display writes it when the program ends there.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/e2e/screen_reading.h"

namespace {

// Reads a text row of a picture by matching each 8 x 14 cell against the
// glyphs of the lab's font file; '?' for a cell that matches none.
class CellReader {
public:
    CellReader()
        : m_font(testing_support::read_file(ODELAB_SOURCE_DIR "/data/bin/8x14lab.fnt"))
    { }

    std::string row(const IndexedImage& image, int row) const
    {
        std::string text;
        for (int column = 0; column < 80; ++column)
            text += cell(image, column, row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

private:
    char cell(const IndexedImage& image, int column, int row) const
    {
        for (int code = 0x20; code < 0x7F; ++code) {
            bool same = true;
            for (int r = 0; r < 14 && same; ++r) {
                const auto bits = static_cast<uint8_t>(m_font[2 + code * 14 + r]);
                for (int b = 0; b < 8 && same; ++b) {
                    const int want = (bits & (0x80 >> b)) ? 7 : 0;
                    same = image.at(column * 8 + b, row * 14 + r) == want;
                }
            }
            if (same)
                return static_cast<char>(code);
        }
        return '?';
    }

    std::string m_font;
};

bool only_text_colours(const IndexedImage& image)
{
    for (uint8_t p : image.pixels)
        if (p != 0 && p != 7)
            return false;
    return true;
}

TEST(ConsoleScreen, AStartUpErrorLeavesItsReportOnTheTextScreen)
{
    const CellReader reader;
    struct Case {
        const char* name;
        const char* bgi_way; // null: no such file
        const char* keys;
        const char* report;
    };
    const Case cases[] = {
        { "waiting for the report's key", nullptr, "", "Error number: 4" },
        { "after the report's key", nullptr, "Enter F10", "Error number: 4" },
        { "an unknown display type", "0 bgi\n", "Enter", "Error number: 9" },
        { "the monochrome display, no report", "3 bgi\n", "", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::DataDir data;
        if (c.bgi_way)
            data.write("bgi_way.dat", c.bgi_way);
        else
            std::filesystem::remove(data.file("bgi_way.dat"));
        const auto r = testing_support::run_odelab(c.keys, data.path());
        ASSERT_TRUE(r.has_image);
        if (!c.report) {
            // No report: the graphics screen, not the text screen.
            EXPECT_EQ(r.run.out, "");
            EXPECT_FALSE(only_text_colours(r.image));
            continue;
        }
        EXPECT_EQ(r.run.out, std::string(c.report) + "\n");
        ASSERT_EQ(r.image.width, 640);
        ASSERT_EQ(r.image.height, 350);
        EXPECT_TRUE(only_text_colours(r.image));
        ASSERT_GE(r.image.palette.size(), 8u);
        EXPECT_EQ(r.image.palette[7].r, 0xAA);
        EXPECT_EQ(reader.row(r.image, 0), c.report);
        for (int row = 1; row < 25; ++row)
            EXPECT_EQ(reader.row(r.image, row), "") << "row " << row;
    }
}

TEST(ConsoleScreen, AReportTheProgramGoesOnFromGivesWayToTheGraphics)
{
    e2e::DataDir data;
    std::filesystem::remove(data.file("data_eq.dat"));
    // The missing catalogue is reported; the report's key leads on to the
    // title page, which is what the picture shows.
    const auto at_report = testing_support::run_odelab("", data.path());
    const auto after = testing_support::run_odelab("Enter", data.path());
    ASSERT_TRUE(at_report.has_image && after.has_image);
    EXPECT_EQ(at_report.run.out, "Error number: 100\n");
    EXPECT_TRUE(only_text_colours(at_report.image));
    EXPECT_EQ(CellReader().row(at_report.image, 0), "Error number: 100");
    EXPECT_FALSE(only_text_colours(after.image));
}

} // namespace
