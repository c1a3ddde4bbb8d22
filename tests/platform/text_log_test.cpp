// The record of the screen's strings: what a fill or a picture hides is gone
// from it, and nothing is kept before it starts.
#include <gtest/gtest.h>
#include <string>

#include "platform/text_log.h"

namespace {

struct Case {
    const char* name;
    void (*draw)();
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
                text_log::note_fill({ 10, 10, 40, 20 });
            },
            "F 2 10 10 40 20\n" },
        { "a fill over part of it does not",
            [] {
                text_log::note_text("Step", { 10, 10, 40, 20 });
                text_log::note_fill({ 20, 0, 99, 49 });
            },
            "T 1 10 10 40 20 Step\nF 2 20 0 99 49\n" },
        { "a picture hides what it covers, a string too",
            [] {
                text_log::note_fill({ 0, 0, 9, 9 });
                text_log::note_text("a", { 30, 30, 37, 43 });
                text_log::note_text("b", { 30, 30, 37, 43 });
                unsigned char image[4] = { 19, 0, 19, 0 }; // 20 x 20
                text_log::note_image(0, 0, image);
            },
            "T 3 30 30 37 43 b\nP 4 0 0 19 19\n" },
        { "blanks are no string",
            [] {
                text_log::note_text("   ", { 0, 0, 23, 13 });
            },
            "" },
    };
    for (const Case& c : cases) {
        text_log::reset();
        text_log::start();
        c.draw();
        EXPECT_EQ(text_log::report(), c.report) << c.name;
    }
    text_log::reset();
}

TEST(TextLog, RecordsNothingBeforeItStarts)
{
    text_log::reset();
    EXPECT_FALSE(text_log::recording());
    text_log::note_fill({ 0, 0, 99, 49 });
    text_log::note_text("Step", { 10, 10, 40, 20 });
    EXPECT_EQ(text_log::report(), "");
}

// The reader's record leaves the fills out, gives each string and picture
// its role and its text as converted, and changes its count exactly when
// the record changes.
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

    const auto role = [](const text_log::Box& b) { return b.y0 == 30 ? '*' : '.'; };
    EXPECT_EQ(text_log::reader_report(role),
        "T 10 10 40 20 . Euler\nT 10 30 40 40 * Exit\nP 50 10 59 14 .\n");
    EXPECT_EQ(text_log::reader_report(role, [](const std::string& t) { return "<" + t + ">"; }),
        "T 10 10 40 20 . <Euler>\nT 10 30 40 40 * <Exit>\nP 50 10 59 14 .\n");
    text_log::reset();
}

} // namespace
