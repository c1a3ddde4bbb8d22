// Keys as data: the PC scan code of each key of the window's keyboard, the
// BIOS key word (scan code << 8 | character code) each PC key gives in its
// normal, Shift, Ctrl and Alt states, and the key names of the scripted
// display.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace keys {

// BIOS words of the keys the program uses.
constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t esc = 0x011B;
constexpr uint16_t f1 = 0x3B00;
constexpr uint16_t f2 = 0x3C00;
constexpr uint16_t f3 = 0x3D00;
constexpr uint16_t f4 = 0x3E00;
constexpr uint16_t f5 = 0x3F00;
constexpr uint16_t f6 = 0x4000;
constexpr uint16_t f7 = 0x4100;
constexpr uint16_t f8 = 0x4200;
constexpr uint16_t f9 = 0x4300;
constexpr uint16_t f10 = 0x4400;
constexpr uint16_t home = 0x4700;
constexpr uint16_t up = 0x4800;
constexpr uint16_t pgup = 0x4900;
constexpr uint16_t left = 0x4B00;
constexpr uint16_t right = 0x4D00;
constexpr uint16_t grey_plus = 0x4E2B;
constexpr uint16_t end = 0x4F00;
constexpr uint16_t down = 0x5000;
constexpr uint16_t pgdn = 0x5100;
constexpr uint16_t ctrl_left = 0x7300;
constexpr uint16_t ctrl_right = 0x7400;
constexpr uint16_t ctrl_end = 0x7500;
constexpr uint16_t ctrl_pgdn = 0x7600;
constexpr uint16_t ctrl_home = 0x7700;
constexpr uint16_t ctrl_pgup = 0x8400;

// The words of one PC key in its four shift states; 0 where the key gives
// nothing in that state.
struct ScanAscii {
    uint16_t normal, shift, control, alt;
};

// Indexed by the PC scan code (make code) of a key, 0x00..0x58. The keypad
// rows hold the cursor words as normal and the digits as shifted words
// (Num Lock swaps them, as on the PC).
constexpr int scan_table_size = 0x59;
extern const std::array<ScanAscii, scan_table_size> scan_to_scanascii;

// Keys with the 0xE0 prefix: the grey cursor block, grey Enter and grey "/".
// Shift does not change them.
extern const std::array<ScanAscii, scan_table_size> grey_scan_to_scanascii;

// A key of the window's keyboard as the PC saw it: its scan code and whether
// it is one of the grey (0xE0) keys.
struct PcKey {
    uint8_t scan = 0; // 0: a key the PC keyboard lacks, or a bare modifier
    bool grey = false;
};

// The PC key of an SDL scancode (US layout by position).
PcKey pc_key_from_sdl(int sdl_scancode);

// The PC key at a web page's key position (KeyboardEvent.code: "KeyA",
// "Equal", "NumpadAdd", "ArrowUp", ...; US layout by position).
PcKey pc_key_from_dom_code(std::string_view code);

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;
    bool num_lock = false;
};

// The BIOS word of a PC key in a shift state; 0 when it gives none. Alt
// wins over Ctrl, Ctrl over Shift. Caps Lock inverts Shift for letters, Num
// Lock for the keypad's digit keys.
uint16_t bios_word(PcKey key, Modifiers mods);

// The BIOS word of a scripted key name: the named keys ("Enter", "Esc",
// "Ctrl+PgUp", "Grey+", ...) and any single printable ASCII character (its
// character code with its US-layout scan code). 0 when the name is none of
// these.
uint16_t token_word(std::string_view token);

// The BIOS word of a printable ASCII character (0x21..0x7E and the blank):
// the key that types it, with its scan code; 0 for any other byte.
uint16_t ascii_word(unsigned char c);

// The named keys of the scripted display, for help texts and tests.
struct NamedKey {
    const char* name;
    uint16_t word;
};
extern const NamedKey named_keys[27];

} // namespace keys
