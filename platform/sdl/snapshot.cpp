// libpng reports errors by longjmp: every C++ object is made before the
// setjmp and outlives it, and the file is closed on every path.
#include "platform/sdl/snapshot.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <png.h>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/palette.h"
#include "platform/window_layout.h"

namespace {

void ignore_warning(png_structp, png_const_charp)
{ }

void keep_error(png_structp png, png_const_charp message)
{
    if (auto* text = static_cast<std::string*>(png_get_error_ptr(png)))
        *text = message;
    png_longjmp(png, 1);
}

bool failed(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool write_snapshot_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error)
{
    const int width = fb.width(), height = fb.height();
    if (width <= 0 || height <= 0)
        return failed(error, "cannot write " + path + ": empty screen");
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
    std::vector<png_bytep> rows(static_cast<size_t>(size.h));
    for (int y = 0; y < size.h; ++y)
        rows[static_cast<size_t>(y)] = rgb.data() + static_cast<size_t>(y) * size.w * 3;
    std::string message;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return failed(error, "cannot write " + path);
    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, keep_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return failed(error, "cannot write " + path + ": out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return failed(error, "cannot write " + path + ": " + message);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size.w), static_cast<png_uint_32>(size.h), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        return failed(error, "cannot write " + path);
    return true;
}
