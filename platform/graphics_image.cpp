// Image blocks: the size of a saved rectangle, saving it from the screen and
// putting a block back by copy. A block is two little-endian 16-bit words
// (width − 1, height − 1), then per pixel row the plane strips intensity,
// red, green, blue (one strip on a monochrome screen), bit 7 leftmost. The
// header is read and written byte-wise, so a block may lie at any address.
#include <algorithm>
#include <cstring>

#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace {

uint16_t read_word(const uint8_t* p)
{
    uint8_t b[2];
    std::memcpy(b, p, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void write_word(uint8_t* p, unsigned v)
{
    const uint8_t b[2] = { static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF) };
    std::memcpy(p, b, 2);
}

int planes()
{
    return graph_monochrome() ? 1 : 4;
}

// Byte `i` of a row's strips as eight colour numbers: of the one strip on
// a monochrome screen, else of the four plane strips (intensity, red,
// green, blue, `stride` bytes apart). Always inlined: a handful of
// operations per strip byte.
template <int planes>
[[gnu::always_inline]] inline uint64_t decode(const uint8_t* row, size_t stride, size_t i)
{
    if constexpr (planes == 1)
        return gfx::spread_bits[row[i]];
    else
        return gfx::spread_bits[row[i]] << 3 | gfx::spread_bits[row[stride + i]] << 2
            | gfx::spread_bits[row[2 * stride + i]] << 1 | gfx::spread_bits[row[3 * stride + i]];
}

// Screen bytes from offset `at` whose `mask` bytes take those of `v`: as
// one word where the eight bytes lie inside the screen, else byte by byte.
[[gnu::always_inline]] inline void put_masked(
    uint8_t* pixels, int64_t at, uint64_t v, uint64_t mask, bool whole_word)
{
    if (whole_word) {
        uint64_t old;
        std::memcpy(&old, pixels + at, 8);
        old = (old & ~mask) | (v & mask);
        std::memcpy(pixels + at, &old, 8);
        return;
    }
    for (int k = 0; k < 8; ++k)
        if ((mask >> (8 * k)) & 1)
            pixels[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Puts the visible columns c0..c1 of the block's rows into the screen rows
// y0..y1, the block's column 0 at screen column x0. The strip bytes b0..b1
// hold those columns: the bytes between the two ends go in whole, one word
// of eight pixels each, the ends only with their visible pixels.
template <int planes>
void put_rows(const uint8_t* rows, size_t row_bytes, size_t stride, int64_t x0, int64_t c0,
    int64_t c1, int64_t y0, int64_t y1)
{
    Framebuffer& fb = screen();
    const size_t b0 = static_cast<size_t>(c0 >> 3);
    const size_t b1 = static_cast<size_t>(c1 >> 3);
    // The visible pixels of bytes b0 and b1; of the one byte when b0 == b1.
    const uint64_t all = ~uint64_t { 0 };
    uint64_t head = all << (8 * (c0 & 7));
    const uint64_t tail = all >> (8 * (7 - (c1 & 7)));
    if (b0 == b1)
        head &= tail;
    // The words of the two ends reach past neither end of the screen from
    // the first pixel of byte b0 on row y0 to the last of byte b1 on row y1.
    const int64_t start = x0 + static_cast<int64_t>(8 * b0);
    const int64_t width = fb.width();
    const bool whole_words = y0 * width + start >= 0
        && y1 * width + x0 + static_cast<int64_t>(8 * b1) + 8
            <= static_cast<int64_t>(fb.pixels().size());
    uint8_t* pixels = fb.row(0);
    for (int64_t y = y0; y <= y1; ++y, rows += row_bytes) {
        const int64_t at = y * width + start;
        put_masked(pixels, at, decode<planes>(rows, stride, b0), head, whole_words);
        if (b0 == b1)
            continue;
        for (size_t b = b0 + 1; b < b1; ++b) {
            const uint64_t v = decode<planes>(rows, stride, b);
            std::memcpy(pixels + at + static_cast<int64_t>(8 * (b - b0)), &v, 8);
        }
        put_masked(pixels, at + static_cast<int64_t>(8 * (b1 - b0)),
            decode<planes>(rows, stride, b1), tail, whole_words);
    }
}

// Largest block side: the header holds side − 1 in 16 bits.
constexpr int64_t max_image_side = 65536;

} // namespace

// 0 for a rectangle whose side the block header cannot hold (over 65536).
unsigned imagesize(int left, int top, int right, int bottom)
{
    const gfx::Clip r = gfx::normalised(left, top, right, bottom);
    const int64_t w = r.x1 - r.x0 + 1;
    const int64_t h = r.y1 - r.y0 + 1;
    if (w > max_image_side || h > max_image_side)
        return 0;
    return static_cast<unsigned>(4 + h * planes() * ((w + 7) / 8));
}

// Pixels outside the screen are saved as colour 0. A rectangle that
// imagesize refuses writes nothing.
void getimage(int left, int top, int right, int bottom, void* bitmap)
{
    if (!bitmap || imagesize(left, top, right, bottom) == 0)
        return;
    const int64_t ox = gfx::origin_x();
    const int64_t oy = gfx::origin_y();
    const gfx::Clip r = gfx::normalised(left + ox, top + oy, right + ox, bottom + oy);
    const int64_t w = r.x1 - r.x0 + 1;
    const int64_t h = r.y1 - r.y0 + 1;
    const size_t stride = static_cast<size_t>((w + 7) / 8);
    const int np = planes();
    auto* out = static_cast<uint8_t*>(bitmap);
    write_word(out, static_cast<unsigned>(w - 1));
    write_word(out + 2, static_cast<unsigned>(h - 1));
    uint8_t* p = out + 4;
    Framebuffer& fb = screen();
    const gfx::Clip visible = { 0, 0, fb.width() - 1, fb.height() - 1 };
    for (int64_t row = 0; row < h; ++row) {
        std::memset(p, 0, stride * np);
        const int64_t y = r.y0 + row;
        if (y >= visible.y0 && y <= visible.y1) {
            const int64_t c0 = std::max<int64_t>(0, visible.x0 - r.x0);
            const int64_t c1 = std::min<int64_t>(w - 1, visible.x1 - r.x0);
            const uint8_t* src = fb.row(static_cast<int>(y));
            for (int64_t c = c0; c <= c1; ++c) {
                const uint8_t v = src[r.x0 + c];
                const size_t byte = static_cast<size_t>(c >> 3);
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (c & 7));
                if (np == 1) {
                    if (v)
                        p[byte] |= bit;
                    continue;
                }
                // Planes in the order intensity, red, green, blue.
                for (int plane = 0; plane < 4; ++plane)
                    if ((v >> (3 - plane)) & 1)
                        p[plane * stride + byte] |= bit;
            }
        }
        p += stride * np;
    }
}

// Copies the block; other operations are drawn as a copy. Only the rows and
// strip bytes that hold visible pixels are read.
void putimage(int left, int top, const void* bitmap, int /*op*/)
{
    if (!bitmap)
        return;
    const auto* in = static_cast<const uint8_t*>(bitmap);
    const int64_t w = read_word(in) + 1;
    const int64_t h = read_word(in + 2) + 1;
    const int64_t x0 = left + gfx::origin_x();
    const int64_t y0 = top + gfx::origin_y();
    const gfx::Clip clip = gfx::intersect(gfx::clip_rect(), { x0, y0, x0 + w - 1, y0 + h - 1 });
    if (clip.empty())
        return;
    const size_t stride = static_cast<size_t>((w + 7) / 8);
    const int np = planes();
    const size_t row_bytes = stride * np;
    const uint8_t* rows = in + 4 + static_cast<size_t>(clip.y0 - y0) * row_bytes;
    if (np == 1)
        put_rows<1>(rows, row_bytes, stride, x0, clip.x0 - x0, clip.x1 - x0, clip.y0, clip.y1);
    else
        put_rows<4>(rows, row_bytes, stride, x0, clip.x0 - x0, clip.x1 - x0, clip.y0, clip.y1);
    screen().mark_dirty();
}
