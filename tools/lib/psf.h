// PC Screen Fonts (PSF version 1 and 2, optionally gzip-compressed) and their
// conversion to the program's .fnt bitmap fonts in code page 866.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace psf {

struct Font {
    int width = 0;
    int height = 0;
    int bytes_per_row = 0;
    // height * bytes_per_row bytes per glyph, top row first, bit 7 leftmost.
    std::vector<std::vector<uint8_t>> glyphs;
    // The first glyph the Unicode table gives for each single code point.
    std::map<char32_t, int> glyph_of;
};

// Parses the (decompressed) bytes of a PSF file. False with a message in
// `error` when they are not a well-formed PSF with a Unicode table.
bool parse(const std::vector<uint8_t>& bytes, Font& font, std::string& error);

// Reads a PSF file, plain or gzip-compressed.
bool load(const std::string& path, Font& font, std::string& error);

// The character a code page 866 code shows: the CP437-style symbols for the
// control codes 1..31 and 127, the code page's own table for 128..255.
char32_t cp866_glyph_char(int code);

// A glyph row changed so that the font survives being read as a DOS text
// stream, where the bytes 13 and 26 are lost or end the data.
struct RowFix {
    int code = 0;
    int row = 0;
    uint8_t from = 0;
    uint8_t to = 0;
};

struct FntFont {
    std::vector<uint8_t> bytes; // the .fnt file: height, width, 256 glyphs
    std::vector<RowFix> fixes;
    // Codes taken from hand-drawn glyphs instead of the font's: Г, П, Ф in
    // an 8-row font, the key arrows at 0xF9 and 0xFE in a 14-row font.
    std::vector<int> replaced;
};

// Builds the .fnt file of code page 866 from `font`: code 0 and 0x20 blank,
// every other code the glyph of its character. False with a message naming
// every code the font cannot fill, or when the cell is wider than 8 pixels
// or higher than 14 rows. With `own_glyphs`, every glyph is the font's as it
// is, neither hand-drawn nor changed for a text stream (a table built into
// the program reads no text stream).
bool make_fnt(const Font& font, FntFont& out, std::string& error, bool own_glyphs = false);

// A byte that a DOS text stream cannot carry (13 or 26).
constexpr bool unsafe_in_text(uint8_t b)
{
    return b == 13 || b == 26;
}

// The row byte with one pixel flipped so that it is safe in a text stream,
// choosing the pixel whose new value agrees best with the same pixel in the
// rows above and below (`above`, `below`: 0 outside the glyph).
uint8_t safe_row(uint8_t row, uint8_t above, uint8_t below);

} // namespace psf
