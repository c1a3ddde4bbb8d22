/*
 * Checks the key buffer that kbd::push_key fills and getch, bioskey and kbhit read. When it is
 * empty, a blocking read calls the back end's wait_key and kbhit calls poll_key; the fake answers
 * both by pushing into that same buffer. getch hands out a word with a zero low byte in two calls,
 * 0 and then the scan code, and the waiting half is kept apart from the buffer. All this state is
 * global, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/reset.h"

namespace {

// Records how the keyboard layer uses its back end and hands out keys from a
// list when asked.
class FakeBackend : public Backend {
public:
    std::vector<uint16_t> to_give;
    int waits = 0;
    int polls = 0;
    int kbhits = 0;
    std::vector<unsigned> delays;

    void wait_key() override
    {
        ++waits;
        // Returns even when the list is empty, so a test must fill to_give before a read that
        // blocks.
        give();
    }
    bool poll_key() override
    {
        ++polls;
        return give();
    }
    void on_kbhit() override { ++kbhits; }
    void delay(unsigned ms) override { delays.push_back(ms); }

private:
    // Moves at most one key per call, oldest first, and reports whether there was one.
    bool give()
    {
        if (to_give.empty())
            return false;
        kbd::push_key(to_give.front());
        to_give.erase(to_give.begin());
        return true;
    }
};

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override { platform_reset(); }
    void TearDown() override { platform_reset(); }
    FakeBackend& install()
    {
        auto b = std::make_unique<FakeBackend>();
        // Taken before the move; the object stays where it is, so the reference holds until the
        // back end is replaced.
        FakeBackend& ref = *b;
        set_backend(std::move(b));
        return ref;
    }
};

TEST_F(KeyboardTest, BufferHoldsFifteenKeysInOrderAcrossTheRing)
{
    // Written out here, not taken from the code under test: the buffer of
    // the PC holds 15 keys.
    constexpr int holds = 15;
    // Fill and drain twice so that the ring wraps.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < holds; ++i)
            EXPECT_TRUE(kbd::push_key(static_cast<uint16_t>(0x1000 * round + i + 1)));
        EXPECT_FALSE(kbd::push_key(0x7777)) << "a sixteenth key is dropped";
        EXPECT_EQ(kbd::pending(), holds);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(bioskey(0), 0x1000 * round + i + 1);
        // A key pushed after seven reads must come out behind the eight still waiting.
        EXPECT_TRUE(kbd::push_key(0x2222));
        for (int i = 7; i < holds; ++i)
            EXPECT_EQ(bioskey(0), 0x1000 * round + i + 1);
        EXPECT_EQ(bioskey(0), 0x2222);
        EXPECT_EQ(kbd::pending(), 0);
    }
}

TEST_F(KeyboardTest, ExtendedKeyGivesZeroThenScanCode)
{
    kbd::push_key(0x4800); // Up
    kbd::push_key(0x1C0D); // Enter
    kbd::push_key(0x4E2B); // grey +: an ordinary character
    EXPECT_EQ(getch(), 0);
    EXPECT_NE(kbhit(), 0) << "the scan code half still waits";
    EXPECT_EQ(getch(), 72);
    EXPECT_EQ(getch(), 13);
    // The low byte is not 0, so one call takes the whole word and the scan code is lost.
    EXPECT_EQ(getch(), '+');
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(KeyboardTest, BioskeyReturnsWholeWordAndPeeks)
{
    kbd::push_key(0x4B00);
    kbd::push_key(0x011B);
    EXPECT_EQ(bioskey(1), 0x4B00);
    EXPECT_EQ(bioskey(1), 0x4B00) << "peeking leaves the key";
    EXPECT_EQ(bioskey(0), 0x4B00);
    EXPECT_EQ(bioskey(0), 0x011B);
    EXPECT_EQ(bioskey(1), 0);
}

TEST_F(KeyboardTest, HalfReadExtendedKeyIsKeptForGetchWhileBioskeyReadsOn)
{
    kbd::push_key(0x5000);
    kbd::push_key(0x1C0D);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(bioskey(0), 0x1C0D);
    // 80 is 0x50, the half left from the first key; bioskey passed over it to the next whole word.
    EXPECT_EQ(getch(), 80);
}

TEST_F(KeyboardTest, BackEndIsAskedOnlyWhenTheBufferIsEmpty)
{
    FakeBackend& b = install();
    kbd::push_key(0x1E61);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(b.polls, 0);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(b.waits, 0);

    b.to_give = { 0x3062, 0x4400 };
    EXPECT_NE(kbhit(), 0) << "kbhit takes a ready key from the back end";
    EXPECT_EQ(b.polls, 1);
    EXPECT_EQ(getch(), 'b');
    EXPECT_EQ(getch(), 0);
    // The wait fetched 0x4400 and gave 0; the 68 that follows is its kept scan code and needs no
    // second wait.
    EXPECT_EQ(b.waits, 1);
    EXPECT_EQ(getch(), 68);
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(b.polls, 2);
    EXPECT_EQ(b.kbhits, 3) << "every kbhit call reaches the back end";
}

TEST_F(KeyboardTest, DelayGoesToTheBackEnd)
{
    FakeBackend& b = install();
    delay(0);
    delay(250);
    EXPECT_EQ(b.delays, (std::vector<unsigned> { 0, 250 }));
}

TEST_F(KeyboardTest, ResetForgetsKeysAndHalfReadKey)
{
    kbd::push_key(0x4800);
    kbd::push_key(0x1C0D);
    // Leaves both kinds of state behind: Enter in the buffer and the scan code of Up half read.
    EXPECT_EQ(getch(), 0);
    kbd::reset();
    EXPECT_EQ(kbd::pending(), 0);
    EXPECT_EQ(kbhit(), 0);
}

TEST(KeyboardDeathTest, BlockingReadWithoutBackEndEndsTheProgram)
{
    kbd::reset();
    set_backend(nullptr);
    // The read runs in a child process, so its exit leaves this test running. Exit code 0 and the
    // message on stderr are both required.
    EXPECT_EXIT(getch(), testing::ExitedWithCode(0), "no display");
    EXPECT_EXIT(bioskey(0), testing::ExitedWithCode(0), "no display");
}

} // namespace
