// A lab of one typed equation (--rhs) on the scripted display: a catalogue
// equation restated in its grouping, with the catalogue's ranges, start
// point, step and tolerance, gives the catalogue's field and trajectories
// pixel for pixel; the equation choice lists the lab's equation; the region
// where a typed right-hand side is undefined is shaded pixel by pixel; a bad
// formula ends the program with status 1 and its message.
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/screen_reading.h"
#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::Rect;
using testing_support::run_odelab;
using testing_support::shell_quote;

std::string down(int n)
{
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += "Down ";
    return keys;
}

// The field, then Euler, Heun, the controlled method and Runge-Kutta, each
// run to its end message (the Esc held back from the poll until then), or
// for a system paused by a held-back Esc and ended by a second.
std::string field_and_runs(bool system)
{
    const std::string stop = system ? "poll:300000 Esc Esc" : "poll:100000000 Esc";
    std::string keys = "Down Enter " + down(4) + "Enter Enter " + stop;
    for (int m = 2; m <= 4; ++m)
        keys += " Down Enter Enter " + stop;
    return keys;
}

TEST(LabScreen, RestatedCatalogueEquationsGiveItsPixels)
{
    struct Case {
        int equation;
        const char* rhs;
        const char* lab; // the catalogue's ranges, start point, step and tolerance
    };
    const Case cases[] = {
        { 4, "y' = (y*y - 1)*0.5",
            "--x -4,4 --y -2,2 --start -1.62566841,0.933333337 --step 0.2 --tol 0.02" },
        { 10, "x' = y - 0.1*x; y' = -x - 0.1*y",
            "--x -0.9,0.9 --y -0.6,0.6 --start 0.298395723,0.297142863 --step 0.25 --tol 0.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rhs);
        const bool system = c.equation >= 9;
        const auto want = run_odelab(
            "x Down Down Enter " + down(c.equation - 1) + "Enter " + field_and_runs(system),
            ODELAB_DATA_DIR);
        const auto got = run_odelab("x Down Down Enter Enter " + field_and_runs(system),
            ODELAB_DATA_DIR, "--rhs " + shell_quote(c.rhs) + " " + c.lab);
        ASSERT_TRUE(want.has_image && got.has_image);
        EXPECT_EQ(got.run.status, 0);
        // Everything but the caption window, which shows the typed formula.
        EXPECT_TRUE(testing_support::same_picture(got.image, want.image, Rect { 0, 0, 439, 349 }));
        EXPECT_TRUE(
            testing_support::same_picture(got.image, want.image, Rect { 440, 0, 639, 250 }));
    }
}

TEST(LabScreen, ChoiceListsTheLabAndTheRegionIsShaded)
{
    // y' = sqrt(y) - x on [-1, 3] x [-1, 3]: undefined below y = 0, a
    // quarter of the plot area from the bottom.
    const std::string lab = "--rhs \"y' = sqrt(y) - x\" --x -1,3 --y -1,3";
    const auto choice = run_odelab("x Down Down Enter", ODELAB_DATA_DIR, lab);
    const auto screen = run_odelab("x Down Down Enter Enter", ODELAB_DATA_DIR, lab);
    ASSERT_TRUE(choice.has_image && screen.has_image);
    // The catalogue's first item and the lab's differ; the lab has no second.
    const auto catalogue = run_odelab("x Down Down Enter", ODELAB_DATA_DIR);
    ASSERT_TRUE(catalogue.has_image);
    EXPECT_FALSE(
        testing_support::same_picture(choice.image, catalogue.image, Rect { 70, 56, 570, 75 }));
    EXPECT_FALSE(
        testing_support::same_picture(choice.image, catalogue.image, Rect { 70, 78, 570, 97 }));
    // The plot area: above y = 0 unshaded, below it a boundary row in colour
    // 1, under that the hatch, its lines in colour 7 between others.
    const IndexedImage& im = screen.image;
    int boundary = -1;
    for (int y = 140; y < 195 && boundary < 0; ++y)
        if (im.at(100, y) == 1 && im.at(200, y) == 1 && im.at(300, y) == 1)
            boundary = y;
    ASSERT_GT(boundary, 0) << "no boundary row in colour 1";
    // Above the boundary no pixel of the region's colour across the row.
    for (int x = 20; x < 390; x += 7)
        EXPECT_NE(im.at(x, boundary - 3), 1) << x;
    // Below it the hatch: both the fill colour and the background occur.
    int fill = 0, other = 0;
    for (int x = 20; x < 390; ++x)
        (im.at(x, boundary + 5) == 7 ? fill : other) += 1;
    EXPECT_GT(fill, 20);
    EXPECT_GT(other, 20);
}

TEST(LabScreen, RangesAwayFromTheOriginShowTheirCentreInTheMiddle)
{
    // The start at the centre of the ranges, the cursor on it: the same
    // place in the phase window whether the ranges are about the origin or
    // far from it; and not the place of a start off the centre.
    const std::string keys = "x Down Down Enter Enter";
    const auto origin = run_odelab(keys, ODELAB_DATA_DIR, "--rhs \"y' = 1\" --x -2,2 --y -1,1");
    const auto away = run_odelab(keys, ODELAB_DATA_DIR, "--rhs \"y' = 1\" --x 8,12 --y 4,6");
    const auto off
        = run_odelab(keys, ODELAB_DATA_DIR, "--rhs \"y' = 1\" --x 8,12 --y 4,6 --start 9,5.5");
    ASSERT_TRUE(origin.has_image && away.has_image && off.has_image);
    const Rect plot { 20, 40, 390, 190 };
    EXPECT_TRUE(testing_support::same_picture(away.image, origin.image, plot));
    EXPECT_FALSE(testing_support::same_picture(off.image, origin.image, plot));
}

// The textbook problem as written: y' = y, y(0) = 1 on [0, 1]. A lab's
// start on the edge of its ranges runs; and the cursor reaches the edges:
// moved left from inside until it can go no further, it stops on x = 0,
// and the runs from there are the runs from the start given on the edge.
// Moved up past the top it stops on y = 3 alike.
TEST(LabScreen, CursorReachesTheEdgesOfTheRanges)
{
    const std::string entry = "x Down Down Enter Enter Down Down Enter ";
    std::string left, up;
    for (int i = 0; i < 30; ++i)
        left += "Ctrl+Left ";
    for (int i = 0; i < 150; ++i)
        up += "Up ";
    struct Case {
        const char* given; // the start on the edge
        const char* inside; // a start inside, moved there
        std::string keys;
    };
    const Case cases[] = {
        { "0,1", "0.5,1", left },
        { "0.5,3", "0.5,1", up },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const std::string lab = "--rhs \"y' = y\" --x 0,1 --y 0,3 --step 0.1 --start ";
        const auto given
            = run_odelab(entry + "Enter " + field_and_runs(false), ODELAB_DATA_DIR, lab + c.given);
        const auto moved = run_odelab(
            entry + c.keys + "Enter " + field_and_runs(false), ODELAB_DATA_DIR, lab + c.inside);
        const auto still
            = run_odelab(entry + "Enter " + field_and_runs(false), ODELAB_DATA_DIR, lab + c.inside);
        ASSERT_TRUE(given.has_image && moved.has_image && still.has_image);
        EXPECT_EQ(given.run.status, 0) << given.run.err;
        const Rect phase { 0, 0, 439, 349 };
        EXPECT_TRUE(testing_support::same_picture(moved.image, given.image, phase));
        EXPECT_FALSE(testing_support::same_picture(still.image, given.image, phase));
    }
}

TEST(LabScreen, BadFormulaEndsWithItsMessage)
{
    const auto r = run_odelab("x", ODELAB_DATA_DIR, "--lang en --rhs \"y' = sqrt(y\"");
    EXPECT_EQ(r.run.status, 1);
    EXPECT_NE(r.run.err.find("--rhs: column 12: expected \")\" to close sqrt("), std::string::npos)
        << r.run.err << r.run.out;
    // On the text screen too, its first line, until a key.
    ASSERT_TRUE(r.has_image);
    int lit = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 640; ++x)
            lit += r.image.at(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 200);
    const auto range = run_odelab("x", ODELAB_DATA_DIR, "--lang en --rhs \"y' = y\" --x 2,1");
    EXPECT_EQ(range.run.status, 1);
    EXPECT_NE(range.run.err.find("--x: the range [2, 1] needs min < max"), std::string::npos)
        << range.run.err;
    testing_support::TempDir dir;
    dir.write("bad.toml", "[[equation]]\nname = \"e\"\nrhs = \"y' = 1\"\nx = [1]\n");
    const auto file
        = run_odelab("x", ODELAB_DATA_DIR, "--lang en --lab " + shell_quote(dir.file("bad.toml")));
    EXPECT_EQ(file.run.status, 1);
    EXPECT_NE(file.run.err.find("bad.toml:4:5: x: expected two numbers [A, B]"), std::string::npos)
        << file.run.err;
}

// The text screen's glyphs, as the console draws them.
const unsigned char console_font[256][14] = {
#include "platform/console_font8x14.inc"
};

// The first column of the text screen's top row whose cell is not the
// glyph of that character of `cp866` (ink in any one colour on black), or
// -1 when the row shows the whole text.
int first_wrong_cell(const IndexedImage& im, const std::string& cp866)
{
    for (size_t column = 0; column < cp866.size(); ++column) {
        const unsigned char* glyph = console_font[static_cast<unsigned char>(cp866[column])];
        for (int r = 0; r < 14; ++r)
            for (int b = 0; b < 8; ++b) {
                const bool lit = im.at(static_cast<int>(column) * 8 + b, r) != 0;
                if (lit != ((glyph[r] & (0x80 >> b)) != 0))
                    return static_cast<int>(column);
            }
    }
    return -1;
}

// A lab at a path of Cyrillic letters: the text screen shows the path as
// itself, in code page 866, in the message of either edition.
TEST(LabScreen, ACyrillicLabPathShowsAsItselfOnTheTextScreen)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("Маятник.toml");
    dir.write("Маятник.toml", "[[equation]]\nname = \"e\"\nrhs = \"y' = 1\"\nx = [1]\n");
    const struct {
        const char* lang;
        std::string message;
    } cases[] = {
        { "en", ":4:5: x: expected two numbers" },
        { "ru", ":4:5: x: ожидаются два числа" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const auto r = run_odelab(
            "x", ODELAB_DATA_DIR, std::string("--lang ") + c.lang + " --lab " + shell_quote(path));
        EXPECT_EQ(r.run.status, 1);
        EXPECT_NE(r.run.err.find(path + c.message), std::string::npos) << r.run.err;
        ASSERT_TRUE(r.has_image);
        const std::string want = e2e::cp866_of("odelab: " + path + c.message);
        ASSERT_LE(want.size(), 80u);
        EXPECT_EQ(first_wrong_cell(r.image, want), -1);
        // Not the look of any other text: a "?" in place of a letter shows.
        std::string unknown = want;
        unknown[want.find(e2e::cp866_of("М"))] = '?';
        EXPECT_NE(first_wrong_cell(r.image, unknown), -1);
    }
}

} // namespace

TEST(LabScreen, TheLabsTitleHeadsTheEquationChoice)
{
    // The same lab with and without a title: only the heading differs, and
    // a title as long as a lab allows fits the name bar with the colour of
    // its frame all round.
    const std::string dir = testing_support::test_output_dir();
    const std::string equation = "[[equation]]\nname = \"Growth\"\nrhs = \"y' = y\"\n";
    const std::string titles[]
        = { "", "title = \"Growth and decay\"\n", "title = \"" + std::string(60, 'W') + "\"\n" };
    std::vector<testing_support::ScreenRun> runs;
    for (size_t i = 0; i < std::size(titles); ++i) {
        const std::string path = dir + "/title-lab-" + std::to_string(i) + ".toml";
        testing_support::write_file(path, titles[i] + equation);
        runs.push_back(
            run_odelab("x Down Down Enter", ODELAB_DATA_DIR, "--lab " + shell_quote(path)));
        ASSERT_TRUE(runs.back().has_image) << titles[i];
    }
    const Rect heading { 25, 15, 615, 43 }, items { 25, 50, 615, 320 };
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_FALSE(testing_support::same_picture(runs[i].image, runs[0].image, heading)) << i;
        EXPECT_TRUE(testing_support::same_picture(runs[i].image, runs[0].image, items)) << i;
    }
    // The long title: the bar's inside next to its frame keeps the bar's
    // colour on the left and the right of the text.
    const IndexedImage& im = runs[2].image;
    const int bar = im.at(27, 29);
    for (int y = 17; y <= 41; ++y) {
        EXPECT_EQ(im.at(27, y), bar) << y;
        EXPECT_EQ(im.at(613, y), bar) << y;
    }
}

// The example labs in each edition: the equation choice in its language
// alone, headed by the lab's title in it.
TEST(LabScreen, TheExampleLabsSpeakTheEditionsLanguage)
{
    const struct {
        const char* lab;
        const char* lang;
        std::vector<std::string> shown; // UTF-8
    } cases[] = {
        { "pendulum", "en",
            { "Pendulum", "Pendulum without friction", "Pendulum with friction, k = 0.2" } },
        { "pendulum", "ru", { "Маятник", "Маятник без трения", "Маятник с трением, k = 0.2" } },
        { "logistic", "en", { "Logistic growth", "Logistic growth, a = 1.5" } },
        { "stiff", "en", { "Stiff equation", "Stiff equation, k = 50" } },
        { "limit_cycle", "en", { "Limit cycle", "Van der Pol equation, mu = 1" } },
        { "limit_cycle", "ru", { "Предельный цикл", "Уравнение Ван дер Поля, mu = 1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lab) + " " + c.lang);
        const std::string path = std::string(ODELAB_SOURCE_DIR) + "/data/labs/" + c.lab + ".toml";
        const std::vector<std::string> strings
            = testing_support::screen_strings("x Down Down Enter", ODELAB_DATA_DIR,
                std::string("--lang ") + c.lang + " --lab " + shell_quote(path));
        ASSERT_FALSE(strings.empty());
        for (const std::string& s : c.shown) {
            bool found = false;
            for (const std::string& t : strings)
                found = found || t.find(e2e::cp866_of(s)) != std::string::npos;
            EXPECT_TRUE(found) << s;
        }
        if (std::string(c.lang) == "en") {
            for (const std::string& t : strings)
                for (const char ch : t) {
                    // Code page 866's letters: А..п, р..ё and the Ukrainian ones.
                    const unsigned char u = static_cast<unsigned char>(ch);
                    EXPECT_FALSE((u >= 0x80 && u <= 0xAF) || (u >= 0xE0 && u <= 0xF7)) << t;
                }
        }
    }
}
