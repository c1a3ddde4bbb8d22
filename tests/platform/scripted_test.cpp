/*
 * Turns key scripts into key words and poll holds, then plays such scripts through the keyboard
 * calls in this process. The parser tests call parse_script directly; the others install a
 * ScriptedDisplay as the back end and read it through getch, kbhit and bioskey. The back end and
 * the key buffer are shared by the whole process, so the fixture resets the platform before and
 * after a test. Where a real program would exit, the display's callback throws Ended, which lets a
 * test check the status and carry on.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "platform/reset.h"
#include "platform/scripted/scripted_display.h"
#include "tests/support/test_support.h"

namespace {

// Carries the exit status out of the keyboard call that would have ended the program.
struct Ended {
    int status;
};

// A refused script is recorded as a failure without stopping the test, so callers that index the
// result check its size first.
std::vector<ScriptKey> parse_ok(const std::string& text)
{
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_TRUE(parse_script(text, keys, error)) << error;
    return keys;
}

std::vector<uint16_t> words_of(const std::string& text)
{
    std::vector<uint16_t> words;
    for (const ScriptKey& k : parse_ok(text))
        words.push_back(k.word);
    return words;
}

// The high byte is the scan code and the low byte the character. "+" and Grey+ both give 2B but
// differ in scan code, 0D and 4E; keys without a character, such as Up, have a low byte of 0.
TEST(ScriptParse, TokensGiveTheirKeys)
{
    const struct {
        const char* text;
        std::vector<uint16_t> words;
    } cases[] = {
        { "Enter Esc F1 F9 F10", { 0x1C0D, 0x011B, 0x3B00, 0x4300, 0x4400 } },
        { "Up Down Left Right", { 0x4800, 0x5000, 0x4B00, 0x4D00 } },
        { "Home End PgUp PgDn Grey+", { 0x4700, 0x4F00, 0x4900, 0x5100, 0x4E2B } },
        { "Ctrl+Left Ctrl+Right Ctrl+Home", { 0x7300, 0x7400, 0x7700 } },
        { "Ctrl+End Ctrl+PgUp Ctrl+PgDn", { 0x7500, 0x8400, 0x7600 } },
        { "a Z 7 + H", { 0x1E61, 0x2C5A, 0x0837, 0x0D2B, 0x2348 } },
        // Letters beyond ASCII: their code page 866 code, scan code 0.
        { "Ж я ё ■", { 0x0086, 0x00EF, 0x00F1, 0x00FE } },
        // Any blanks separate tokens; none at all is an empty script.
        { "  a\tb\r\nc\n", { 0x1E61, 0x3062, 0x2E63 } },
        { "", {} },
        { " \n\t ", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(words_of(c.text), c.words) << '"' << c.text << '"';
}

// Counts before one key add up: poll:2 and poll:3 give Esc a hold of 5. The sum starts again after
// a key, so "c" has 0, and the last poll:9 has no key to attach to and adds no entry.
TEST(ScriptParse, PollCountsAttachToTheNextKeyAndAddUp)
{
    const std::vector<ScriptKey> keys = parse_ok("a poll:5 b poll:2 poll:3 Esc c poll:0 d poll:9");
    ASSERT_EQ(keys.size(), 5u);
    const uint64_t holds[] = { 0, 5, 5, 0, 0 };
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].hold, holds[i]) << i;
}

// No count holds a key without end: a run that polls for it gets it after
// at most max_script_hold asks.
TEST(ScriptParse, PollCountsAreCappedWhereTheyAreRead)
{
    struct Case {
        const char* text;
        uint64_t hold;
    };
    // The cap holds for the sum as well as for a single count: 49999999 and 5 make 50000004, which
    // is cut to max_script_hold though neither count exceeds it.
    const Case cases[] = {
        { "poll:36982131475715881 a", max_script_hold },
        { "poll:999999999999999999 a", max_script_hold },
        { "poll:50000000 a", 50'000'000 },
        { "poll:49999999 a", 49'999'999 },
        { "poll:49999999 poll:5 a", max_script_hold },
        { "poll:40000000 poll:40000000 poll:40000000 a", max_script_hold },
    };
    for (const Case& c : cases) {
        const std::vector<ScriptKey> keys = parse_ok(c.text);
        ASSERT_EQ(keys.size(), 1u) << c.text;
        EXPECT_EQ(keys[0].hold, c.hold) << c.text;
    }
}

TEST(ScriptParse, BadTokensAreRefusedByName)
{
    // Names are case-sensitive, "ab" is not read as two keys, and a count must be plain digits.
    // The euro sign has no code in code page 866, and "\xD0" is the first byte of a UTF-8 pair
    // without its second.
    for (const char* bad : { "Foo", "enter", "ab", "poll:", "poll:x", "poll:-1", "poll:1e3",
             "Poll:3", "€", "\x01", "\xD0" }) {
        std::vector<ScriptKey> keys;
        std::string error;
        EXPECT_FALSE(parse_script(std::string("a ") + bad + " b", keys, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
        // The good "a" before the bad token is not handed over either: a refused script yields no
        // keys at all.
        EXPECT_TRUE(keys.empty());
    }
}

class ScriptedTest : public testing::Test {
protected:
    void SetUp() override { platform_reset(); }
    void TearDown() override { platform_reset(); }
    // Installs a display that plays `script`. The back end owns it from then on, so the reference
    // is good only until the back end is replaced or reset.
    ScriptedDisplay& start(const std::string& script, uint64_t idle_limit = 1000,
        const std::string& out = "unused.png")
    {
        auto d = std::make_unique<ScriptedDisplay>(
            parse_ok(script), out, [](int status) { throw Ended { status }; }, idle_limit);
        // Taken before the move, which leaves `d` null.
        ScriptedDisplay& ref = *d;
        set_backend(std::move(d));
        return ref;
    }
    // Returns the status with which getch ended the program, or -1 when it returned a key instead.
    static int end_status_of_getch()
    {
        try {
            getch();
        } catch (const Ended& e) {
            return e.status;
        }
        return -1;
    }
};

TEST_F(ScriptedTest, KeysArriveInOrderThroughEveryReadAndThenTheProgramEnds)
{
    start("Up a Enter F10 b");
    // Up is the word 4800, so getch gives 0 first and the scan code 48, which is 72, on the next
    // call. Both halves must be read before bioskey can be expected to give "a".
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 72);
    EXPECT_EQ(bioskey(0), 0x1E61);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 13);
    EXPECT_EQ(bioskey(0), 0x4400);
    EXPECT_EQ(getch(), 'b');
    EXPECT_EQ(end_status_of_getch(), 0);
}

TEST_F(ScriptedTest, KeysEnterTheBufferOnlyWhenSeen)
{
    start("a b c");
    // pending() counts the keys in the buffer, not those still in the script, so it is 0 at the
    // start and again at the end, where "c" is still to come.
    EXPECT_EQ(kbd::pending(), 0);
    EXPECT_NE(kbhit(), 0);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(kbd::pending(), 1) << "kbhit does not pull a second key while one waits";
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 'b');
    EXPECT_EQ(kbd::pending(), 0);
}

TEST_F(ScriptedTest, PollHoldsTheNextKeyFromKbhitForNAsks)
{
    for (int n : { 0, 1, 3, 40 }) {
        // A fresh platform for each count; otherwise the state of the previous turn would carry
        // over.
        SetUp();
        start("x poll:" + std::to_string(n) + " y");
        EXPECT_EQ(getch(), 'x');
        int misses = 0;
        while (!kbhit()) {
            ++misses;
            // Stops a hold that never runs out from hanging the test.
            ASSERT_LT(misses, 1000);
        }
        // A hold of n means n asks that see nothing; the ask after them finds the key.
        EXPECT_EQ(misses, n);
        EXPECT_EQ(getch(), 'y');
    }
}

TEST_F(ScriptedTest, BlockingReadTakesAHeldKeyAtOnce)
{
    start("poll:1000000 a poll:7 b");
    // One ask out of a million is used up here, yet getch gets "a" without the rest.
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(getch(), 'a');
    // The hold of "b" counts asks from the moment "a" left the script.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(kbhit(), 0) << i;
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'b');
}

TEST_F(ScriptedTest, KbhitAfterTheScriptEndsTheProgramAtTheLimit)
{
    // Idle polls count from the point where the script is used up, so the kbhit that finds "a" is
    // not one of them. Of the 1000 that follow, 999 return 0 and the last throws.
    start("a", 1000);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'a');
    for (int i = 1; i < 1000; ++i)
        ASSERT_EQ(kbhit(), 0) << i;
    try {
        kbhit();
        FAIL() << "the 1000th idle poll must end the program";
    } catch (const Ended& e) {
        EXPECT_EQ(e.status, 3);
    }
}

TEST_F(ScriptedTest, DefaultIdleLimitIsFiftyMillionPolls)
{
    // Built by hand because start() always passes a limit, and the constructor's default is what
    // is tested here.
    auto d = std::make_unique<ScriptedDisplay>(
        std::vector<ScriptKey> {}, "unused.png", [](int status) { throw Ended { status }; });
    set_backend(std::move(d));
    uint64_t polls = 0;
    try {
        for (;;) {
            // Counted before the call, so that the poll that throws is included in the total.
            ++polls;
            kbhit();
        }
    } catch (const Ended& e) {
        EXPECT_EQ(e.status, 3);
    }
    EXPECT_EQ(polls, 50'000'000u);
}

TEST_F(ScriptedTest, DelayTakesNoTimeAndKeepsKeys)
{
    start("a");
    const auto t0 = std::chrono::steady_clock::now();
    // A real delay would take 60 seconds, far over the limit of one.
    delay(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(getch(), 'a');
}

TEST_F(ScriptedTest, FinishWritesTheScreen)
{
    testing_support::TempDir dir;
    const std::string out = dir.file("screen.png");
    ScriptedDisplay& d = start("", 1000, out);
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    // Opposite corners in different colours show that the picture is neither shifted, flipped nor
    // cut.
    putpixel(0, 0, 14);
    putpixel(639, 349, 9);
    // finish() writes the picture and returns; it does not go through the callback that throws
    // Ended.
    d.finish();
    IndexedImage image;
    std::string error;
    ASSERT_TRUE(read_indexed_png(out, image, &error)) << error;
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    EXPECT_EQ(image.at(0, 0), 14);
    EXPECT_EQ(image.at(639, 349), 9);
    EXPECT_EQ(image.at(1, 0), 0);
}

TEST_F(ScriptedTest, ScreenBeforeGraphicsStartsIsBlack640x350)
{
    testing_support::TempDir dir;
    const std::string out = dir.file("screen.png");
    // No initgraph here: a program that ends before it starts graphics still leaves a picture of
    // the usual size.
    start("", 1000, out).finish();
    IndexedImage image;
    ASSERT_TRUE(read_indexed_png(out, image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    // ASSERT stops at the first wrong pixel instead of reporting up to 224000 of them.
    for (uint8_t p : image.pixels)
        ASSERT_EQ(p, 0);
}

} // namespace
