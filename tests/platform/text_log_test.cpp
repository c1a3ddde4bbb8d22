// The record of the screen's strings: what a fill or a picture hides is gone
// from it, and nothing is kept before it starts.
#include <gtest/gtest.h>
#include <string>

#include "platform/text_log.h"

namespace {

// One drawing sequence and the exact report expected after it. Since draw is a plain function
// pointer, its lambdas capture nothing and reach the log only through the text_log functions.
struct Case {
    const char* name;
    void (*draw)();
    // One line per surviving entry: kind (F fill, T string, P picture), its number in drawing
    // order, the inclusive corners x0 y0 x1 y1, then a string's text. Hidden entries leave gaps in
    // the numbers.
    const char* report;
};

TEST(TextLog, KeepsWhatStaysOnTheScreen)
{
    const Case cases[] = {
        { "a string on a window",
            [] {
                text_log::note_fill({ 0, 0, 99, 49 });
                text_log::note_text("Step", { 10, 10, 40, 20 });
            },
            "F 1 0 0 99 49\nT 2 10 10 40 20 Step\n" },
        { "a fill over the whole string hides it",
            [] {
                text_log::note_text("Step", { 10, 10, 40, 20 });
                // An equal box counts as covering, since the corners are inclusive. The string
                // held number 1, so the fill alone is reported as 2.
                text_log::note_fill({ 10, 10, 40, 20 });
            },
            "F 2 10 10 40 20\n" },
        { "a fill over part of it does not",
            [] {
                text_log::note_text("Step", { 10, 10, 40, 20 });
                // Columns 10 to 19 of the string stay uncovered, and an entry goes only when its
                // whole box is covered.
                text_log::note_fill({ 20, 0, 99, 49 });
            },
            "T 1 10 10 40 20 Step\nF 2 20 0 99 49\n" },
        { "nor does a fill over its top rows alone",
            [] {
                text_log::note_text("Step", { 10, 10, 40, 20 });
                text_log::note_fill({ 0, 0, 99, 15 });
            },
            "T 1 10 10 40 20 Step\nF 2 0 0 99 15\n" },
        { "a picture hides what it covers, a string too",
            [] {
                text_log::note_fill({ 0, 0, 9, 9 });
                text_log::note_text("a", { 30, 30, 37, 43 });
                // The second string takes the very box of the first and replaces it, so "a" is
                // missing from the report although the picture at 0 to 19 never reaches it.
                text_log::note_text("b", { 30, 30, 37, 43 });
                // The header holds width and height less one, low byte first, so 19 and 19 drawn
                // at (0, 0) give the box 0 0 19 19.
                unsigned char image[4] = { 19, 0, 19, 0 }; // 20 x 20
                text_log::note_image(0, 0, image);
            },
            "T 3 30 30 37 43 b\nP 4 0 0 19 19\n" },
        { "a fill over several cells hides what lies wholly in any of them",
            [] {
                text_log::note_text("a", { 5, 5, 12, 18 });
                text_log::note_text("b", { 40, 33, 47, 46 });
                // Only "c" runs past the fill, to column 60 and row 58 against 50, so it is the
                // one string left.
                text_log::note_text("c", { 45, 45, 60, 58 });
                text_log::note_fill({ 0, 0, 50, 50 });
            },
            "T 3 45 45 60 58 c\nF 4 0 0 50 50\n" },
        { "boxes beyond the screen, on either side",
            [] {
                text_log::note_text("a", { -8, -3, 2, 10 });
                text_log::note_text("b", { 1500, 20, 1507, 33 });
                text_log::note_text("c", { 1020, 0, 1030, 13 });
                // This fill ends at row 12: it hides "a" but misses the last row of "c", 13. The
                // next fill takes "b" and "c", yet leaves this one, whose top at -10 lies above
                // its own at 0.
                text_log::note_fill({ -10, -10, 2000, 12 });
                text_log::note_fill({ -10, 0, 2000, 40 });
            },
            "F 4 -10 -10 2000 12\nF 5 -10 0 2000 40\n" },
        { "blanks are no string",
            [] {
                text_log::note_text("   ", { 0, 0, 23, 13 });
            },
            "" },
    };
    for (const Case& c : cases) {
        // Each case needs an empty record whose numbers start again from 1.
        text_log::reset();
        text_log::start();
        c.draw();
        EXPECT_EQ(text_log::report(), c.report) << c.name;
    }
    text_log::reset();
}

// A region shaded pixel by pixel, a bar over part of it and a clear screen:
// the fills the bar hides are gone, the others stay in their order.
TEST(TextLog, PixelFillsAreHiddenByLaterBoxes)
{
    text_log::reset();
    text_log::start();
    constexpr int w = 300, h = 100;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            text_log::note_fill({ x, y, x, y });
    text_log::note_fill({ 0, 0, 99, h - 1 });
    const std::string report = text_log::report();
    std::string want;
    // Pixel (x, y) was fill number y * w + x + 1, so the first survivor, (100, 0), is number 101.
    // The bar follows the 30000 pixels as 30001.
    for (int y = 0; y < h; ++y)
        for (int x = 100; x < w; ++x)
            want += "F " + std::to_string(y * w + x + 1) + " " + std::to_string(x) + " "
                + std::to_string(y) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    want += "F " + std::to_string(w * h + 1) + " 0 0 99 " + std::to_string(h - 1) + "\n";
    EXPECT_EQ(report, want);
    text_log::note_text("a", { 150, 50, 157, 63 });
    // The string took number 30002, so this fill is 30003, and it must clear the string and every
    // remaining pixel fill.
    text_log::note_fill({ 0, 0, 639, 349 });
    EXPECT_EQ(text_log::report(), "F " + std::to_string(w * h + 3) + " 0 0 639 349\n");
    text_log::reset();
}

TEST(TextLog, RecordsNothingBeforeItStarts)
{
    text_log::reset();
    EXPECT_FALSE(text_log::recording());
    // Without start() these calls must leave no trace.
    text_log::note_fill({ 0, 0, 99, 49 });
    text_log::note_text("Step", { 10, 10, 40, 20 });
    EXPECT_EQ(text_log::report(), "");
}

// The reader's record gives the fills as their boxes (the windows the
// strings stand in), each string and picture its role and its text as
// converted, and changes its count exactly when the record changes.
TEST(TextLog, GivesAReaderTheStringsWithTheirRoles)
{
    text_log::reset();
    text_log::start();
    const long before = text_log::changes();
    text_log::note_fill({ 0, 0, 99, 49 });
    text_log::note_text("Euler", { 10, 10, 40, 20 });
    text_log::note_text("Exit", { 10, 30, 40, 40 });
    unsigned char image[4] = { 9, 0, 4, 0 }; // 10 x 5
    text_log::note_image(50, 10, image);
    EXPECT_NE(text_log::changes(), before);
    const long drawn = text_log::changes();
    text_log::note_text("   ", { 0, 0, 23, 13 });
    EXPECT_EQ(text_log::changes(), drawn) << "blanks change nothing";

    // The role is chosen from the box alone: only "Exit" starts at row 30. The picture starts at
    // row 10 and gets a dot, while fills carry no role.
    const auto role = [](const text_log::Box& b) { return b.y0 == 30 ? '*' : '.'; };
    EXPECT_EQ(text_log::reader_report(role),
        "F 0 0 99 49\nT 10 10 40 20 . Euler\nT 10 30 40 40 * Exit\nP 50 10 59 14 .\n");
    // The optional second function converts each string's text; the picture has none, so its line
    // still ends at the role.
    EXPECT_EQ(text_log::reader_report(role, [](const std::string& t) { return "<" + t + ">"; }),
        "F 0 0 99 49\nT 10 10 40 20 . <Euler>\nT 10 30 40 40 * <Exit>\nP 50 10 59 14 .\n");
    text_log::reset();
}

// A kept record comes back whole after the screen was drawn over, and its
// entries hide as any drawn anew do.
TEST(TextLog, PutsBackAKeptRecord)
{
    text_log::reset();
    const auto role = [](const text_log::Box&) { return '.'; };
    EXPECT_TRUE(text_log::keep().shown.empty()) << "nothing kept before the record starts";
    text_log::start();
    text_log::note_fill({ 0, 0, 639, 349 });
    text_log::note_fill({ 10, 8, 440, 27 });
    text_log::note_text("HEADING", { 126, 13, 322, 22 });
    text_log::note_text("X0:", { 459, 205, 493, 214 });
    // Here the box is given directly, with no image header to read. It starts at row 30, below the
    // heading's last row 22, and hides nothing.
    text_log::note_picture({ 20, 30, 400, 250 });
    const std::string before = text_log::reader_report(role);
    const text_log::Kept kept = text_log::keep();

    text_log::note_fill({ 0, 0, 639, 349 });
    text_log::note_text("VIEW", { 200, 14, 400, 23 });
    // This lies right of column 639, where no fill of the screen could hide it, so putting the
    // record back has to drop it outright.
    text_log::note_text("off the screen", { 700, 10, 800, 20 });
    const long drawn = text_log::changes();
    text_log::put_back(kept);
    // The reader's report carries no drawing numbers, so the two can be compared whole.
    EXPECT_EQ(text_log::reader_report(role), before);
    EXPECT_NE(text_log::changes(), drawn);

    // The box encloses "X0:" at 459 205 493 214 and no other entry, so that string alone
    // disappears from the restored record.
    text_log::note_fill({ 445, 198, 630, 222 });
    EXPECT_EQ(text_log::reader_report(role),
        "F 0 0 639 349\nF 10 8 440 27\nT 126 13 322 22 . HEADING\nP 20 30 400 250 .\n"
        "F 445 198 630 222\n");
    text_log::reset();
}

} // namespace
