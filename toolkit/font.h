// The two bitmap font slots, the current font and text colour, and the text
// output of the program: plain strings (OutTextxy) and markup texts whose
// "#fsCC" control groups switch font, spacing and colour and whose "@" ends
// the text (OutForxy). Every character is drawn as an opaque cell with one
// putimage of the shared cell image `sim`.
//
// Font file: byte 0 cell height (1..14), byte 1 cell width (1..8), then 256
// glyphs of `height` bytes each, one byte per pixel row, bit 7 leftmost. The
// file is read as a DOS text stream (CR dropped, byte 26 ends the data).
#pragma once

#include <cstdint>

// Glyph 0 of the font in each slot (the two header bytes lie just before
// it); null while the slot has no block.
extern unsigned char* p_mem_font[2];
// Cell width and height of each slot, from the file header.
extern int16_t X_Font[2];
extern int16_t Y_Font[2];

// The current font and text colour, set by UseFont.
extern unsigned char* p_font;
extern int x_font;
extern int y_font;
extern int y05_font; // y_font / 2
extern int cp; // text colour 0..15

// The cell image handed to putimage: word 0 width - 1, word 1 height - 1,
// then the pixel rows (four plane bytes per row on a colour display, one on
// a monochrome one).
extern int16_t sim[60];

// Plane bits of the colours 0..15: intensity, red, green, blue.
extern const uint16_t Ic[16];
extern const uint16_t Rc[16];
extern const uint16_t Gc[16];
extern const uint16_t Bc[16];

// Size of a slot's block: two header bytes and 256 glyphs of up to 14 rows.
constexpr int font_block_size = 2 + 256 * 14;

// Loads font file `name` into slot 0 or 1. Returns 0, or 34 (bad slot),
// 30 (cannot open), 31 (length unknown), 32 (no memory), 33 (read failed, or
// the file does not fit the block: longer than font_block_size, higher than
// 14 rows, wider than 8 pixels or of width 0; the slot is then left empty).
int LoadFont(const char* name, int font_number);
// Makes slot `font_number` current with text colour `c`. 0, 34 or 35.
int UseFont(int font_number, int c);
// Draws `ts` in the current font and colour; x is the left edge of the first
// cell, the cells cover rows y - y_font - 1 .. y - 2; `xx` extra pixels go
// between cells.
void OutTextxy(int x, int y, const char* ts, int xx);
// Draws a markup text up to its "@" (or its NUL). Returns 0, or the error of
// UseFont from a control group (drawing stops there).
int OutForxy(int x, int y, const char* ts);
// Releases both slots.
void NullFont();

// Releases the fonts and clears the current font, for tests.
void font_reset();
