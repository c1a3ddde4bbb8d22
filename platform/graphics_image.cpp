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

// Copies the block; other operations are drawn as a copy.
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
    Framebuffer& fb = screen();
    const size_t row_bytes = stride * np;
    for (int64_t y = clip.y0; y <= clip.y1; ++y) {
        const uint8_t* src = in + 4 + static_cast<size_t>(y - y0) * row_bytes;
        uint8_t* dst = fb.row(static_cast<int>(y));
        for (int64_t x = clip.x0; x <= clip.x1; ++x) {
            const int64_t c = x - x0;
            const size_t byte = static_cast<size_t>(c >> 3);
            const int shift = 7 - static_cast<int>(c & 7);
            uint8_t v;
            if (np == 1) {
                v = (src[byte] >> shift) & 1;
            } else {
                v = static_cast<uint8_t>((((src[byte] >> shift) & 1) << 3)
                    | (((src[stride + byte] >> shift) & 1) << 2)
                    | (((src[2 * stride + byte] >> shift) & 1) << 1)
                    | ((src[3 * stride + byte] >> shift) & 1));
            }
            dst[x] = v;
        }
    }
    fb.mark_dirty();
}
