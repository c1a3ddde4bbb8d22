/*
 * Turns a key, however it is named, into the 16-bit BIOS word that the rest of the program
 * compares. SDL scancodes and KeyboardEvent.code strings go through one shared position list to a
 * PcKey, and bios_word then picks a word from the plain or the grey table according to the
 * modifiers. Scripted names and single characters skip the PcKey step and reach a word through
 * token_word and ascii_word. The tables are constant, so the lookups need no set-up and no
 * particular order of calls. A zero scan code or a zero word means "no such key" at every stage.
 */
#include "platform/key_tables.h"

#include <SDL.h>

namespace keys {

namespace {

// The shift binds tighter than the bitwise or, so the scan code fills the high byte and the
// character the low one: w(0x1C, 0x0D) is 0x1C0D, the value of enter. A character above 0xFF would
// spill into the scan code.
constexpr uint16_t w(int scan, int ascii)
{
    return static_cast<uint16_t>(scan << 8 | ascii);
}

// A letter key: lower and upper case, Ctrl gives the control character,
// Alt the scan code alone.
constexpr ScanAscii letter(int scan, char c)
{
    // The arithmetic holds only for a lower-case c. For 'q' at 0x10 it gives 0x1071, 0x1051,
    // 0x1011 (the 17th letter, so control character 17) and 0x1000.
    return { w(scan, c), w(scan, c - 'a' + 'A'), w(scan, c - 'a' + 1), w(scan, 0) };
}

// F1-F10 give 0x3B..0x44, shifted 0x54.., with Ctrl 0x5E.., with Alt 0x68...
constexpr ScanAscii function_key(int n)
{
    // n counts from 0, so F1 is n = 0 and F10 is n = 9, which gives 0x4400, 0x5D00, 0x6700 and
    // 0x7100. F11 and F12 do not continue these runs and are entered by hand in make_scan_table.
    return { w(0x3B + n, 0), w(0x54 + n, 0), w(0x5E + n, 0), w(0x68 + n, 0) };
}

// Positions that are not assigned, such as 0x1D or 0x2A, keep four zero words, and bios_word then
// reports no key for them.
constexpr std::array<ScanAscii, scan_table_size> make_scan_table()
{
    std::array<ScanAscii, scan_table_size> t {};
    t[0x01] = { w(0x01, 0x1B), w(0x01, 0x1B), w(0x01, 0x1B), w(0x01, 0) };
    // Top row: digits and their shifted signs; Alt+digit gives 0x78...
    constexpr char digits[] = "1234567890";
    constexpr char shifted[] = "!@#$%^&*()";
    // For i = 0 this gives scan 0x02 with '1' (0x0231), '!' (0x0221) and Alt 0x7800; i = 9 is the
    // "0" key at 0x0B with Alt 0x8100. The two strings must stay in step, position by position.
    for (int i = 0; i < 10; ++i)
        t[0x02 + i] = { w(0x02 + i, digits[i]), w(0x02 + i, shifted[i]), 0, w(0x78 + i, 0) };
    // This and the next line must come after the loop, which writes whole entries with a control
    // word of 0. The word is 0x0300, so although its character is 0 it still differs from "no
    // key".
    t[0x03].control = w(0x03, 0); // Ctrl+2 is the NUL character
    t[0x07].control = w(0x07, 0x1E); // Ctrl+6
    t[0x0C] = { w(0x0C, '-'), w(0x0C, '_'), w(0x0C, 0x1F), w(0x82, 0) };
    t[0x0D] = { w(0x0D, '='), w(0x0D, '+'), 0, w(0x83, 0) };
    t[0x0E] = { w(0x0E, 0x08), w(0x0E, 0x08), w(0x0E, 0x7F), w(0x0E, 0) };
    // Shift+Tab has no character, only the scan code 0x0F, so getch returns 0 first and 0x0F on
    // the next call.
    t[0x0F] = { w(0x0F, 0x09), w(0x0F, 0), w(0x94, 0), w(0xA5, 0) };
    constexpr char row1[] = "qwertyuiop";
    for (int i = 0; i < 10; ++i)
        t[0x10 + i] = letter(0x10 + i, row1[i]);
    // Ctrl+[ carries the same character as Esc, 0x1B, but the words differ (0x1A1B against
    // 0x011B), so a reader of whole words can tell them apart.
    t[0x1A] = { w(0x1A, '['), w(0x1A, '{'), w(0x1A, 0x1B), w(0x1A, 0) };
    t[0x1B] = { w(0x1B, ']'), w(0x1B, '}'), w(0x1B, 0x1D), w(0x1B, 0) };
    t[0x1C] = { w(0x1C, 0x0D), w(0x1C, 0x0D), w(0x1C, 0x0A), w(0x1C, 0) };
    constexpr char row2[] = "asdfghjkl";
    for (int i = 0; i < 9; ++i)
        t[0x1E + i] = letter(0x1E + i, row2[i]);
    t[0x27] = { w(0x27, ';'), w(0x27, ':'), 0, w(0x27, 0) };
    t[0x28] = { w(0x28, '\''), w(0x28, '"'), 0, w(0x28, 0) };
    t[0x29] = { w(0x29, '`'), w(0x29, '~'), 0, w(0x29, 0) };
    t[0x2B] = { w(0x2B, '\\'), w(0x2B, '|'), w(0x2B, 0x1C), w(0x2B, 0) };
    constexpr char row3[] = "zxcvbnm";
    for (int i = 0; i < 7; ++i)
        t[0x2C + i] = letter(0x2C + i, row3[i]);
    t[0x33] = { w(0x33, ','), w(0x33, '<'), 0, w(0x33, 0) };
    t[0x34] = { w(0x34, '.'), w(0x34, '>'), 0, w(0x34, 0) };
    t[0x35] = { w(0x35, '/'), w(0x35, '?'), 0, w(0x35, 0) };
    t[0x37] = { w(0x37, '*'), w(0x37, '*'), w(0x96, 0), w(0x37, 0) };
    // Unlike the other character keys here, the space bar keeps its character with Alt as well, so
    // it gives 0x3920 in all four states.
    t[0x39] = { w(0x39, ' '), w(0x39, ' '), w(0x39, ' '), w(0x39, ' ') };
    for (int n = 0; n < 10; ++n)
        t[0x3B + n] = function_key(n);
    // Keypad: cursor words normally, digits when shifted (or with Num Lock).
    t[0x47] = { w(0x47, 0), w(0x47, '7'), w(0x77, 0), 0 };
    t[0x48] = { w(0x48, 0), w(0x48, '8'), w(0x8D, 0), 0 };
    t[0x49] = { w(0x49, 0), w(0x49, '9'), w(0x84, 0), 0 };
    // The keypad's minus and plus type the same character with and without Shift, which is why
    // is_keypad_digit_key leaves them out. The plus gives 0x4E2B, the value of grey_plus.
    t[0x4A] = { w(0x4A, '-'), w(0x4A, '-'), w(0x8E, 0), w(0x4A, 0) };
    t[0x4B] = { w(0x4B, 0), w(0x4B, '4'), w(0x73, 0), 0 };
    t[0x4C] = { w(0x4C, 0), w(0x4C, '5'), w(0x8F, 0), 0 };
    t[0x4D] = { w(0x4D, 0), w(0x4D, '6'), w(0x74, 0), 0 };
    t[0x4E] = { w(0x4E, '+'), w(0x4E, '+'), w(0x90, 0), w(0x4E, 0) };
    t[0x4F] = { w(0x4F, 0), w(0x4F, '1'), w(0x75, 0), 0 };
    t[0x50] = { w(0x50, 0), w(0x50, '2'), w(0x91, 0), 0 };
    t[0x51] = { w(0x51, 0), w(0x51, '3'), w(0x76, 0), 0 };
    t[0x52] = { w(0x52, 0), w(0x52, '0'), w(0x92, 0), 0 };
    t[0x53] = { w(0x53, 0), w(0x53, '.'), w(0x93, 0), 0 };
    // For F11 and F12 the high byte is not the key's own position: plain F11 sits at index 0x57
    // but gives 0x8500.
    t[0x57] = { w(0x85, 0), w(0x87, 0), w(0x89, 0), w(0x8B, 0) };
    t[0x58] = { w(0x86, 0), w(0x88, 0), w(0x8A, 0), w(0x8C, 0) };
    return t;
}

// Grey keys share scan codes with keys of the main table, so they need a table of their own.
// Normal and Shift words are equal in each entry, which is how Shift comes to have no effect on
// them. Positions not filled in here stay 0.
constexpr std::array<ScanAscii, scan_table_size> make_grey_table()
{
    std::array<ScanAscii, scan_table_size> t {};
    t[0x1C] = { w(0x1C, 0x0D), w(0x1C, 0x0D), w(0x1C, 0x0A), w(0xA6, 0) };
    t[0x35] = { w(0x35, '/'), w(0x35, '/'), w(0x95, 0), w(0xA4, 0) };
    // The grey cursor block gives the keypad's cursor words; Alt gives the
    // enhanced keyboard's codes.
    struct Grey {
        int scan, control, alt;
    };
    // The first row is Home: 0x4700 plain or shifted, 0x7700 with Ctrl (ctrl_home) and 0x9700 with
    // Alt.
    constexpr Grey block[] = { { 0x47, 0x77, 0x97 }, { 0x48, 0x8D, 0x98 }, { 0x49, 0x84, 0x99 },
        { 0x4B, 0x73, 0x9B }, { 0x4D, 0x74, 0x9D }, { 0x4F, 0x75, 0x9F }, { 0x50, 0x91, 0xA0 },
        { 0x51, 0x76, 0xA1 }, { 0x52, 0x92, 0xA2 }, { 0x53, 0x93, 0xA3 } };
    for (const Grey& g : block)
        t[g.scan] = { w(g.scan, 0), w(g.scan, 0), w(g.control, 0), w(g.alt, 0) };
    return t;
}

// Key positions on a US keyboard, as SDL's scancode and as the web page's
// KeyboardEvent.code name them, and the PC key at each.
struct KeyPosition {
    // Serves as an index in make_sdl_table, so it must lie in 0..SDL_NUM_SCANCODES - 1; a value
    // outside fails to compile.
    int sdl;
    std::string_view dom;
    PcKey pc;
};

// Both lookups, by SDL scancode and by DOM code, draw on this list, so a key added here is known
// to both. Bare modifiers have no row; their state reaches bios_word through Modifiers instead.
// Rows may share a scan code, as Enter and NumpadEnter do, as long as the grey flag tells them
// apart.
constexpr KeyPosition key_positions[] = {
    { SDL_SCANCODE_ESCAPE, "Escape", { 0x01 } },
    { SDL_SCANCODE_1, "Digit1", { 0x02 } },
    { SDL_SCANCODE_2, "Digit2", { 0x03 } },
    { SDL_SCANCODE_3, "Digit3", { 0x04 } },
    { SDL_SCANCODE_4, "Digit4", { 0x05 } },
    { SDL_SCANCODE_5, "Digit5", { 0x06 } },
    { SDL_SCANCODE_6, "Digit6", { 0x07 } },
    { SDL_SCANCODE_7, "Digit7", { 0x08 } },
    { SDL_SCANCODE_8, "Digit8", { 0x09 } },
    { SDL_SCANCODE_9, "Digit9", { 0x0A } },
    { SDL_SCANCODE_0, "Digit0", { 0x0B } },
    { SDL_SCANCODE_MINUS, "Minus", { 0x0C } },
    { SDL_SCANCODE_EQUALS, "Equal", { 0x0D } },
    { SDL_SCANCODE_BACKSPACE, "Backspace", { 0x0E } },
    { SDL_SCANCODE_TAB, "Tab", { 0x0F } },
    { SDL_SCANCODE_Q, "KeyQ", { 0x10 } },
    { SDL_SCANCODE_W, "KeyW", { 0x11 } },
    { SDL_SCANCODE_E, "KeyE", { 0x12 } },
    { SDL_SCANCODE_R, "KeyR", { 0x13 } },
    { SDL_SCANCODE_T, "KeyT", { 0x14 } },
    { SDL_SCANCODE_Y, "KeyY", { 0x15 } },
    { SDL_SCANCODE_U, "KeyU", { 0x16 } },
    { SDL_SCANCODE_I, "KeyI", { 0x17 } },
    { SDL_SCANCODE_O, "KeyO", { 0x18 } },
    { SDL_SCANCODE_P, "KeyP", { 0x19 } },
    { SDL_SCANCODE_LEFTBRACKET, "BracketLeft", { 0x1A } },
    { SDL_SCANCODE_RIGHTBRACKET, "BracketRight", { 0x1B } },
    { SDL_SCANCODE_RETURN, "Enter", { 0x1C } },
    { SDL_SCANCODE_A, "KeyA", { 0x1E } },
    { SDL_SCANCODE_S, "KeyS", { 0x1F } },
    { SDL_SCANCODE_D, "KeyD", { 0x20 } },
    { SDL_SCANCODE_F, "KeyF", { 0x21 } },
    { SDL_SCANCODE_G, "KeyG", { 0x22 } },
    { SDL_SCANCODE_H, "KeyH", { 0x23 } },
    { SDL_SCANCODE_J, "KeyJ", { 0x24 } },
    { SDL_SCANCODE_K, "KeyK", { 0x25 } },
    { SDL_SCANCODE_L, "KeyL", { 0x26 } },
    { SDL_SCANCODE_SEMICOLON, "Semicolon", { 0x27 } },
    { SDL_SCANCODE_APOSTROPHE, "Quote", { 0x28 } },
    { SDL_SCANCODE_GRAVE, "Backquote", { 0x29 } },
    { SDL_SCANCODE_BACKSLASH, "Backslash", { 0x2B } },
    { SDL_SCANCODE_Z, "KeyZ", { 0x2C } },
    { SDL_SCANCODE_X, "KeyX", { 0x2D } },
    { SDL_SCANCODE_C, "KeyC", { 0x2E } },
    { SDL_SCANCODE_V, "KeyV", { 0x2F } },
    { SDL_SCANCODE_B, "KeyB", { 0x30 } },
    { SDL_SCANCODE_N, "KeyN", { 0x31 } },
    { SDL_SCANCODE_M, "KeyM", { 0x32 } },
    { SDL_SCANCODE_COMMA, "Comma", { 0x33 } },
    { SDL_SCANCODE_PERIOD, "Period", { 0x34 } },
    { SDL_SCANCODE_SLASH, "Slash", { 0x35 } },
    { SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply", { 0x37 } },
    { SDL_SCANCODE_SPACE, "Space", { 0x39 } },
    { SDL_SCANCODE_F1, "F1", { 0x3B } },
    { SDL_SCANCODE_F2, "F2", { 0x3C } },
    { SDL_SCANCODE_F3, "F3", { 0x3D } },
    { SDL_SCANCODE_F4, "F4", { 0x3E } },
    { SDL_SCANCODE_F5, "F5", { 0x3F } },
    { SDL_SCANCODE_F6, "F6", { 0x40 } },
    { SDL_SCANCODE_F7, "F7", { 0x41 } },
    { SDL_SCANCODE_F8, "F8", { 0x42 } },
    { SDL_SCANCODE_F9, "F9", { 0x43 } },
    { SDL_SCANCODE_F10, "F10", { 0x44 } },
    { SDL_SCANCODE_KP_7, "Numpad7", { 0x47 } },
    { SDL_SCANCODE_KP_8, "Numpad8", { 0x48 } },
    { SDL_SCANCODE_KP_9, "Numpad9", { 0x49 } },
    { SDL_SCANCODE_KP_MINUS, "NumpadSubtract", { 0x4A } },
    { SDL_SCANCODE_KP_4, "Numpad4", { 0x4B } },
    { SDL_SCANCODE_KP_5, "Numpad5", { 0x4C } },
    { SDL_SCANCODE_KP_6, "Numpad6", { 0x4D } },
    { SDL_SCANCODE_KP_PLUS, "NumpadAdd", { 0x4E } },
    { SDL_SCANCODE_KP_1, "Numpad1", { 0x4F } },
    { SDL_SCANCODE_KP_2, "Numpad2", { 0x50 } },
    { SDL_SCANCODE_KP_3, "Numpad3", { 0x51 } },
    { SDL_SCANCODE_KP_0, "Numpad0", { 0x52 } },
    { SDL_SCANCODE_KP_PERIOD, "NumpadDecimal", { 0x53 } },
    { SDL_SCANCODE_F11, "F11", { 0x57 } },
    { SDL_SCANCODE_F12, "F12", { 0x58 } },
    { SDL_SCANCODE_KP_ENTER, "NumpadEnter", { 0x1C, true } },
    { SDL_SCANCODE_KP_DIVIDE, "NumpadDivide", { 0x35, true } },
    { SDL_SCANCODE_HOME, "Home", { 0x47, true } },
    { SDL_SCANCODE_UP, "ArrowUp", { 0x48, true } },
    { SDL_SCANCODE_PAGEUP, "PageUp", { 0x49, true } },
    { SDL_SCANCODE_LEFT, "ArrowLeft", { 0x4B, true } },
    { SDL_SCANCODE_RIGHT, "ArrowRight", { 0x4D, true } },
    { SDL_SCANCODE_END, "End", { 0x4F, true } },
    { SDL_SCANCODE_DOWN, "ArrowDown", { 0x50, true } },
    { SDL_SCANCODE_PAGEDOWN, "PageDown", { 0x51, true } },
    { SDL_SCANCODE_INSERT, "Insert", { 0x52, true } },
    { SDL_SCANCODE_DELETE, "Delete", { 0x53, true } },
};

// Turns the list into an array indexed by scancode, so a lookup needs no search. Scancodes without
// a row keep the default PcKey with scan 0.
constexpr std::array<PcKey, SDL_NUM_SCANCODES> make_sdl_table()
{
    std::array<PcKey, SDL_NUM_SCANCODES> t {};
    for (const KeyPosition& k : key_positions)
        t[k.sdl] = k.pc;
    return t;
}

constexpr std::array<PcKey, SDL_NUM_SCANCODES> sdl_table = make_sdl_table();

bool is_letter_key(uint8_t scan)
{
    // The three letter rows, 10 + 9 + 7 keys. The punctuation between them is left out, so Caps
    // Lock does not turn "[" into "{".
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26)
        || (scan >= 0x2C && scan <= 0x32);
}

bool is_keypad_digit_key(uint8_t scan)
{
    // Home, Up and the other grey cursor keys have these scan codes too, so the caller has to
    // check the grey flag itself.
    return scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E;
}

} // namespace

// The extern declaration in the header gives these two constants external linkage; without it each
// would be private to this source file.
constexpr std::array<ScanAscii, scan_table_size> scan_to_scanascii = make_scan_table();
constexpr std::array<ScanAscii, scan_table_size> grey_scan_to_scanascii = make_grey_table();

// token_word compares names exactly, case included. The length is also part of the declaration in
// the header, so a new name means changing both.
const NamedKey named_keys[27] = {
    { "Enter", enter },
    { "Esc", esc },
    { "Up", up },
    { "Down", down },
    { "Left", left },
    { "Right", right },
    { "Home", home },
    { "End", end },
    { "PgUp", pgup },
    { "PgDn", pgdn },
    { "F1", f1 },
    { "F2", f2 },
    { "F3", f3 },
    { "F4", f4 },
    { "F5", f5 },
    { "F6", f6 },
    { "F7", f7 },
    { "F8", f8 },
    { "F9", f9 },
    { "F10", f10 },
    { "Grey+", grey_plus },
    { "Ctrl+Left", ctrl_left },
    { "Ctrl+Right", ctrl_right },
    { "Ctrl+Home", ctrl_home },
    { "Ctrl+End", ctrl_end },
    { "Ctrl+PgUp", ctrl_pgup },
    { "Ctrl+PgDn", ctrl_pgdn },
};

PcKey pc_key_from_sdl(int sdl_scancode)
{
    // The table has no entries outside this range. SDL_SCANCODE_UNKNOWN, which is 0, passes the
    // test and finds an empty entry.
    if (sdl_scancode < 0 || sdl_scancode >= SDL_NUM_SCANCODES)
        return {};
    return sdl_table[sdl_scancode];
}

PcKey pc_key_from_dom_code(std::string_view code)
{
    for (const KeyPosition& k : key_positions)
        if (k.dom == code)
            return k.pc;
    return {};
}

uint16_t bios_word(PcKey key, Modifiers mods)
{
    // scan is a byte and can reach 0xFF, while both tables end at 0x58.
    if (key.scan == 0 || key.scan >= scan_table_size)
        return 0;
    const ScanAscii& e = key.grey ? grey_scan_to_scanascii[key.scan] : scan_to_scanascii[key.scan];
    // The Alt word is returned even when it is 0: Alt with keypad 7 gives no key and does not fall
    // through to the Ctrl or plain word.
    if (mods.alt)
        return e.alt;
    if (mods.ctrl)
        return e.control;
    bool shift = mods.shift;
    // Caps Lock and Shift cancel each other, so "A" with both gives 0x1E61, a small "a". No scan
    // code is both a letter and a keypad digit, so at most one of the two inversions applies.
    if (!key.grey && mods.caps_lock && is_letter_key(key.scan))
        shift = !shift;
    if (!key.grey && mods.num_lock && is_keypad_digit_key(key.scan))
        shift = !shift;
    return shift ? e.shift : e.normal;
}

// Searches the main table backwards, from character to key. 'A' is found as the shifted word at
// 0x1E and gives 0x1E41; '+' gives 0x0D2B from the top row, not grey_plus.
uint16_t ascii_word(unsigned char c)
{
    if (c < 0x20 || c > 0x7E)
        return 0;
    // The main keyboard types every printable character; the keypad's
    // duplicates ("*", "-", "+") are not the keys meant.
    for (int scan = 1; scan <= 0x39; ++scan) {
        if (scan == 0x37)
            continue;
        const ScanAscii& e = scan_to_scanascii[scan];
        if ((e.normal & 0xFF) == c && (e.normal >> 8) == scan)
            return e.normal;
        if ((e.shift & 0xFF) == c && (e.shift >> 8) == scan)
            return e.shift;
    }
    return 0;
}

uint16_t token_word(std::string_view token)
{
    // Names are tried before single characters; a longer token that is not in the list gives 0.
    for (const NamedKey& k : named_keys)
        if (token == k.name)
            return k.word;
    // A blank is refused here although ascii_word would accept it, and an empty token fails the
    // size test. Bytes above 0x7E get as far as ascii_word and give 0 there.
    if (token.size() == 1 && token[0] != ' ')
        return ascii_word(static_cast<unsigned char>(token[0]));
    return 0;
}

} // namespace keys
