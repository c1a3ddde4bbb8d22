// A storm of random keys through every screen: the program neither crashes
// nor hangs, and at the end it still finds its way back to the main menu and
// ends on F10.
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/robustness.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

// The named keys of the script, each with its weight: the keys that move
// between screens and items come up most often.
struct WeightedKey {
    const char* token;
    int weight;
};
const WeightedKey kKeys[] = {
    { "Enter", 30 },
    { "Esc", 22 },
    { "Up", 12 },
    { "Down", 18 },
    { "F1", 4 },
    { "F9", 8 },
    { "F10", 3 },
    { "PgUp", 5 },
    { "PgDn", 5 },
    { "Home", 2 },
    { "End", 2 },
    { "Left", 3 },
    { "Right", 3 },
    { "Grey+", 3 },
    { "Ctrl+Left", 2 },
    { "Ctrl+Right", 2 },
    { "Ctrl+Home", 1 },
    { "Ctrl+End", 1 },
    { "Ctrl+PgUp", 1 },
    { "Ctrl+PgDn", 1 },
};
// Weight of a random character among the keys above.
constexpr int kCharacterWeight = 12;

// Code page 866 letters and signs beyond ASCII, as the script writes them.
const char* const kCyrillic[] = { "А", "Б", "Д", "Ж", "Н", "П", "Я", "а", "д", "о", "п", "р", "я",
    "Ё", "ё", "░", "▒", "█", "│", "┼", "═", "╬", "■", "∙", "√", "№", "¤", "°" };

// Draws from the generator without the library's distributions, whose
// results differ between standard libraries: the same seed gives the same
// script everywhere.
class Draw {
public:
    explicit Draw(uint32_t seed)
        : m_engine(seed)
    { }
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(m_engine() % n); }

private:
    std::mt19937 m_engine;
};

std::string random_character(Draw& draw)
{
    if (draw.below(4) == 0)
        return kCyrillic[draw.below(static_cast<uint32_t>(std::size(kCyrillic)))];
    // Printable ASCII without the blank, which separates tokens.
    return std::string(1, static_cast<char>('!' + draw.below('~' - '!' + 1)));
}

// One random key as script tokens. F10 and "D" (code 68, which the main
// menu also takes for F10) come only right after an Enter: no Enter leads
// straight to the main menu, so the storm never ends the program there.
std::string random_key(Draw& draw)
{
    int total = kCharacterWeight;
    for (const WeightedKey& k : kKeys)
        total += k.weight;
    int pick = static_cast<int>(draw.below(static_cast<uint32_t>(total)));
    std::string token;
    for (const WeightedKey& k : kKeys) {
        if (pick < k.weight) {
            token = k.token;
            break;
        }
        pick -= k.weight;
    }
    if (token.empty())
        token = random_character(draw);
    if (token == "F10" || token == "D")
        token = "Enter " + token;
    // Now and then a computation gets time before the key reaches it.
    if (draw.below(16) == 0)
        token = "poll:" + std::to_string(1 + draw.below(400)) + " " + token;
    return token;
}

// Back to the main menu without ending the program: as the leaving blocks,
// but F10 only after an Enter, and a Down that walks the experiment
// screen's highlight off the items that start a run or another screen.
std::string back_to_main_menu()
{
    std::string s;
    for (int i = 0; i < 16; ++i)
        s += " Esc Esc Esc Down Enter F10 Esc Esc Esc";
    return s;
}

// The storm: bursts of random keys, each followed by the way back to the
// main menu, so that every branch of the menu gets its share; at the end
// the program is led out.
std::string storm_script(uint32_t seed, int keys, int burst)
{
    Draw draw(seed);
    std::string s = "Esc"; // the title page
    for (int done = 0; done < keys;) {
        const int n = std::min(burst, keys - done);
        for (int i = 0; i < n; ++i)
            s += ' ' + random_key(draw);
        done += n;
        s += back_to_main_menu();
    }
    return s + robustness::leave_script();
}

struct Storm {
    const char* name;
    const char* bgi_way;
    int keys;
    uint32_t seed;
};

void PrintTo(const Storm& s, std::ostream* os)
{
    *os << s.name;
}

class KeyStorm : public ::testing::TestWithParam<Storm> { };

TEST_P(KeyStorm, RandomKeysThenF10)
{
    const Storm& storm = GetParam();
    TempDir data;
    testing_support::copy_dir(ODELAB_DATA_DIR, data.path());
    data.write("bgi_way.dat", storm.bgi_way);
    // The main menu as it looks after the title page.
    const auto reference = testing_support::run_odelab("Esc F10", data.path());
    ASSERT_EQ(reference.run.status, 0) << reference.run.out;
    ASSERT_TRUE(reference.has_image);

    TempDir dir;
    dir.write("storm.keys", storm_script(storm.seed, storm.keys, 400));
    const auto r = robustness::start_program(
        data.path(), dir.file("storm.keys"), dir.file("storm.png"), 600);
    EXPECT_EQ(r.status, 0) << "seed " << storm.seed << "\n" << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(r.has_image);
    // The last key read was F10 on the main menu: the Enter after it, which
    // would have opened another screen, was never read.
    EXPECT_TRUE(robustness::same_outside_menu_items(r.image, reference.image))
        << "the program did not end on the main menu (seed " << storm.seed << ")";
}

// The hundred thousand keys on the colour display, and a shorter storm on
// the monochrome one, whose screens draw in other ways.
INSTANTIATE_TEST_SUITE_P(Displays, KeyStorm,
    ::testing::Values(Storm { "Colour", "1 bgi\n", 100'000, 20240607 },
        Storm { "Hercules", "3 bgi\n", 20'000, 20240608 }),
    [](const ::testing::TestParamInfo<Storm>& p) { return std::string(p.param.name); });

} // namespace
