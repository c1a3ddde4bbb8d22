#include "toolkit/font.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/config.h"
#include "platform/dostext.h"
#include "platform/graphics.h"
#include "platform/text_log.h"

// putimage reads the two size words of `sim` as little-endian 16-bit words.
static_assert(std::endian::native == std::endian::little);

unsigned char* p_mem_font[2];
int16_t X_Font[2];
int16_t Y_Font[2];

unsigned char* p_font;
int x_font;
int y_font;
int y05_font;
int cp;

int16_t sim[60];

const uint16_t Ic[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1 };
const uint16_t Rc[16] = { 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1 };
const uint16_t Gc[16] = { 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1 };
const uint16_t Bc[16] = { 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1 };

namespace {

constexpr int max_font_height = 14;
constexpr int max_font_width = 8;

unsigned char* block_of(int slot)
{
    return p_mem_font[slot] ? p_mem_font[slot] - 2 : nullptr;
}

bool slot_loaded(int slot)
{
    return p_mem_font[slot] != nullptr && block_of(slot)[0] != 0;
}

// Gives back the block of a slot. A current font taken from it is dropped
// too, so that nothing draws from released memory.
void release_slot(int slot)
{
    unsigned char* block = block_of(slot);
    if (!block)
        return;
    if (p_font == p_mem_font[slot]) {
        p_font = nullptr;
        x_font = y_font = y05_font = 0;
    }
    delete[] block;
    p_mem_font[slot] = nullptr;
    X_Font[slot] = 0;
    Y_Font[slot] = 0;
}

// Plane bytes of a cell: each plane is the background mask over the
// non-ink bits OR the text mask over the ink bits.
struct CellPlanes {
    uint8_t bg[4];
    uint8_t fg[4];
};

uint8_t plane_mask(uint16_t bit)
{
    return bit ? 0xFF : 0x00;
}

CellPlanes planes_of(unsigned background, int text)
{
    // Colours are indices 0..15; only their low four bits have planes.
    const unsigned b = background & 15u;
    const unsigned t = static_cast<unsigned>(text) & 15u;
    return { { plane_mask(Ic[b]), plane_mask(Rc[b]), plane_mask(Gc[b]), plane_mask(Bc[b]) },
        { plane_mask(Ic[t]), plane_mask(Rc[t]), plane_mask(Gc[t]), plane_mask(Bc[t]) } };
}

unsigned char* sim_rows()
{
    return reinterpret_cast<unsigned char*>(sim) + 4;
}

// Sizes `sim` for the current font.
void size_cell()
{
    sim[0] = static_cast<int16_t>(x_font - 1);
    sim[1] = static_cast<int16_t>(y_font - 1);
}

// Builds the cell of character `k` in `sim` and puts it at (xmin, ymin).
void draw_cell(int xmin, int ymin, unsigned char k, const CellPlanes& planes)
{
    const unsigned char* glyph = p_font + k * y_font;
    unsigned char* row = sim_rows();
    if (kcr == 0) {
        // Whole pairs of rows, as 16-bit words: an odd last row stays as it was.
        std::memcpy(row, glyph, static_cast<size_t>(y05_font) * 2);
    } else {
        for (int r = 0; r < y_font; ++r) {
            const uint8_t ink = glyph[r];
            const uint8_t paper = static_cast<uint8_t>(~ink);
            for (int plane = 0; plane < 4; ++plane)
                *row++
                    = static_cast<uint8_t>((paper & planes.bg[plane]) | (ink & planes.fg[plane]));
        }
    }
    putimage(xmin, ymin, sim, COPY_PUT);
}

// The inked pixels of character k's cell at (xmin, ymin) of the current
// font, added to `ink`; the paper of a cell is the colour under it.
constexpr text_log::Box kNoInk { INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN };
void add_ink(text_log::Box& ink, int xmin, int ymin, unsigned char k)
{
    const unsigned char* glyph = p_font + k * y_font;
    for (int r = 0; r < y_font; ++r) {
        const unsigned bits = glyph[r] & (0xFFu << (8 - std::min(x_font, 8))) & 0xFFu;
        if (bits == 0)
            continue;
        ink.y0 = std::min(ink.y0, ymin + r);
        ink.y1 = std::max(ink.y1, ymin + r);
        ink.x0 = std::min(ink.x0, xmin + std::countl_zero(static_cast<uint8_t>(bits)));
        ink.x1 = std::max(ink.x1, xmin + 7 - std::countr_zero(static_cast<uint8_t>(bits)));
    }
}

} // namespace

int LoadFont(const char* name, int font_number)
{
    if (font_number != 0 && font_number != 1)
        return 34;

    std::FILE* f = std::fopen(name, "rb");
    if (!f)
        return 30;
    const bool length_known = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= 0;
    std::fclose(f);
    if (!length_known)
        return 31;

    if (!p_mem_font[font_number]) {
        unsigned char* block = new (std::nothrow) unsigned char[font_block_size];
        if (!block)
            return 32;
        p_mem_font[font_number] = block + 2;
    }
    unsigned char* block = block_of(font_number);

    // A file that does not fit the block, or whose cells do not fit `sim`,
    // is refused rather than read past the block.
    std::vector<uint8_t> bytes;
    const DosReadResult read = read_dos_text(name, bytes);
    // A file that ends after its height byte has width 0.
    const unsigned width = bytes.size() >= 2 ? bytes[1] : 0;
    if (read != DosReadResult::ok || bytes.size() > static_cast<size_t>(font_block_size)
        || (!bytes.empty()
            && (bytes[0] > max_font_height || width > max_font_width || width == 0))) {
        release_slot(font_number);
        return 33;
    }
    // Bytes the file does not supply read as blank.
    std::memset(block, 0, font_block_size);
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());

    Y_Font[font_number] = block[0];
    X_Font[font_number] = block[1];
    return 0;
}

int UseFont(int font_number, int c)
{
    if (font_number != 0 && font_number != 1)
        return 34;
    if (!slot_loaded(font_number))
        return 35;
    p_font = p_mem_font[font_number];
    x_font = X_Font[font_number];
    y_font = Y_Font[font_number];
    y05_font = y_font / 2;
    cp = c;
    return 0;
}

void OutTextxy(int x, int y, const char* ts, int xx)
{
    const unsigned background = getpixel(x + 4, y - y05_font);
    if (!p_font || !ts)
        return;
    const CellPlanes planes = planes_of(background, cp);
    size_cell();
    const int ymin = y - y_font - 1;
    int xmin = x;
    for (const char* s = ts; *s; ++s) {
        draw_cell(xmin, ymin, static_cast<unsigned char>(*s), planes);
        xmin += xx + x_font;
    }
    if (text_log::recording()) {
        text_log::Box ink = kNoInk;
        int cx = x;
        for (const char* s = ts; *s; ++s, cx += xx + x_font)
            add_ink(ink, cx, ymin, static_cast<unsigned char>(*s));
        text_log::note_text(ts, ink);
    }
}

int OutForxy(int x, int y, const char* ts)
{
    // Read with the half height of the font current before the call.
    const unsigned background = getpixel(x + 4, y - y05_font);
    if (!ts)
        return 0;

    // Text before the first control group uses the current font and colour.
    CellPlanes planes = planes_of(background, cp);
    int spacing = 0;
    int ymin = y - y_font - 1;
    if (p_font)
        size_cell();
    int xmin = x;
    // What the record of the screen's strings takes: the letters and their cells.
    std::string letters;
    text_log::Box ink = kNoInk;

    // A text without its "@" ends at the NUL.
    for (size_t i = 0; ts[i] != '\0' && ts[i] != '@';) {
        if (ts[i] == '#') {
            char group[4];
            for (int j = 0; j < 4; ++j) {
                group[j] = ts[i + 1 + j];
                if (group[j] == '\0')
                    return 0;
            }
            i += 5;
            const int colour = kcr == 0 ? 1 : 10 * (group[2] - '0') + (group[3] - '0');
            const int r = UseFont(group[0] - '0', colour);
            if (r != 0)
                return r;
            spacing = group[1] - '0';
            planes = planes_of(background, colour);
            size_cell();
            ymin = y - y_font - 1;
            continue;
        }
        if (p_font) {
            draw_cell(xmin, ymin, static_cast<unsigned char>(ts[i]), planes);
            if (text_log::recording()) {
                add_ink(ink, xmin, ymin, static_cast<unsigned char>(ts[i]));
                letters += ts[i];
            }
            xmin += x_font + spacing;
        }
        ++i;
    }
    if (!letters.empty())
        text_log::note_text(letters, ink);
    return 0;
}

void NullFont()
{
    for (int slot = 0; slot < 2; ++slot)
        release_slot(slot);
}

void font_reset()
{
    for (int slot = 0; slot < 2; ++slot)
        release_slot(slot);
    p_font = nullptr;
    x_font = y_font = y05_font = cp = 0;
    std::memset(sim, 0, sizeof sim);
}
