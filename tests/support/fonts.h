// Fonts made by the tests, in the program's font file format (height,
// width, then one byte a glyph row).
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace testing_support {

// Every glyph solid ink except the blank space, so that cells are easy to
// find; the line end (code 10) gets `line_end_row` in each row.
inline std::string solid_font(int height, uint8_t line_end_row = 0xFF)
{
    std::string f = { static_cast<char>(height), 8 };
    for (int code = 0; code < 256; ++code) {
        const uint8_t row = code == ' ' ? 0x00 : code == '\n' ? line_end_row : 0xFF;
        f += std::string(static_cast<size_t>(height), static_cast<char>(row));
    }
    return f;
}

// An 8 x 8 font whose every glyph row is the glyph's own code (codes 13 and
// 26 stay blank: a DOS text stream cannot hold them), so that a test can
// read back the text drawn at a place.
inline std::string readable_font()
{
    std::string bytes = { 8, 8 };
    for (int c = 0; c < 256; ++c)
        bytes.append(8, c == 13 || c == 26 ? '\0' : static_cast<char>(c));
    return bytes;
}

// The n characters drawn with the readable font from the cell whose left
// edge is x and whose top row is top, spacing pixels apart, in colour c.
inline std::string read_text(int x, int top, int n, unsigned c, int spacing = 0)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        for (int b = 0; b < 8; ++b)
            code = code << 1 | (getpixel(x + i * (8 + spacing) + b, top) == c ? 1 : 0);
        s += static_cast<char>(code);
    }
    return s;
}

} // namespace testing_support
