// The key codes the screens act on: character codes for Enter and Esc, scan
// codes (the second code of an extended key) for the rest.
#pragma once

constexpr int kEnter = 13;
constexpr int kEsc = 27;
// The character "+": the main row's Shift+"=" does what the grey "+" does.
constexpr int kPlus = '+';
constexpr int kF1 = 59;
constexpr int kF2 = 60;
constexpr int kF3 = 61;
constexpr int kF4 = 62;
constexpr int kF5 = 63;
constexpr int kF6 = 64;
constexpr int kF7 = 65;
constexpr int kF8 = 66;
constexpr int kF9 = 67;
constexpr int kF10 = 68;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kGreyPlus = 78;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kCtrlLeft = 115;
constexpr int kCtrlRight = 116;
constexpr int kCtrlEnd = 117;
constexpr int kCtrlPgDn = 118;
constexpr int kCtrlHome = 119;
constexpr int kCtrlPgUp = 132;

// The two halves of a BIOS key word (scan code << 8 | character code).
constexpr int key_character(int word)
{
    return word & 0xFF;
}
constexpr int key_scan(int word)
{
    return (word >> 8) & 0xFF;
}
