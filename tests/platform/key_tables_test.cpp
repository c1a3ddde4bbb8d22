/*
 * Checks the conversion of key presses into 16-bit BIOS words, with the scan code in the high byte
 * and the character in the low byte. An SDL scancode or a web page key name is first turned into a
 * PcKey, which bios_word then combines with the Modifiers held. Script tokens and single
 * characters reach a word directly, through token_word and ascii_word. The tests compare these
 * routes with literal words and with one another, so a change to one table shows up as a
 * disagreement. They share constant data but no changing state, and can run in any order.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/key_tables.h"

namespace {

using keys::bios_word;
using keys::Modifiers;
using keys::pc_key_from_sdl;

// The character must lie in 0 to 255, since a negative or larger value would spill into the scan
// byte. For example, w(0x10, 'q') is 0x1071.
uint16_t w(int scan, int ch)
{
    return static_cast<uint16_t>(scan << 8 | ch);
}

// Sets Shift alone and leaves the other modifiers at their defaults, so it replaces Ctrl or Alt
// rather than adding to them.
Modifiers shift()
{
    Modifiers m;
    m.shift = true;
    return m;
}
Modifiers ctrl()
{
    Modifiers m;
    m.ctrl = true;
    return m;
}

// The program's keys, by script name, by window key and as BIOS word.
struct NamedCase {
    const char* token;
    SDL_Scancode sdl;
    // Applies to the window key only, because the token already spells out its own "Ctrl+" prefix.
    bool with_ctrl;
    uint16_t word;
};

// Keys that type no character have a zero low byte, so only the scan byte tells them apart. Grey+
// does carry a character, 0x2B, and differs from the main keyboard's plus, 0x0D2B, in the scan
// byte alone.
const NamedCase named_cases[] = {
    { "Enter", SDL_SCANCODE_RETURN, false, 0x1C0D },
    { "Esc", SDL_SCANCODE_ESCAPE, false, 0x011B },
    { "F1", SDL_SCANCODE_F1, false, 0x3B00 },
    { "F2", SDL_SCANCODE_F2, false, 0x3C00 },
    { "F3", SDL_SCANCODE_F3, false, 0x3D00 },
    { "F4", SDL_SCANCODE_F4, false, 0x3E00 },
    { "F5", SDL_SCANCODE_F5, false, 0x3F00 },
    { "F6", SDL_SCANCODE_F6, false, 0x4000 },
    { "F7", SDL_SCANCODE_F7, false, 0x4100 },
    { "F8", SDL_SCANCODE_F8, false, 0x4200 },
    { "F9", SDL_SCANCODE_F9, false, 0x4300 },
    { "F10", SDL_SCANCODE_F10, false, 0x4400 },
    { "Home", SDL_SCANCODE_HOME, false, 0x4700 },
    { "Up", SDL_SCANCODE_UP, false, 0x4800 },
    { "PgUp", SDL_SCANCODE_PAGEUP, false, 0x4900 },
    { "Left", SDL_SCANCODE_LEFT, false, 0x4B00 },
    { "Right", SDL_SCANCODE_RIGHT, false, 0x4D00 },
    { "Grey+", SDL_SCANCODE_KP_PLUS, false, 0x4E2B },
    { "End", SDL_SCANCODE_END, false, 0x4F00 },
    { "Down", SDL_SCANCODE_DOWN, false, 0x5000 },
    { "PgDn", SDL_SCANCODE_PAGEDOWN, false, 0x5100 },
    { "Ctrl+Left", SDL_SCANCODE_LEFT, true, 0x7300 },
    { "Ctrl+Right", SDL_SCANCODE_RIGHT, true, 0x7400 },
    { "Ctrl+End", SDL_SCANCODE_END, true, 0x7500 },
    { "Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, true, 0x7600 },
    { "Ctrl+Home", SDL_SCANCODE_HOME, true, 0x7700 },
    { "Ctrl+PgUp", SDL_SCANCODE_PAGEUP, true, 0x8400 },
};

TEST(KeyTables, EveryNamedKeyByScriptNameAndByWindowKey)
{
    // Catches a name added to the program's table without a row here, which the loop over these
    // rows could not notice.
    EXPECT_EQ(std::size(named_cases), std::size(keys::named_keys));
    for (const NamedCase& c : named_cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(keys::token_word(c.token), c.word);
        const keys::PcKey k = pc_key_from_sdl(c.sdl);
        EXPECT_EQ(bios_word(k, c.with_ctrl ? ctrl() : Modifiers {}), c.word);
        // Ctrl rows are left out because shift() would drop their Ctrl. Keys that are not grey are
        // left out because Shift may change their word, as it does for F1, from 0x3B00 to 0x5400.
        if (!c.with_ctrl && k.grey) {
            EXPECT_EQ(bios_word(k, shift()), c.word) << "Shift leaves the grey keys alone";
        }
    }
    for (const keys::NamedKey& k : keys::named_keys)
        EXPECT_EQ(keys::token_word(k.name), k.word) << k.name;
}

TEST(KeyTables, EveryLetterInEachShiftState)
{
    // US layout rows and their PC scan codes.
    struct Row {
        const char* letters;
        int first_scan;
    };
    // Scan codes run on without gaps along each row, so the first one and the index are enough:
    // 'e' is 0x10 + 2 = 0x12.
    const Row rows[] = { { "qwertyuiop", 0x10 }, { "asdfghjkl", 0x1E }, { "zxcvbnm", 0x2C } };
    int seen = 0;
    for (const Row& row : rows) {
        for (int i = 0; row.letters[i]; ++i) {
            const char lower = row.letters[i];
            const char upper = static_cast<char>(lower - 'a' + 'A');
            const int scan = row.first_scan + i;
            SCOPED_TRACE(std::string(1, lower));
            // SDL numbers its letters alphabetically, not by keyboard row, so 'q' is
            // SDL_SCANCODE_A + 16 although its scan code opens the top row.
            const keys::PcKey k
                = pc_key_from_sdl(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a')));
            EXPECT_EQ(k.scan, scan);
            EXPECT_FALSE(k.grey);
            EXPECT_EQ(bios_word(k, {}), w(scan, lower));
            EXPECT_EQ(bios_word(k, shift()), w(scan, upper));
            // Ctrl turns a letter into its place in the alphabet, 1 to 26, while the scan code
            // stays: Ctrl+C has the low byte 3.
            EXPECT_EQ(bios_word(k, ctrl()), w(scan, lower - 'a' + 1));
            Modifiers caps;
            caps.caps_lock = true;
            EXPECT_EQ(bios_word(k, caps), w(scan, upper));
            // Caps Lock is still set here, and the two cancel out to give the lower-case letter
            // again.
            caps.shift = true;
            EXPECT_EQ(bios_word(k, caps), w(scan, lower));
            Modifiers alt;
            alt.alt = true;
            EXPECT_EQ(bios_word(k, alt), w(scan, 0));
            EXPECT_EQ(keys::token_word(std::string(1, lower)), w(scan, lower));
            EXPECT_EQ(keys::token_word(std::string(1, upper)), w(scan, upper));
            ++seen;
        }
    }
    // Guards the row strings above: 10 + 9 + 7 letters, so a dropped letter cannot go untested
    // unnoticed.
    EXPECT_EQ(seen, 26);
}

TEST(KeyTables, EveryDigitWithAndWithoutShift)
{
    const char digits[] = "1234567890";
    const char shifted[] = "!@#$%^&*()";
    const SDL_Scancode sdl[]
        = { SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
              SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0 };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(std::string(1, digits[i]));
        // Zero sits to the right of nine, which is why it comes last in the arrays: '1' has scan
        // code 0x02 and '0' has 0x0B.
        const int scan = 0x02 + i;
        const keys::PcKey k = pc_key_from_sdl(sdl[i]);
        EXPECT_EQ(k.scan, scan);
        EXPECT_EQ(bios_word(k, {}), w(scan, digits[i]));
        EXPECT_EQ(bios_word(k, shift()), w(scan, shifted[i]));
        Modifiers caps;
        caps.caps_lock = true;
        EXPECT_EQ(bios_word(k, caps), w(scan, digits[i])) << "Caps Lock is for letters only";
        EXPECT_EQ(keys::token_word(std::string(1, digits[i])), w(scan, digits[i]));
        // The star shows that a shifted character belongs to the digit row and not to the keypad:
        // it must give scan code 0x09, the key of '8'.
        EXPECT_EQ(keys::token_word(std::string(1, shifted[i])), w(scan, shifted[i]));
    }
}

TEST(KeyTables, PunctuationTypesOnTheMainKeyboard)
{
    // Characters that share a key share the high byte, as '-' and '_' do with 0x0C. Plus must come
    // from the '=' key, 0x0D, and not from the keypad.
    const struct {
        char c;
        uint16_t word;
    } cases[] = { { '-', 0x0C2D }, { '_', 0x0C5F }, { '=', 0x0D3D }, { '+', 0x0D2B },
        { '[', 0x1A5B }, { '{', 0x1A7B }, { ']', 0x1B5D }, { '}', 0x1B7D }, { ';', 0x273B },
        { ':', 0x273A }, { '\'', 0x2827 }, { '"', 0x2822 }, { '`', 0x2960 }, { '~', 0x297E },
        { '\\', 0x2B5C }, { '|', 0x2B7C }, { ',', 0x332C }, { '<', 0x333C }, { '.', 0x342E },
        { '>', 0x343E }, { '/', 0x352F }, { '?', 0x353F }, { '*', 0x092A }, { ' ', 0x3920 } };
    for (const auto& c : cases)
        EXPECT_EQ(keys::ascii_word(static_cast<unsigned char>(c.c)), c.word) << c.c;
}

TEST(KeyTables, EveryPrintableCharacterHasAKeyThatTypesIt)
{
    for (int c = 0x20; c <= 0x7E; ++c) {
        const uint16_t word = keys::ascii_word(static_cast<unsigned char>(c));
        ASSERT_EQ(word & 0xFF, c) << "character " << c;
        const int scan = word >> 8;
        // The scan code indexes the table below, so these bounds have to stop the test before the
        // access rather than merely record a failure.
        ASSERT_GT(scan, 0);
        ASSERT_LT(scan, keys::scan_table_size);
        const keys::ScanAscii& e = keys::scan_to_scanascii[scan];
        // Which column matches depends on the character: 'a' is the normal word of its key and 'A'
        // the shifted one, both with scan code 0x1E.
        EXPECT_TRUE(e.normal == word || e.shift == word) << "character " << c;
    }
    // Codes 0x0D and 0x1B give 0 here even though the Enter and Esc keys carry them in their
    // words; ascii_word covers printable characters only.
    for (int c : { 0x00, 0x0D, 0x1B, 0x1F, 0x7F, 0x80, 0xFF })
        EXPECT_EQ(keys::ascii_word(static_cast<unsigned char>(c)), 0) << c;
}

TEST(KeyTables, KeypadFollowsNumLock)
{
    const keys::PcKey kp8 = pc_key_from_sdl(SDL_SCANCODE_KP_8);
    EXPECT_EQ(bios_word(kp8, {}), 0x4800);
    Modifiers num;
    num.num_lock = true;
    EXPECT_EQ(bios_word(kp8, num), 0x4838);
    // Num Lock is still on, and Shift reverses it, so the key moves the cursor again instead of
    // typing '8' (0x38).
    num.shift = true;
    EXPECT_EQ(bios_word(kp8, num), 0x4800);
    // The grey cursor keys ignore Num Lock.
    Modifiers lock;
    lock.num_lock = true;
    // Up and keypad 8 both give 0x4800 without Num Lock, so this is the state in which they must
    // differ.
    EXPECT_EQ(bios_word(pc_key_from_sdl(SDL_SCANCODE_UP), lock), 0x4800);
    EXPECT_EQ(bios_word(pc_key_from_sdl(SDL_SCANCODE_KP_PLUS), lock), 0x4E2B);
    EXPECT_EQ(bios_word(pc_key_from_sdl(SDL_SCANCODE_KP_ENTER), {}), 0x1C0D);
}

TEST(KeyTables, FunctionKeysInEveryState)
{
    Modifiers alt;
    alt.alt = true;
    // Each state has its own run of ten scan codes, and the character byte stays 0. F10 is 0x3B +
    // 9 = 0x44 plain and 0x54 + 9 = 0x5D with Shift, just before the Ctrl run starts.
    for (int n = 0; n < 10; ++n) {
        const keys::PcKey k = pc_key_from_sdl(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n));
        EXPECT_EQ(bios_word(k, {}), w(0x3B + n, 0)) << "F" << n + 1;
        EXPECT_EQ(bios_word(k, shift()), w(0x54 + n, 0)) << "F" << n + 1;
        EXPECT_EQ(bios_word(k, ctrl()), w(0x5E + n, 0)) << "F" << n + 1;
        EXPECT_EQ(bios_word(k, alt), w(0x68 + n, 0)) << "F" << n + 1;
    }
}

TEST(KeyTables, KeysThePcLackedGiveNothing)
{
    // The values -1, SDL_NUM_SCANCODES and 100000 are no scancodes at all, so the lookup has to
    // cope with numbers on both sides of its range.
    for (int sdl : { -1, 0, static_cast<int>(SDL_SCANCODE_LSHIFT),
             static_cast<int>(SDL_SCANCODE_LCTRL), static_cast<int>(SDL_SCANCODE_LGUI),
             static_cast<int>(SDL_SCANCODE_MUTE), static_cast<int>(SDL_NUM_SCANCODES), 100000 })
        EXPECT_EQ(bios_word(pc_key_from_sdl(sdl), {}), 0) << sdl;
    keys::PcKey wild;
    // Built by hand to bypass pc_key_from_sdl, so that bios_word itself must handle a scan code
    // the lookup did not supply.
    wild.scan = 0xFF;
    EXPECT_EQ(bios_word(wild, {}), 0);
}

TEST(KeyTables, UnknownTokensGiveNothing)
{
    // Names match exactly, including case: "Enter" is known and "enter" is not. A lone space gives
    // 0 as a token, although ascii_word(' ') gives 0x3920.
    for (const char* t : { "", "enter", "ESC", "F11", "Ctrl+Up", "Grey-", "ab", " ", "\x01" })
        EXPECT_EQ(keys::token_word(t), 0) << '"' << t << '"';
}

// A key typed on the web page gives the word the same key gives in the
// window, in every shift state.
TEST(KeyTables, PageKeysGiveTheWindowWords)
{
    struct Pair {
        std::string dom;
        int sdl;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 26; ++i)
        pairs.push_back({ std::string("Key") + char('A' + i), SDL_SCANCODE_A + i });
    for (int i = 0; i < 9; ++i)
        pairs.push_back({ std::string("Digit") + char('1' + i), SDL_SCANCODE_1 + i });
    // Added separately because the loop counts up from '1', and SDL places 0 after 9.
    pairs.push_back({ "Digit0", SDL_SCANCODE_0 });
    // F11 and F12 are included although they have no script name, since page and window must agree
    // on them too.
    for (int i = 0; i < 12; ++i)
        pairs.push_back({ 'F' + std::to_string(i + 1), SDL_SCANCODE_F1 + i });
    for (int i = 0; i < 9; ++i)
        pairs.push_back({ std::string("Numpad") + char('1' + i), SDL_SCANCODE_KP_1 + i });
    const Pair named[] = { { "Numpad0", SDL_SCANCODE_KP_0 }, { "Escape", SDL_SCANCODE_ESCAPE },
        { "Minus", SDL_SCANCODE_MINUS }, { "Equal", SDL_SCANCODE_EQUALS },
        { "Backspace", SDL_SCANCODE_BACKSPACE }, { "Tab", SDL_SCANCODE_TAB },
        { "BracketLeft", SDL_SCANCODE_LEFTBRACKET }, { "BracketRight", SDL_SCANCODE_RIGHTBRACKET },
        { "Enter", SDL_SCANCODE_RETURN }, { "Semicolon", SDL_SCANCODE_SEMICOLON },
        { "Quote", SDL_SCANCODE_APOSTROPHE }, { "Backquote", SDL_SCANCODE_GRAVE },
        { "Backslash", SDL_SCANCODE_BACKSLASH }, { "Comma", SDL_SCANCODE_COMMA },
        { "Period", SDL_SCANCODE_PERIOD }, { "Slash", SDL_SCANCODE_SLASH },
        { "Space", SDL_SCANCODE_SPACE }, { "NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY },
        { "NumpadSubtract", SDL_SCANCODE_KP_MINUS }, { "NumpadAdd", SDL_SCANCODE_KP_PLUS },
        { "NumpadDecimal", SDL_SCANCODE_KP_PERIOD }, { "NumpadEnter", SDL_SCANCODE_KP_ENTER },
        { "NumpadDivide", SDL_SCANCODE_KP_DIVIDE }, { "Home", SDL_SCANCODE_HOME },
        { "End", SDL_SCANCODE_END }, { "PageUp", SDL_SCANCODE_PAGEUP },
        { "PageDown", SDL_SCANCODE_PAGEDOWN }, { "ArrowUp", SDL_SCANCODE_UP },
        { "ArrowDown", SDL_SCANCODE_DOWN }, { "ArrowLeft", SDL_SCANCODE_LEFT },
        { "ArrowRight", SDL_SCANCODE_RIGHT }, { "Insert", SDL_SCANCODE_INSERT },
        { "Delete", SDL_SCANCODE_DELETE } };
    pairs.insert(pairs.end(), std::begin(named), std::end(named));
    Modifiers alt;
    alt.alt = true;
    Modifiers num;
    num.num_lock = true;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.dom);
        const keys::PcKey page = keys::pc_key_from_dom_code(p.dom);
        const keys::PcKey window = pc_key_from_sdl(p.sdl);
        // Without this, a key unknown to both lookups would pass, as two empty results agree with
        // each other.
        ASSERT_NE(page.scan, 0);
        EXPECT_EQ(page.scan, window.scan);
        EXPECT_EQ(page.grey, window.grey);
        for (const Modifiers& m : { Modifiers {}, shift(), ctrl(), alt, num })
            EXPECT_EQ(bios_word(page, m), bios_word(window, m));
    }
    // The program's keys as the page names them.
    const struct {
        const char* dom;
        Modifiers mods;
        uint16_t word;
    } program_keys[] = { { "ArrowLeft", ctrl(), keys::ctrl_left },
        { "PageUp", ctrl(), keys::ctrl_pgup }, { "NumpadAdd", {}, keys::grey_plus },
        { "Equal", shift(), 0x0D2B }, { "F10", {}, keys::f10 }, { "Escape", {}, keys::esc } };
    // The loop above only shows that page and window agree, which they could do with the same
    // wrong word. These rows tie the page names to the program's own constants and to one literal.
    for (const auto& k : program_keys)
        EXPECT_EQ(bios_word(keys::pc_key_from_dom_code(k.dom), k.mods), k.word) << k.dom;
    // Keys the PC lacked, bare modifiers and misspelt names give nothing.
    for (const char* dom : { "", "ShiftLeft", "ControlRight", "MetaLeft", "CapsLock",
             "IntlBackslash", "AudioVolumeMute", "keya", "Key", "ArrowUp " })
        EXPECT_EQ(bios_word(keys::pc_key_from_dom_code(dom), {}), 0) << '"' << dom << '"';
}

} // namespace
