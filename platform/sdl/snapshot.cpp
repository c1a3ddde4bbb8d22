#include "platform/sdl/snapshot.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/window_layout.h"

bool write_snapshot_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error)
{
    const int width = fb.width(), height = fb.height();
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "cannot write " + path + ": empty screen";
        return false;
    }
    const std::array<PngRgb, 16> colours = screen_palette(monochrome);
    std::vector<uint32_t> screen(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < screen.size(); ++i) {
        const PngRgb& c = colours[fb.pixels()[i] & 0x0F];
        screen[i] = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
    const PictureSize size = snapshot_size(width);
    const std::vector<uint32_t> picture
        = sharp_picture(screen.data(), width, height, size.w, size.h);
    std::vector<uint8_t> rgb(picture.size() * 3);
    for (size_t i = 0; i < picture.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(picture[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(picture[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(picture[i]);
    }
    return write_rgb_png(path, size.w, size.h, rgb, error);
}
