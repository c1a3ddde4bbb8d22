/*
 * Checks the keyboard buffer through its public calls: kbd::push_key puts 16-bit key words in, and
 * getch, bioskey and kbhit take them out or look at them. A word carries the scan code in its high
 * byte and the character in its low byte. A fake key source, installed by the tests that need one,
 * counts how the buffer asks it and pushes keys back through the same kbd::push_key. The buffer
 * and the installed source are shared by the whole process, so the fixture resets the platform
 * around each test and takes its source out before the second reset.
 */
#include <gtest/gtest.h>
#include <vector>

#include "platform/keyboard.h"
#include "platform/reset.h"

namespace {

// A key source of the keyboard layer alone, no back end: records how the
// buffer asks it and hands out keys from a list, `per_wait` at a time
// (none: a wait that returns without a key, as a spurious wake-up would).
class FakeSource : public kbd::KeySource {
public:
    std::vector<uint16_t> to_give;
    std::vector<int> per_wait; // keys each wait pushes, in turn; 1 when run out
    int waits = 0;
    int polls = 0;
    int kbhits = 0;
    // -1 means that on_kbhit has not run, which 0, an empty buffer, could not tell apart.
    int pending_at_kbhit = -1; // the buffer as the last on_kbhit saw it
    std::vector<unsigned> delays;

    void wait_key() override
    {
        const int n = static_cast<size_t>(waits) < per_wait.size() ? per_wait[waits] : 1;
        ++waits;
        // A give() that finds the list empty pushes nothing, so the wait then brings no key.
        // Blocking reads ask again after such a wait, so a test must list enough keys or its read
        // never ends.
        for (int i = 0; i < n; ++i)
            give();
    }
    bool poll_key() override
    {
        ++polls;
        return give();
    }
    void on_kbhit() override
    {
        ++kbhits;
        pending_at_kbhit = kbd::pending();
    }
    void delay(unsigned ms) override { delays.push_back(ms); }

private:
    bool give()
    {
        if (to_give.empty())
            return false;
        // The result is ignored and the key leaves the list even when the buffer refuses it; the
        // overfilling test counts on that.
        kbd::push_key(to_give.front());
        to_give.erase(to_give.begin());
        return true;
    }
};

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override { platform_reset(); }
    void TearDown() override
    {
        // The layer holds a plain pointer to m_source, which dies with the fixture, so it is
        // cleared here, before that.
        kbd::set_source(nullptr);
        platform_reset();
    }
    FakeSource& install()
    {
        kbd::set_source(&m_source);
        return m_source;
    }

private:
    FakeSource m_source;
};

TEST_F(KeyboardTest, BufferHoldsFifteenKeysInOrderAcrossTheRing)
{
    // Written out here, not taken from the code under test: the buffer of
    // the PC holds 15 keys.
    constexpr int holds = 15;
    // Fill and drain twice so that the ring wraps.
    for (int round = 0; round < 2; ++round) {
        // The rounds use different words, 0x0001 to 0x000F and then 0x1001 to 0x100F, so a slot
        // left over from the first round would show.
        for (int i = 0; i < holds; ++i)
            EXPECT_TRUE(kbd::push_key(static_cast<uint16_t>(0x1000 * round + i + 1)));
        EXPECT_FALSE(kbd::push_key(0x7777)) << "a sixteenth key is dropped";
        EXPECT_EQ(kbd::pending(), holds);
        // Seven reads leave eight keys; the push makes nine, and the new key must come out after
        // the eight older ones. The refused 0x7777 must not turn up among them.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(bioskey(0), 0x1000 * round + i + 1);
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
    // The low byte of 0x4800 is 0, so getch gives 0 first and then the high byte, 0x48 = 72. Enter
    // has the low byte 0x0D, so it takes a single read, 13.
    EXPECT_EQ(getch(), 72);
    EXPECT_EQ(getch(), 13);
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
    // The first getch took the whole word 0x5000 out of the buffer and holds its scan code apart,
    // so bioskey gets the next word and the held 0x50 = 80 is still there for getch.
    EXPECT_EQ(bioskey(0), 0x1C0D);
    EXPECT_EQ(getch(), 80);
}

TEST_F(KeyboardTest, SourceIsAskedOnlyWhenTheBufferIsEmpty)
{
    FakeSource& b = install();
    kbd::push_key(0x1E61);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(b.polls, 0);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(b.waits, 0);

    b.to_give = { 0x3062, 0x4400 };
    EXPECT_NE(kbhit(), 0) << "kbhit takes a ready key from the source";
    EXPECT_EQ(b.polls, 1);
    EXPECT_EQ(getch(), 'b');
    EXPECT_EQ(getch(), 0);
    // The poll brought only 0x3062, so the read after 'b' had to wait for 0x4400. Its second half,
    // 0x44 = 68, comes without another wait.
    EXPECT_EQ(b.waits, 1);
    EXPECT_EQ(getch(), 68);
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(b.polls, 2);
    EXPECT_EQ(b.kbhits, 3) << "every kbhit call reaches the source";
}

TEST_F(KeyboardTest, DelayGoesToTheSource)
{
    FakeSource& b = install();
    delay(0);
    delay(250);
    EXPECT_EQ(b.delays, (std::vector<unsigned> { 0, 250 }));
}

TEST_F(KeyboardTest, ResetForgetsKeysAndHalfReadKey)
{
    kbd::push_key(0x4800);
    kbd::push_key(0x1C0D);
    EXPECT_EQ(getch(), 0);
    kbd::reset();
    EXPECT_EQ(kbd::pending(), 0);
    // kbhit also reports a waiting scan code half, so 0 here shows that the half of 0x4800 went
    // along with the buffered Enter.
    EXPECT_EQ(kbhit(), 0);
}

// Each read, with the buffer empty, against a source that has `a` ready:
// what it returns, how often it polled and waited, and whether the key is
// left in the buffer.
TEST_F(KeyboardTest, EachReadAsksTheSourceItsOwnWay)
{
    const struct {
        const char* read;
        int (*call)();
        int result;
        int polls, waits;
        int left;
    } cases[] = {
        { "kbhit", [] { return kbhit(); }, 1, 1, 0, 1 },
        { "bioskey(1)", [] { return bioskey(1); }, 0x1E61, 1, 0, 1 },
        { "bioskey(0)", [] { return bioskey(0); }, 0x1E61, 0, 1, 0 },
        { "getch", [] { return getch(); }, 'a', 0, 1, 0 },
    };
    for (const auto& c : cases) {
        // Called by hand for each row, since the peeking rows leave their key in the buffer and
        // the next row must start empty.
        SetUp();
        FakeSource s;
        s.to_give = { 0x1E61 };
        kbd::set_source(&s);
        EXPECT_EQ(c.call(), c.result) << c.read;
        EXPECT_EQ(s.polls, c.polls) << c.read;
        EXPECT_EQ(s.waits, c.waits) << c.read;
        EXPECT_EQ(s.kbhits, c.polls) << c.read << ": a peek is a kbhit to the source";
        EXPECT_EQ(kbd::pending(), c.left) << c.read;
        // The source is local to this pass of the loop and must be taken out before it is
        // destroyed.
        kbd::set_source(nullptr);
    }
}

TEST_F(KeyboardTest, WaitRepeatsUntilAKeyCameAndKeepsTheRestOfABurst)
{
    FakeSource& s = install();
    s.to_give = { 0x1E61, 0x3062, 0x2E63, 0x2064 };
    // Two waits bring nothing and the third brings three keys. The list has then run out, so a
    // fourth wait brings the one key left, 'd'.
    s.per_wait = { 0, 0, 3 };
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(s.waits, 3) << "a wait that brought no key is asked again";
    EXPECT_EQ(kbd::pending(), 2);
    EXPECT_EQ(getch(), 'b');
    EXPECT_EQ(bioskey(0), 0x2E63);
    EXPECT_EQ(s.waits, 3) << "keys of a burst are read without asking";
    EXPECT_EQ(getch(), 'd');
    EXPECT_EQ(s.waits, 4);
}

TEST_F(KeyboardTest, SourceOverfillingTheBufferLosesTheKeysBeyondFifteen)
{
    FakeSource& s = install();
    for (int i = 0; i < 20; ++i)
        s.to_give.push_back(static_cast<uint16_t>(0x0100 + i));
    // One wait pushes 0x0100 to 0x0113. The first fifteen, up to 0x010E, fit; the read that asked
    // takes one, which leaves fourteen for the loop.
    s.per_wait = { 20 };
    EXPECT_EQ(bioskey(0), 0x0100);
    EXPECT_TRUE(s.to_give.empty());
    for (int i = 1; i < kbd::buffer_size; ++i)
        EXPECT_EQ(bioskey(0), 0x0100 + i);
    EXPECT_EQ(kbd::pending(), 0);
    EXPECT_EQ(kbhit(), 0) << "the five keys beyond the fifteenth are gone";
}

TEST_F(KeyboardTest, KbhitSeesTheBufferBeforeThePollAndHalfAKeyNeedsNoPoll)
{
    FakeSource& s = install();
    kbd::push_key(0x4800);
    EXPECT_EQ(getch(), 0);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(s.kbhits, 1);
    EXPECT_EQ(s.polls, 0) << "the scan code half of Up still waits";
    EXPECT_EQ(getch(), 72);
    s.to_give = { 0x1E61 };
    EXPECT_NE(kbhit(), 0);
    // The key is in the buffer by the time kbhit returns, so a count of 0 can only have been taken
    // before the poll.
    EXPECT_EQ(s.pending_at_kbhit, 0) << "on_kbhit comes before the poll";
    EXPECT_EQ(s.polls, 1);
}

TEST_F(KeyboardTest, SourceRemovedIsNeverAskedAgain)
{
    FakeSource& s = install();
    EXPECT_EQ(kbd::source(), &s);
    kbd::set_source(nullptr);
    s.to_give = { 0x1E61 };
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(bioskey(1), 0);
    delay(100);
    // None of the counts can be negative, so a sum of 0 means each is 0.
    EXPECT_EQ(s.kbhits + s.polls + s.waits, 0);
    EXPECT_TRUE(s.delays.empty());
    kbd::push_key(0x3062);
    EXPECT_EQ(getch(), 'b') << "pushed keys are still read";
}

TEST(KeyboardDeathTest, BlockingReadWithoutSourceEndsTheProgram)
{
    // With no keys left and no source, a read has nothing to return or to wait for. EXPECT_EXIT
    // runs each read in a child process, so the exit does not end the test run.
    kbd::reset();
    kbd::set_source(nullptr);
    EXPECT_EXIT(getch(), testing::ExitedWithCode(0), "no display");
    EXPECT_EXIT(bioskey(0), testing::ExitedWithCode(0), "no display");
}

} // namespace
