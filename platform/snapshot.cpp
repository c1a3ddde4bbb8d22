/*
 * Turns palette indexes into RGB bytes in three passes: each index becomes an ARGB word,
 * sharp_picture scales the words, and the result is unpacked to three bytes a pixel. The shorter
 * overload only picks the size from the framebuffer's width.
 */
#include "platform/snapshot.h"

#include <array>

#include "platform/framebuffer.h"
#include "platform/palette.h"
#include "platform/window_layout.h"

SnapshotPicture snapshot_picture(const Framebuffer& fb, bool monochrome)
{
    return snapshot_picture(fb, monochrome, snapshot_size(fb.width()));
}

SnapshotPicture snapshot_picture(const Framebuffer& fb, bool monochrome, PictureSize size)
{
    SnapshotPicture out;
    const int width = fb.width(), height = fb.height();
    // The result stays 0 x 0 without pixels, which write_snapshot_png reports as an empty screen.
    if (width <= 0 || height <= 0 || size.w <= 0 || size.h <= 0)
        return out;
    const std::array<PngRgb, 16> colours = screen_palette(monochrome);
    std::vector<uint32_t> screen(fb.pixels().size());
    for (size_t i = 0; i < screen.size(); ++i) {
        // The mask keeps the index within the 16 colours: 0x1F reads colour 15.
        const PngRgb& c = colours[fb.pixels()[i] & 0x0F];
        screen[i] = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
    const std::vector<uint32_t> scaled
        = sharp_picture(screen.data(), width, height, size.w, size.h);
    if (scaled.empty())
        return out;
    // Set only after the scaling succeeded, so that the size and the pixels agree.
    out.width = size.w;
    out.height = size.h;
    out.rgb.resize(scaled.size() * 3);
    for (size_t i = 0; i < scaled.size(); ++i) {
        // The casts keep the low byte: 0xFFAA5500 gives AA, 55, 00, and the alpha is dropped.
        out.rgb[3 * i] = static_cast<uint8_t>(scaled[i] >> 16);
        out.rgb[3 * i + 1] = static_cast<uint8_t>(scaled[i] >> 8);
        out.rgb[3 * i + 2] = static_cast<uint8_t>(scaled[i]);
    }
    return out;
}
