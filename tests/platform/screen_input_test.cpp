// What the current key loop takes, as a back end asks it: the keys of a
// help line's list by their getch codes, every key otherwise, and the keys
// a point of the screen stands for while a loop offers them.
#include <gtest/gtest.h>
#include <vector>

#include "platform/key_tables.h"
#include "platform/screen_input.h"

namespace {

class ScreenInput : public ::testing::Test {
protected:
    void SetUp() override { screen_input::reset(); }
    void TearDown() override { screen_input::reset(); }
};

TEST_F(ScreenInput, ListedCodesTakeTheirKeysOnly)
{
    struct Case {
        std::vector<int> codes; // getch codes of a help line
        uint16_t word;
        bool taken;
    };
    // The main menu's line (Up, Down, Enter, F10), a line with "+" and Esc,
    // and the step sign's line, whose codes are 0: every extended key.
    const std::vector<int> menu { 72, 80, 13, 68 };
    const std::vector<int> sign { 43, 27 };
    const std::vector<int> zeros { 0, 0 };
    const Case cases[] = {
        { menu, keys::up, true },
        { menu, keys::down, true },
        { menu, keys::enter, true },
        { menu, keys::f10, true },
        { menu, keys::esc, false },
        { menu, keys::f1, false },
        { menu, keys::ctrl_left, false },
        // getch gives "H" the code of Up's scan code, and the loop takes it.
        { menu, keys::ascii_word('H'), true },
        { menu, keys::ascii_word('x'), false },
        { sign, keys::grey_plus, true },
        { sign, keys::ascii_word('+'), true },
        { sign, keys::esc, true },
        { sign, keys::pgup, false },
        { zeros, keys::pgup, true },
        { zeros, keys::ctrl_pgdn, true },
        { zeros, keys::enter, false },
        { {}, keys::enter, false },
    };
    for (const Case& c : cases) {
        screen_input::set_keys_taken(c.codes.data(), static_cast<int>(c.codes.size()));
        EXPECT_EQ(screen_input::key_taken(c.word), c.taken)
            << std::hex << c.word << " with " << c.codes.size() << " codes";
    }
    screen_input::take_every_key();
    for (const Case& c : cases)
        EXPECT_TRUE(screen_input::key_taken(c.word)) << std::hex << c.word;
}

TEST_F(ScreenInput, GenerationChangesWithWhatIsOfferedOnly)
{
    const int codes[] = { 72, 80 };
    unsigned g = screen_input::generation();
    screen_input::take_every_key();
    EXPECT_EQ(screen_input::generation(), g) << "every key was taken already";
    screen_input::set_keys_taken(codes, 2);
    EXPECT_NE(screen_input::generation(), g);
    g = screen_input::generation();
    screen_input::set_keys_taken(codes, 2);
    EXPECT_EQ(screen_input::generation(), g);
    screen_input::set_keys_taken(codes, 1);
    EXPECT_NE(screen_input::generation(), g);
    g = screen_input::generation();
    screen_input::set_help_line("ESC");
    EXPECT_NE(screen_input::generation(), g);
    g = screen_input::generation();
    screen_input::set_help_line("ESC");
    EXPECT_EQ(screen_input::generation(), g);
    EXPECT_EQ(screen_input::help_line(), "ESC");
}

TEST_F(ScreenInput, APointMeansKeysOnlyWhileItsLoopLasts)
{
    EXPECT_TRUE(screen_input::keys_for_point(1, 2).empty());
    {
        const screen_input::PointScope outer(
            [](int x, int) { return std::vector<uint16_t>(static_cast<size_t>(x), keys::down); });
        EXPECT_EQ(screen_input::keys_for_point(3, 0).size(), 3u);
        {
            const screen_input::PointScope inner(
                [](int, int) { return std::vector<uint16_t> { keys::enter }; });
            EXPECT_EQ(screen_input::keys_for_point(3, 0), std::vector<uint16_t> { keys::enter });
        }
        EXPECT_EQ(screen_input::keys_for_point(2, 0).size(), 2u);
    }
    EXPECT_TRUE(screen_input::keys_for_point(3, 0).empty());
}

} // namespace
