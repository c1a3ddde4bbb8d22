// The whole program from start to the main menu and back out: the title
// page, the key that leaves it, the main loop's dispatch and the end on F10.
#include <gtest/gtest.h>
#include <string>

#include "app/title_text.h"
#include "tests/e2e/screen_reading.h"

namespace {

using namespace e2e;

// The title page's rows, fonts and spacings (the texts and their x
// positions are the page's configured data).
struct TitleRow {
    int y;
    int font;
    bool highlighted;
    int spacing;
};
constexpr TitleRow kTitleRows[kTitleLines] = {
    { 50, 1, false, 2 },
    { 70, 1, false, 2 },
    { 90, 0, false, 2 },
    { 110, 0, false, 2 },
    { 140, 1, false, 30 },
    { 160, 1, false, 2 },
    { 180, 1, false, 2 },
    { 210, 1, false, 2 },
    { 210, 1, true, 5 },
    { 240, 1, false, 2 },
    { 260, 1, true, 7 },
    { 280, 1, true, 7 },
    { 310, 1, false, 2 },
};

TEST(TitlePage, FramesAndLinesInTheirColoursOnBothDisplays)
{
    struct Scheme {
        const char* name;
        const DataDir* data;
        int background, thin, thick, text, highlight;
    };
    // The title line of "kadr.dat" (1 15 14 15 14); fixed values in monochrome.
    const Scheme schemes[] = {
        { "colour", &shipped(), 1, 15, 14, 15, 14 },
        { "monochrome", &shipped_monochrome(), 0, 1, 1, 1, 1 },
    };
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(s.name);
        // The title waits for its key: no key, and the picture is the page.
        const IndexedImage img = screen("", *s.data);
        const Layout l = layout_of(img);

        // The background covers the whole page, status line rows included.
        EXPECT_EQ(at(img, 2, 2), s.background);
        EXPECT_EQ(at(img, 2, 345 - l.dy), s.background);
        EXPECT_EQ(at(img, 630, 200), s.background);

        // Thin frame (15, 10)-(625, 338), one pixel.
        EXPECT_EQ(at(img, 15, 200), s.thin);
        EXPECT_EQ(at(img, 625, 200), s.thin);
        EXPECT_EQ(at(img, 300, 10), s.thin);
        EXPECT_EQ(at(img, 300, 338), s.thin);
        EXPECT_EQ(at(img, 16, 200), s.background);
        // Thick frame (30, 18)-(610, 330), three pixels about its line.
        for (int x : { 29, 30, 31, 609, 610, 611 })
            EXPECT_EQ(at(img, x, 200), s.thick) << "x " << x;
        EXPECT_EQ(at(img, 28, 200), s.background);
        EXPECT_EQ(at(img, 32, 200), s.background);
        EXPECT_EQ(at(img, 300, 17), s.thick);
        EXPECT_EQ(at(img, 300, 331), s.thick);

        int x[kTitleLines];
        title_positions(x);
        for (int i = 0; i < kTitleLines; ++i) {
            const TitleRow& r = kTitleRows[i];
            int ink = -1;
            const Font& font = r.font == 0 ? Font::small() : Font::large();
            EXPECT_TRUE(
                text_at(img, x[i] + l.dx, r.y + l.dy, r.spacing, text(title_lines[i]), &ink, font))
                << "line " << i + 1;
            EXPECT_EQ(ink, r.highlighted ? s.highlight : s.text) << "line " << i + 1;
        }
    }
}

TEST(TitlePage, ItsKeyIsTakenAndAnExtendedKeysSecondCodeReachesTheMainMenu)
{
    struct Case {
        const char* keys;
        int marked; // main menu item highlighted afterwards
    };
    const Case cases[] = {
        { "Enter", 1 }, // taken by the title: nothing chosen
        { "x", 1 },
        { "Down", 2 }, // 0 leaves the title, 80 moves the marker
        { "Up", 3 }, // 72 wraps to the last item
        { "Down Down", 3 },
        // F10 ends the program at once: the Enter after it is never read.
        { "F10 Enter", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const IndexedImage img = screen(c.keys);
        EXPECT_EQ(screen_of(img), Screen::MainMenu);
        EXPECT_EQ(help_line(img), 1);
        EXPECT_EQ(marked_item(img, kMainMenu), c.marked);
    }
}

TEST(MainMenu, F10EndsTheProgramEscAndUnlistedKeysDoNothing)
{
    struct Case {
        const char* keys;
        Screen shown;
        int marked;
    };
    const Case cases[] = {
        // Ended at F10: the keys after it are never read.
        { "Enter F10 Enter", Screen::MainMenu, 1 },
        { "Enter Down F10 Up Enter", Screen::MainMenu, 2 },
        // "D" is code 68, the scan code of F10.
        { "Enter D Enter", Screen::MainMenu, 1 },
        // Esc, F1 and other letters are not on help line 1: swallowed.
        { "Enter Esc", Screen::MainMenu, 1 },
        { "Enter Esc F1 a Down", Screen::MainMenu, 2 },
        { "Enter Esc Enter", Screen::Methods, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const IndexedImage img = screen(c.keys);
        EXPECT_EQ(screen_of(img), c.shown);
        if (c.shown == Screen::MainMenu) {
            EXPECT_EQ(marked_item(img, kMainMenu), c.marked);
        }
    }
}

TEST(MainMenu, DispatchesItsThreeItems)
{
    struct Case {
        const char* keys;
        Screen shown;
        int help;
    };
    const Case cases[] = {
        { "Enter Enter", Screen::Methods, 2 },
        { "Enter Down Enter", Screen::Problems, 3 },
        { "Enter Down Down Enter", Screen::EquationChoice, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const IndexedImage img = screen(c.keys);
        EXPECT_EQ(screen_of(img), c.shown);
        EXPECT_EQ(help_line(img), c.help);
    }
}

// The shipped menu file with a fourth item in menu 1.
std::string menu_with_four_main_items(const std::string& menu)
{
    std::string m = menu;
    const size_t count = m.find("\n3 0\n"); // menu 1: item count and outline flag
    const size_t next = m.find("\n*", count); // the mark of menu 2
    if (count == std::string::npos || next == std::string::npos)
        return "";
    m.insert(next + 1, "120 290 8\n4. Test\n");
    m.replace(count, 5, "\n4 0\n");
    return m;
}

TEST(MainMenu, AResultOfFourClearsTheScreenReportsErrorOneAndComesBack)
{
    DataDir data;
    const std::string menu = menu_with_four_main_items(data.read("menu.dat"));
    ASSERT_FALSE(menu.empty());
    data.write("menu.dat", menu);
    const std::string choose_four = "Enter Up Enter";

    // The report: a cleared screen with the box "Error: 1" in its middle,
    // waiting for two key codes.
    for (const char* keys : { "", " x" }) {
        SCOPED_TRACE(keys);
        const IndexedImage img = screen(choose_four + keys, data);
        EXPECT_EQ(screen_of(img), Screen::Cleared);
        int lit = 0, outside = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.at(x, y) != 0) {
                    ++lit;
                    outside += x < 290 || x > 460 || y < 150 || y > 180;
                }
        EXPECT_GT(lit, 20);
        EXPECT_EQ(outside, 0);
    }
    // Two codes (one ordinary key and another, or one extended key): the
    // main menu again, its marker still on item 4.
    for (const char* keys : { " x y", " Down" }) {
        SCOPED_TRACE(keys);
        const IndexedImage img = screen(choose_four + keys, data);
        EXPECT_EQ(screen_of(img), Screen::MainMenu);
        EXPECT_EQ(help_line(img), 1);
        EXPECT_EQ(marked_item(img, kMainMenu), 0);
        // Up from item 4 reaches item 3.
        EXPECT_EQ(marked_item(screen(choose_four + keys + " Up", data), kMainMenu), 3);
    }
}

TEST(StartUp, WithoutTab1TheMainMenuShowsNoPicture)
{
    DataDir data;
    data.remove("tab1.get");
    const IndexedImage without = screen("Enter", data);
    const IndexedImage with = screen("Enter");
    EXPECT_EQ(screen_of(without), Screen::MainMenu);
    EXPECT_EQ(help_line(without), 1);
    // Inside window 1's inner outline (screen (35, 187)-(605, 315)): only its fill
    // colour 7; with the picture, more than that.
    const auto empty = region(without, 36, 188, 604, 314);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint8_t c) { return c == 7; }));
    const auto shown = region(with, 36, 188, 604, 314);
    EXPECT_FALSE(std::all_of(shown.begin(), shown.end(), [](uint8_t c) { return c == 7; }));
    // The rest of the program goes on as usual.
    EXPECT_EQ(screen_of(screen("Enter Enter", data)), Screen::Methods);
}

} // namespace
