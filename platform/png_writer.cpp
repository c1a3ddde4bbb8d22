// PNG through libpng's classic interface. libpng reports errors by longjmp,
// so each routine keeps every C++ object it needs alive from before the
// setjmp to its end, and the file handle is closed on every path.
#include "platform/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace {

void set_error(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// libpng's warnings are of no use to the program.
void ignore_warning(png_structp, png_const_charp)
{ }

// Both routines keep libpng's message here before it jumps back.
void keep_error(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text)
        *text = message;
    png_longjmp(png, 1);
}

} // namespace

// zlib level 4 with its default strategy and no row filter: half the time
// of zlib's default level 6 for files about a third larger; row filters
// and the other strategies make the program's screens larger or slower.
const PngCompression screen_png_compression { 4, 0, PNG_FILTER_NONE };

bool write_indexed_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error)
{
    return write_indexed_png(path, fb, monochrome, error, screen_png_compression);
}

bool write_indexed_png(const std::string& path, const Framebuffer& fb, bool monochrome,
    std::string* error, const PngCompression& compression)
{
    if (fb.width() <= 0 || fb.height() <= 0) {
        set_error(error, "cannot write " + path + ": empty screen");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        set_error(error, "cannot write " + path);
        return false;
    }
    std::string message;
    const bool written = write_indexed_png(file, fb, monochrome, &message, compression);
    if (std::fclose(file) != 0 || !written) {
        set_error(error, "cannot write " + path + (written ? "" : ": " + message));
        return false;
    }
    return true;
}

bool write_indexed_png(std::FILE* file, const Framebuffer& fb, bool monochrome, std::string* error,
    const PngCompression& compression)
{
    const int width = fb.width();
    const int height = fb.height();
    if (width <= 0 || height <= 0) {
        set_error(error, "empty screen");
        return false;
    }
    // Every row as palette indices, masked to the 16 colours.
    std::vector<uint8_t> pixels(fb.pixels());
    for (uint8_t& p : pixels)
        p &= 0x0F;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * width;
    const std::array<PngRgb, 16> colours = screen_palette(monochrome);
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = { colours[i].r, colours[i].g, colours[i].b };
    std::string message;

    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, keep_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        set_error(error, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        // A failed write of the stream: its own reason (a full disk).
        const int write_error = std::ferror(file) ? errno : 0;
        png_destroy_write_struct(&png, &info);
        set_error(error, write_error != 0 ? std::strerror(write_error) : message);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_set_compression_level(png, compression.level);
    png_set_compression_strategy(png, compression.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file) != 0 || std::ferror(file)) {
        set_error(error, std::strerror(errno));
        return false;
    }
    return true;
}

bool read_indexed_png(const std::string& path, IndexedImage& image, std::string* error)
{
    image = IndexedImage {};
    std::string message;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        set_error(error, "cannot open " + path);
        return false;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(file);
        set_error(error, path + " is not a PNG file");
        return false;
    }
    png_structp png
        = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, keep_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        set_error(error, "cannot read " + path + ": out of memory");
        return false;
    }
    // Rows are read into `image.pixels`, which outlives the jump target.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        image = IndexedImage {};
        set_error(error, "cannot read " + path + ": " + message);
        return false;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    // A screen picture is at most a few megapixels; refuse anything huge.
    png_set_user_limits(png, 8192, 8192);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8
        || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        message = "not an 8-bit palette picture";
        png_longjmp(png, 1);
    }
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) == 0) {
        message = "no palette";
        png_longjmp(png, 1);
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    for (int i = 0; i < entries; ++i)
        image.palette.push_back({ palette[i].red, palette[i].green, palette[i].blue });
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + static_cast<size_t>(y) * width;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

Framebuffer framebuffer_of(const IndexedImage& image)
{
    Framebuffer fb(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            fb.set(x, y, image.at(x, y));
    return fb;
}
