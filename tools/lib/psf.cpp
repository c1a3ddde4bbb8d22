/*
 * Converts a PSF console font, plain or gzipped, into a 256-glyph DOS font in code page 866 order.
 * load() unpacks the file and parse() picks the PSF version by its signature, filling the glyph
 * bitmaps and a map from code point to glyph. make_fnt() then finds each code's glyph through that
 * map, copies it, and by default substitutes some glyphs and alters rows that unsafe_in_text()
 * rejects. Failures return false with a message in error; after a failed parse the Font may be
 * partly filled and must not be used.
 */
#include "tools/lib/psf.h"

#include <bit>
#include <cstdio>
#include <zlib.h>

#include "platform/cp866.h"

namespace psf {

namespace {

constexpr int max_fnt_height = 14;
constexpr int max_fnt_width = 8;

// Does no bounds check: the caller must have made sure that four bytes exist at `at`. The top byte
// is widened first because shifting it as an int could reach the sign bit.
uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void add_mapping(Font& font, char32_t cp, int glyph)
{
    font.glyph_of.emplace(cp, glyph); // the first glyph listed wins
}

bool read_glyphs(const std::vector<uint8_t>& bytes, size_t offset, size_t count, size_t size,
    Font& font, std::string& error)
{
    // The order matters: size is tested before the division, and offset before the subtraction,
    // which would otherwise wrap. Dividing instead of multiplying count by size avoids overflow.
    // In a 4100-byte file with offset 4 and 16-byte glyphs, 4096 / 16 = 256 glyphs fit.
    if (count == 0 || size == 0 || offset > bytes.size()
        || (bytes.size() - offset) / size < count) {
        error = "glyph table is truncated";
        return false;
    }
    font.glyphs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset + i * size);
        font.glyphs[i].assign(first, first + static_cast<std::ptrdiff_t>(size));
    }
    return true;
}

// PSF1: 16-bit code points per glyph; 0xFFFE starts the sequences (ignored),
// 0xFFFF ends the glyph's entry.
bool parse_unicode_v1(const std::vector<uint8_t>& bytes, size_t at, Font& font, std::string& error)
{
    // The table carries no glyph numbers; an entry belongs to a glyph by position alone. Each one
    // must therefore be read to its terminator, even when its contents are ignored.
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > bytes.size()) {
                error = "Unicode table is truncated";
                return false;
            }
            const char32_t u = bytes[at] | (bytes[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF)
                break;
            // Once set, the flag lasts until the entry ends: 0x0041, 0xFFFE, 0x0041, 0x0301,
            // 0xFFFF maps only 0x0041.
            if (u == 0xFFFE)
                in_sequence = true;
            else if (!in_sequence)
                add_mapping(font, u, static_cast<int>(g));
        }
    }
    return true;
}

// PSF2: UTF-8 per glyph; 0xFE starts the sequences (ignored), 0xFF ends the
// glyph's entry.
bool parse_unicode_v2(const std::vector<uint8_t>& bytes, size_t at, Font& font, std::string& error)
{
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        bool in_sequence = false;
        for (;;) {
            if (at >= bytes.size()) {
                error = "Unicode table is truncated";
                return false;
            }
            if (bytes[at] == 0xFF) {
                ++at;
                break;
            }
            if (bytes[at] == 0xFE) {
                in_sequence = true;
                ++at;
                continue;
            }
            // Decode within the entry only: find its end first.
            size_t end = at;
            // Neither 0xFE nor 0xFF can occur in UTF-8, so a plain byte search cannot stop inside
            // a character. The bound also keeps the decoder from running into the next entry.
            while (end < bytes.size() && bytes[end] != 0xFF && bytes[end] != 0xFE)
                ++end;
            const char* s = reinterpret_cast<const char*>(bytes.data());
            while (at < end) {
                // The loop relies on decode_utf8 moving `at` past the character it returns.
                const char32_t u = cp866::decode_utf8(s, end, at);
                if (u == 0xFFFFFFFF) {
                    error = "Unicode table holds malformed UTF-8";
                    return false;
                }
                if (!in_sequence)
                    add_mapping(font, u, static_cast<int>(g));
            }
        }
    }
    return true;
}

bool parse_v1(const std::vector<uint8_t>& bytes, Font& font, std::string& error)
{
    if (bytes.size() < 4) {
        error = "PSF1 header is truncated";
        return false;
    }
    const uint8_t mode = bytes[2];
    // At a fixed width of 8 a row is one byte, so the height is also the glyph size in bytes. A
    // height of 0 is refused by read_glyphs.
    font.height = bytes[3];
    font.width = 8;
    font.bytes_per_row = 1;
    const size_t count = (mode & 0x01) ? 512 : 256;
    if (!read_glyphs(bytes, 4, count, font.height, font, error))
        return false;
    if (!(mode & 0x02)) {
        error = "font has no Unicode table";
        return false;
    }
    // The Unicode table directly follows the bitmaps: 256 glyphs of 16 bytes put it at 4 + 4096 =
    // 4100.
    return parse_unicode_v1(bytes, 4 + count * font.height, font, error);
}

bool parse_v2(const std::vector<uint8_t>& bytes, Font& font, std::string& error)
{
    if (bytes.size() < 32) {
        error = "PSF2 header is truncated";
        return false;
    }
    const uint32_t header_size = le32(bytes, 8);
    const uint32_t flags = le32(bytes, 12);
    const uint32_t count = le32(bytes, 16);
    const uint32_t glyph_size = le32(bytes, 20);
    const uint32_t height = le32(bytes, 24);
    const uint32_t width = le32(bytes, 28);
    // Width and height are limited before they are multiplied, so the product is at most 64 * 8 =
    // 512 and cannot overflow. Rows are padded to whole bytes: a width of 9 takes 2.
    if (width == 0 || height == 0 || width > 64 || height > 64 || count > 65536
        || glyph_size != height * ((width + 7) / 8)) {
        error = "PSF2 header is inconsistent";
        return false;
    }
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.bytes_per_row = static_cast<int>((width + 7) / 8);
    // The glyphs start at the header size the file states, not at a fixed 32, so a longer header
    // is skipped. read_glyphs checks that this offset lies within the file.
    if (!read_glyphs(bytes, header_size, count, glyph_size, font, error))
        return false;
    if (!(flags & 0x01)) {
        error = "font has no Unicode table";
        return false;
    }
    return parse_unicode_v2(bytes, header_size + size_t { count } * glyph_size, font, error);
}

} // namespace

bool parse(const std::vector<uint8_t>& bytes, Font& font, std::string& error)
{
    font = Font {};
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04)
        return parse_v1(bytes, font, error);
    if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A
        && bytes[3] == 0x86)
        return parse_v2(bytes, font, error);
    error = "not a PSF font";
    return false;
}

bool load(const std::string& path, Font& font, std::string& error)
{
    // gzread reads plain files unchanged, so one path serves both.
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[8192];
    int n;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Caps the unpacked size at 16 MiB, since a small gzip file can expand enormously. Setting
        // n to -1 sends this case down the same path as a read error, after the file is closed.
        if (bytes.size() > (16u << 20)) {
            n = -1;
            break;
        }
    }
    gzclose(f);
    if (n < 0) {
        error = "cannot read " + path;
        return false;
    }
    if (!parse(bytes, font, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Expects a code from 0 to 255. The result is the key make_fnt looks up in glyph_of, so changing
// an entry here changes which glyph the font must supply.
char32_t cp866_glyph_char(int code)
{
    // The symbols a PC shows for the control codes; ► and ◄ of codes 0x10 and
    // 0x11 are taken from the triangles U+25B6 and U+25C0, which the
    // console fonts carry.
    static constexpr char32_t low[32] = { 0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660,
        0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25B6, 0x25C0,
        0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F,
        0x2194, 0x25B2, 0x25BC };
    if (code < 0x20)
        return low[code];
    if (code == 0x7F)
        return 0x2302; // ⌂
    return cp866::to_unicode(static_cast<uint8_t>(code));
}

// Changes exactly one pixel so that the row passes unsafe_in_text, choosing the one that blends
// best with the rows above and below. It does not test the row itself, so call it only for rows
// that need changing.
uint8_t safe_row(uint8_t row, uint8_t above, uint8_t below)
{
    int best = -1;
    int best_cost = 0;
    // From the rightmost pixel leftwards, so that ties change the pixel
    // nearest the gap between cells.
    for (int bit = 0; bit < 8; ++bit) {
        const uint8_t candidate = row ^ static_cast<uint8_t>(1u << bit);
        if (unsafe_in_text(candidate))
            continue;
        const int now = (candidate >> bit) & 1;
        // Counts the vertical neighbours that differ from the flipped pixel, 0 to 2. For row 0xFF
        // between two rows of 0xFE, flipping bit 0 costs 0 and flipping any other bit costs 2.
        const int cost = (((above >> bit) & 1) != now) + (((below >> bit) & 1) != now);
        // Strictly less, so the lowest bit wins a tie.
        if (best < 0 || cost < best_cost) {
            best = bit;
            best_cost = cost;
        }
    }
    return row ^ static_cast<uint8_t>(1u << best);
}

namespace {

// Hand-drawn 8 x 8 letters. Uni2-VGA8 draws Г, П and Ф with box-drawing
// bitmaps; in an 8-row font these three are always taken from here.
const uint8_t* replacement_8x8(int code)
{
    static constexpr uint8_t ge[8] = { 0xFE, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00 };
    static constexpr uint8_t pe[8] = { 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00 };
    static constexpr uint8_t ef[8] = { 0x18, 0x7E, 0xDB, 0xDB, 0xDB, 0x7E, 0x18, 0x00 };
    switch (code) {
    case 0x83:
        return ge;
    case 0x8F:
        return pe;
    case 0x94:
        return ef;
    default:
        return nullptr;
    }
}

// Hand-drawn 8 x 14 key arrows. The status help lines name the Up/Down keys
// with code 0xF9 and the Left/Right keys with 0xFE, which the code page has
// as a dot and a square; in a 14-row font they are drawn as an up-down and
// a left-right arrow.
const uint8_t* replacement_8x14(int code)
{
    static constexpr uint8_t up_down[14]
        = { 0x00, 0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x00, 0x00 };
    static constexpr uint8_t left_right[14]
        = { 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x66, 0xFF, 0x66, 0x24, 0x00, 0x00, 0x00, 0x00 };
    switch (code) {
    case 0xF9:
        return up_down;
    case 0xFE:
        return left_right;
    default:
        return nullptr;
    }
}

// Null means that the font's own glyph is used, which is the case for every code at heights other
// than 8 and 14. The pointers refer to static tables and need no freeing.
const uint8_t* replacement(int code, int height)
{
    if (height == 8)
        return replacement_8x8(code);
    if (height == 14)
        return replacement_8x14(code);
    return nullptr;
}

} // namespace

// With own_glyphs set, the bitmaps are copied untouched: no substitutions and no altered rows. On
// failure out is left empty.
bool make_fnt(const Font& font, FntFont& out, std::string& error, bool own_glyphs)
{
    out = FntFont {};
    if (font.width < 1 || font.width > max_fnt_width || font.height < 1
        || font.height > max_fnt_height || font.bytes_per_row != 1) {
        error = "cell " + std::to_string(font.width) + "x" + std::to_string(font.height)
            + " does not fit (at most 8 wide and 14 high)";
        return false;
    }
    const int h = font.height;
    // Height, width, then h bytes for each code, the layout load_font in the picture canvas reads.
    // Zero filling already makes codes 0 and 0x20 blank.
    out.bytes.assign(2 + 256 * static_cast<size_t>(h), 0);
    out.bytes[0] = static_cast<uint8_t>(h);
    out.bytes[1] = static_cast<uint8_t>(font.width);

    std::string missing;
    for (int code = 0; code < 256; ++code) {
        if (code == 0 || code == 0x20)
            continue; // blank
        const char32_t u = cp866_glyph_char(code);
        const auto found = font.glyph_of.find(u);
        if (found == font.glyph_of.end()) {
            char text[32];
            std::snprintf(text, sizeof text, " 0x%02X (U+%04X)", code, static_cast<unsigned>(u));
            // Collected rather than returned at once, so that one message names all the missing
            // characters.
            missing += text;
            continue;
        }
        const std::vector<uint8_t>& glyph = font.glyphs[static_cast<size_t>(found->second)];
        // At height 8, code 0x41 starts at 2 + 65 * 8 = 522.
        uint8_t* dst = out.bytes.data() + 2 + static_cast<size_t>(code) * h;
        // Reached only when the font maps the character, so a substitute does not make up for a
        // missing glyph. Substitutes also bypass the row pass below and go out exactly as drawn.
        if (const uint8_t* fix = own_glyphs ? nullptr : replacement(code, h)) {
            for (int r = 0; r < h; ++r)
                dst[r] = fix[r];
            out.replaced.push_back(code);
            continue;
        }
        for (int r = 0; r < h; ++r)
            dst[r] = glyph[static_cast<size_t>(r)];
        // Works downwards in place, so `above` is a row already altered where necessary while
        // `below` is still the original. Beyond the top and bottom of the cell, rows count as
        // blank.
        for (int r = 0; r < h && !own_glyphs; ++r) {
            if (!unsafe_in_text(dst[r]))
                continue;
            const uint8_t above = r > 0 ? dst[r - 1] : 0;
            const uint8_t below = r + 1 < h ? dst[r + 1] : 0;
            const uint8_t fixed = safe_row(dst[r], above, below);
            // Recorded before the overwrite, while dst[r] still holds the old value.
            out.fixes.push_back({ code, r, dst[r], fixed });
            dst[r] = fixed;
        }
    }
    if (!missing.empty()) {
        error = "no glyph for" + missing;
        out = FntFont {};
        return false;
    }
    return true;
}

} // namespace psf
