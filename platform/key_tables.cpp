#include "platform/key_tables.h"

#include <SDL.h>

namespace keys {

namespace {

constexpr uint16_t w(int scan, int ascii)
{
    return static_cast<uint16_t>(scan << 8 | ascii);
}

// A letter key: lower and upper case, Ctrl gives the control character,
// Alt the scan code alone.
constexpr ScanAscii letter(int scan, char c)
{
    return { w(scan, c), w(scan, c - 'a' + 'A'), w(scan, c - 'a' + 1), w(scan, 0) };
}

// F1-F10 give 0x3B..0x44, shifted 0x54.., with Ctrl 0x5E.., with Alt 0x68...
constexpr ScanAscii function_key(int n)
{
    return { w(0x3B + n, 0), w(0x54 + n, 0), w(0x5E + n, 0), w(0x68 + n, 0) };
}

constexpr std::array<ScanAscii, scan_table_size> make_scan_table()
{
    std::array<ScanAscii, scan_table_size> t {};
    t[0x01] = { w(0x01, 0x1B), w(0x01, 0x1B), w(0x01, 0x1B), w(0x01, 0) };
    // Top row: digits and their shifted signs; Alt+digit gives 0x78...
    constexpr char digits[] = "1234567890";
    constexpr char shifted[] = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i)
        t[0x02 + i] = { w(0x02 + i, digits[i]), w(0x02 + i, shifted[i]), 0, w(0x78 + i, 0) };
    t[0x03].control = w(0x03, 0); // Ctrl+2 is the NUL character
    t[0x07].control = w(0x07, 0x1E); // Ctrl+6
    t[0x0C] = { w(0x0C, '-'), w(0x0C, '_'), w(0x0C, 0x1F), w(0x82, 0) };
    t[0x0D] = { w(0x0D, '='), w(0x0D, '+'), 0, w(0x83, 0) };
    t[0x0E] = { w(0x0E, 0x08), w(0x0E, 0x08), w(0x0E, 0x7F), w(0x0E, 0) };
    t[0x0F] = { w(0x0F, 0x09), w(0x0F, 0), w(0x94, 0), w(0xA5, 0) };
    constexpr char row1[] = "qwertyuiop";
    for (int i = 0; i < 10; ++i)
        t[0x10 + i] = letter(0x10 + i, row1[i]);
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
    t[0x39] = { w(0x39, ' '), w(0x39, ' '), w(0x39, ' '), w(0x39, ' ') };
    for (int n = 0; n < 10; ++n)
        t[0x3B + n] = function_key(n);
    // Keypad: cursor words normally, digits when shifted (or with Num Lock).
    t[0x47] = { w(0x47, 0), w(0x47, '7'), w(0x77, 0), 0 };
    t[0x48] = { w(0x48, 0), w(0x48, '8'), w(0x8D, 0), 0 };
    t[0x49] = { w(0x49, 0), w(0x49, '9'), w(0x84, 0), 0 };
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
    t[0x57] = { w(0x85, 0), w(0x87, 0), w(0x89, 0), w(0x8B, 0) };
    t[0x58] = { w(0x86, 0), w(0x88, 0), w(0x8A, 0), w(0x8C, 0) };
    return t;
}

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
    constexpr Grey block[] = { { 0x47, 0x77, 0x97 }, { 0x48, 0x8D, 0x98 }, { 0x49, 0x84, 0x99 },
        { 0x4B, 0x73, 0x9B }, { 0x4D, 0x74, 0x9D }, { 0x4F, 0x75, 0x9F }, { 0x50, 0x91, 0xA0 },
        { 0x51, 0x76, 0xA1 }, { 0x52, 0x92, 0xA2 }, { 0x53, 0x93, 0xA3 } };
    for (const Grey& g : block)
        t[g.scan] = { w(g.scan, 0), w(g.scan, 0), w(g.control, 0), w(g.alt, 0) };
    return t;
}

// SDL scancodes (positions on a US keyboard) and the PC keys at them.
struct SdlKey {
    int sdl;
    PcKey pc;
};

constexpr SdlKey sdl_keys[] = {
    { SDL_SCANCODE_ESCAPE, { 0x01 } },
    { SDL_SCANCODE_1, { 0x02 } },
    { SDL_SCANCODE_2, { 0x03 } },
    { SDL_SCANCODE_3, { 0x04 } },
    { SDL_SCANCODE_4, { 0x05 } },
    { SDL_SCANCODE_5, { 0x06 } },
    { SDL_SCANCODE_6, { 0x07 } },
    { SDL_SCANCODE_7, { 0x08 } },
    { SDL_SCANCODE_8, { 0x09 } },
    { SDL_SCANCODE_9, { 0x0A } },
    { SDL_SCANCODE_0, { 0x0B } },
    { SDL_SCANCODE_MINUS, { 0x0C } },
    { SDL_SCANCODE_EQUALS, { 0x0D } },
    { SDL_SCANCODE_BACKSPACE, { 0x0E } },
    { SDL_SCANCODE_TAB, { 0x0F } },
    { SDL_SCANCODE_Q, { 0x10 } },
    { SDL_SCANCODE_W, { 0x11 } },
    { SDL_SCANCODE_E, { 0x12 } },
    { SDL_SCANCODE_R, { 0x13 } },
    { SDL_SCANCODE_T, { 0x14 } },
    { SDL_SCANCODE_Y, { 0x15 } },
    { SDL_SCANCODE_U, { 0x16 } },
    { SDL_SCANCODE_I, { 0x17 } },
    { SDL_SCANCODE_O, { 0x18 } },
    { SDL_SCANCODE_P, { 0x19 } },
    { SDL_SCANCODE_LEFTBRACKET, { 0x1A } },
    { SDL_SCANCODE_RIGHTBRACKET, { 0x1B } },
    { SDL_SCANCODE_RETURN, { 0x1C } },
    { SDL_SCANCODE_A, { 0x1E } },
    { SDL_SCANCODE_S, { 0x1F } },
    { SDL_SCANCODE_D, { 0x20 } },
    { SDL_SCANCODE_F, { 0x21 } },
    { SDL_SCANCODE_G, { 0x22 } },
    { SDL_SCANCODE_H, { 0x23 } },
    { SDL_SCANCODE_J, { 0x24 } },
    { SDL_SCANCODE_K, { 0x25 } },
    { SDL_SCANCODE_L, { 0x26 } },
    { SDL_SCANCODE_SEMICOLON, { 0x27 } },
    { SDL_SCANCODE_APOSTROPHE, { 0x28 } },
    { SDL_SCANCODE_GRAVE, { 0x29 } },
    { SDL_SCANCODE_BACKSLASH, { 0x2B } },
    { SDL_SCANCODE_Z, { 0x2C } },
    { SDL_SCANCODE_X, { 0x2D } },
    { SDL_SCANCODE_C, { 0x2E } },
    { SDL_SCANCODE_V, { 0x2F } },
    { SDL_SCANCODE_B, { 0x30 } },
    { SDL_SCANCODE_N, { 0x31 } },
    { SDL_SCANCODE_M, { 0x32 } },
    { SDL_SCANCODE_COMMA, { 0x33 } },
    { SDL_SCANCODE_PERIOD, { 0x34 } },
    { SDL_SCANCODE_SLASH, { 0x35 } },
    { SDL_SCANCODE_KP_MULTIPLY, { 0x37 } },
    { SDL_SCANCODE_SPACE, { 0x39 } },
    { SDL_SCANCODE_F1, { 0x3B } },
    { SDL_SCANCODE_F2, { 0x3C } },
    { SDL_SCANCODE_F3, { 0x3D } },
    { SDL_SCANCODE_F4, { 0x3E } },
    { SDL_SCANCODE_F5, { 0x3F } },
    { SDL_SCANCODE_F6, { 0x40 } },
    { SDL_SCANCODE_F7, { 0x41 } },
    { SDL_SCANCODE_F8, { 0x42 } },
    { SDL_SCANCODE_F9, { 0x43 } },
    { SDL_SCANCODE_F10, { 0x44 } },
    { SDL_SCANCODE_KP_7, { 0x47 } },
    { SDL_SCANCODE_KP_8, { 0x48 } },
    { SDL_SCANCODE_KP_9, { 0x49 } },
    { SDL_SCANCODE_KP_MINUS, { 0x4A } },
    { SDL_SCANCODE_KP_4, { 0x4B } },
    { SDL_SCANCODE_KP_5, { 0x4C } },
    { SDL_SCANCODE_KP_6, { 0x4D } },
    { SDL_SCANCODE_KP_PLUS, { 0x4E } },
    { SDL_SCANCODE_KP_1, { 0x4F } },
    { SDL_SCANCODE_KP_2, { 0x50 } },
    { SDL_SCANCODE_KP_3, { 0x51 } },
    { SDL_SCANCODE_KP_0, { 0x52 } },
    { SDL_SCANCODE_KP_PERIOD, { 0x53 } },
    { SDL_SCANCODE_F11, { 0x57 } },
    { SDL_SCANCODE_F12, { 0x58 } },
    { SDL_SCANCODE_KP_ENTER, { 0x1C, true } },
    { SDL_SCANCODE_KP_DIVIDE, { 0x35, true } },
    { SDL_SCANCODE_HOME, { 0x47, true } },
    { SDL_SCANCODE_UP, { 0x48, true } },
    { SDL_SCANCODE_PAGEUP, { 0x49, true } },
    { SDL_SCANCODE_LEFT, { 0x4B, true } },
    { SDL_SCANCODE_RIGHT, { 0x4D, true } },
    { SDL_SCANCODE_END, { 0x4F, true } },
    { SDL_SCANCODE_DOWN, { 0x50, true } },
    { SDL_SCANCODE_PAGEDOWN, { 0x51, true } },
    { SDL_SCANCODE_INSERT, { 0x52, true } },
    { SDL_SCANCODE_DELETE, { 0x53, true } },
};

// Web page key positions (KeyboardEvent.code) and the PC keys at them.
struct DomKey {
    std::string_view code;
    PcKey pc;
};

constexpr DomKey dom_keys[] = {
    { "Escape", { 0x01 } },
    { "Digit1", { 0x02 } },
    { "Digit2", { 0x03 } },
    { "Digit3", { 0x04 } },
    { "Digit4", { 0x05 } },
    { "Digit5", { 0x06 } },
    { "Digit6", { 0x07 } },
    { "Digit7", { 0x08 } },
    { "Digit8", { 0x09 } },
    { "Digit9", { 0x0A } },
    { "Digit0", { 0x0B } },
    { "Minus", { 0x0C } },
    { "Equal", { 0x0D } },
    { "Backspace", { 0x0E } },
    { "Tab", { 0x0F } },
    { "KeyQ", { 0x10 } },
    { "KeyW", { 0x11 } },
    { "KeyE", { 0x12 } },
    { "KeyR", { 0x13 } },
    { "KeyT", { 0x14 } },
    { "KeyY", { 0x15 } },
    { "KeyU", { 0x16 } },
    { "KeyI", { 0x17 } },
    { "KeyO", { 0x18 } },
    { "KeyP", { 0x19 } },
    { "BracketLeft", { 0x1A } },
    { "BracketRight", { 0x1B } },
    { "Enter", { 0x1C } },
    { "KeyA", { 0x1E } },
    { "KeyS", { 0x1F } },
    { "KeyD", { 0x20 } },
    { "KeyF", { 0x21 } },
    { "KeyG", { 0x22 } },
    { "KeyH", { 0x23 } },
    { "KeyJ", { 0x24 } },
    { "KeyK", { 0x25 } },
    { "KeyL", { 0x26 } },
    { "Semicolon", { 0x27 } },
    { "Quote", { 0x28 } },
    { "Backquote", { 0x29 } },
    { "Backslash", { 0x2B } },
    { "KeyZ", { 0x2C } },
    { "KeyX", { 0x2D } },
    { "KeyC", { 0x2E } },
    { "KeyV", { 0x2F } },
    { "KeyB", { 0x30 } },
    { "KeyN", { 0x31 } },
    { "KeyM", { 0x32 } },
    { "Comma", { 0x33 } },
    { "Period", { 0x34 } },
    { "Slash", { 0x35 } },
    { "NumpadMultiply", { 0x37 } },
    { "Space", { 0x39 } },
    { "F1", { 0x3B } },
    { "F2", { 0x3C } },
    { "F3", { 0x3D } },
    { "F4", { 0x3E } },
    { "F5", { 0x3F } },
    { "F6", { 0x40 } },
    { "F7", { 0x41 } },
    { "F8", { 0x42 } },
    { "F9", { 0x43 } },
    { "F10", { 0x44 } },
    { "Numpad7", { 0x47 } },
    { "Numpad8", { 0x48 } },
    { "Numpad9", { 0x49 } },
    { "NumpadSubtract", { 0x4A } },
    { "Numpad4", { 0x4B } },
    { "Numpad5", { 0x4C } },
    { "Numpad6", { 0x4D } },
    { "NumpadAdd", { 0x4E } },
    { "Numpad1", { 0x4F } },
    { "Numpad2", { 0x50 } },
    { "Numpad3", { 0x51 } },
    { "Numpad0", { 0x52 } },
    { "NumpadDecimal", { 0x53 } },
    { "F11", { 0x57 } },
    { "F12", { 0x58 } },
    { "NumpadEnter", { 0x1C, true } },
    { "NumpadDivide", { 0x35, true } },
    { "Home", { 0x47, true } },
    { "ArrowUp", { 0x48, true } },
    { "PageUp", { 0x49, true } },
    { "ArrowLeft", { 0x4B, true } },
    { "ArrowRight", { 0x4D, true } },
    { "End", { 0x4F, true } },
    { "ArrowDown", { 0x50, true } },
    { "PageDown", { 0x51, true } },
    { "Insert", { 0x52, true } },
    { "Delete", { 0x53, true } },
};

constexpr std::array<PcKey, SDL_NUM_SCANCODES> make_sdl_table()
{
    std::array<PcKey, SDL_NUM_SCANCODES> t {};
    for (const SdlKey& k : sdl_keys)
        t[k.sdl] = k.pc;
    return t;
}

constexpr std::array<PcKey, SDL_NUM_SCANCODES> sdl_table = make_sdl_table();

bool is_letter_key(uint8_t scan)
{
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26)
        || (scan >= 0x2C && scan <= 0x32);
}

bool is_keypad_digit_key(uint8_t scan)
{
    return scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E;
}

} // namespace

constexpr std::array<ScanAscii, scan_table_size> scan_to_scanascii = make_scan_table();
constexpr std::array<ScanAscii, scan_table_size> grey_scan_to_scanascii = make_grey_table();

const NamedKey named_keys[20] = {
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
    if (sdl_scancode < 0 || sdl_scancode >= SDL_NUM_SCANCODES)
        return {};
    return sdl_table[sdl_scancode];
}

PcKey pc_key_from_dom_code(std::string_view code)
{
    for (const DomKey& k : dom_keys)
        if (k.code == code)
            return k.pc;
    return {};
}

uint16_t bios_word(PcKey key, Modifiers mods)
{
    if (key.scan == 0 || key.scan >= scan_table_size)
        return 0;
    const ScanAscii& e = key.grey ? grey_scan_to_scanascii[key.scan] : scan_to_scanascii[key.scan];
    if (mods.alt)
        return e.alt;
    if (mods.ctrl)
        return e.control;
    bool shift = mods.shift;
    if (!key.grey && mods.caps_lock && is_letter_key(key.scan))
        shift = !shift;
    if (!key.grey && mods.num_lock && is_keypad_digit_key(key.scan))
        shift = !shift;
    return shift ? e.shift : e.normal;
}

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
    for (const NamedKey& k : named_keys)
        if (token == k.name)
            return k.word;
    if (token.size() == 1 && token[0] != ' ')
        return ascii_word(static_cast<unsigned char>(token[0]));
    return 0;
}

} // namespace keys
