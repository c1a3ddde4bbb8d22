// PNG files: the screens written whole in memory and compressed by
// libdeflate; the RGB pictures written, and every picture read, through
// libpng's classic interface. libpng reports
// errors by longjmp, so each of its routines keeps every C++ object it
// needs alive from before the setjmp to its end, and the file handle is
// closed on every path.
#include "platform/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <png.h>

#include "platform/texts.h"

namespace {

void set_error(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

std::string out_of_memory()
{
    return say("не хватает памяти", "out of memory");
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

// libdeflate at level 3 on unfiltered rows: about half the time of zlib's
// level 4 through libpng for files of the same size; row filters gain
// nothing on pictures of flat colour.
const PngCompression screen_png_compression { 3 };

namespace {

// Every row as palette indices masked to the 16 colours, each behind the
// byte of its row filter (0, none).
std::vector<uint8_t> filtered_rows(const Framebuffer& fb)
{
    const size_t width = static_cast<size_t>(fb.width());
    std::vector<uint8_t> rows((width + 1) * static_cast<size_t>(fb.height()));
    const uint8_t* src = fb.pixels().data();
    uint8_t* out = rows.data();
    for (int y = 0; y < fb.height(); ++y, src += width) {
        *out++ = 0;
        size_t x = 0;
        for (; x + 8 <= width; x += 8, out += 8) {
            uint64_t eight;
            std::memcpy(&eight, src + x, 8);
            eight &= 0x0F0F0F0F0F0F0F0Full;
            std::memcpy(out, &eight, 8);
        }
        for (; x < width; ++x)
            *out++ = src[x] & 0x0F;
    }
    return rows;
}

void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends a chunk: length, type, data, and the CRC of type and data.
void put_chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size)
{
    put_u32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put_u32(
        out, static_cast<uint32_t>(libdeflate_crc32(0, out.data() + start, out.size() - start)));
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The whole file in memory: signature, header, palette, one data chunk.
bool encode_with_libdeflate(
    const Framebuffer& fb, bool monochrome, int level, std::vector<uint8_t>& file)
{
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(level));
    if (!compressor)
        return false;
    const std::vector<uint8_t> rows = filtered_rows(fb);
    // Room for the worst case, left uninitialised: the compressed data of a
    // screen is a few pages of it, and only the pages written are touched.
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), rows.size());
    const std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[room]);
    if (!data)
        return false;
    const size_t packed
        = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), data.get(), room);
    if (packed == 0)
        return false;

    const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    file.assign(signature, signature + 8);
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(fb.width()));
    put_u32(header, static_cast<uint32_t>(fb.height()));
    // 8 bits a pixel, palette colours, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), { 8, 3, 0, 0, 0 });
    put_chunk(file, "IHDR", header.data(), header.size());
    uint8_t palette[16 * 3];
    const std::array<PngRgb, 16> colours = screen_palette(monochrome);
    for (int i = 0; i < 16; ++i) {
        palette[3 * i] = colours[i].r;
        palette[3 * i + 1] = colours[i].g;
        palette[3 * i + 2] = colours[i].b;
    }
    put_chunk(file, "PLTE", palette, sizeof palette);
    put_chunk(file, "IDAT", data.get(), packed);
    put_chunk(file, "IEND", nullptr, 0);
    return true;
}

// The reason a write to `file` failed, from errno.
bool write_failed(std::string* error)
{
    set_error(error, system_reason(errno != 0 ? errno : EIO));
    return false;
}

bool write_with_libdeflate(
    std::FILE* f, const Framebuffer& fb, bool monochrome, std::string* error, int level)
{
    std::vector<uint8_t> file;
    if (!encode_with_libdeflate(fb, monochrome, level, file)) {
        set_error(error, out_of_memory());
        return false;
    }
    errno = 0;
    if (std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fflush(f) != 0)
        return write_failed(error);
    return true;
}

} // namespace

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
    std::string reason;
    const bool written = write_indexed_png(file, fb, monochrome, &reason, compression);
    if (std::fclose(file) != 0 || !written) {
        set_error(error, "cannot write " + path + (written ? "" : ": " + reason));
        return false;
    }
    return true;
}

bool write_indexed_png(std::FILE* file, const Framebuffer& fb, bool monochrome, std::string* error,
    const PngCompression& compression)
{
    if (fb.width() <= 0 || fb.height() <= 0) {
        set_error(error, say("пустой экран", "empty screen"));
        return false;
    }
    return write_with_libdeflate(file, fb, monochrome, error, compression.level);
}

bool write_rgb_png(
    std::FILE* file, int width, int height, const std::vector<uint8_t>& rgb, std::string* error)
{
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
        set_error(error, say("пустая картинка", "empty picture"));
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)]
            = const_cast<png_bytep>(rgb.data()) + static_cast<size_t>(y) * width * 3;
    std::string message;

    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, keep_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        set_error(error, out_of_memory());
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        const int write_error = std::ferror(file) ? errno : 0;
        png_destroy_write_struct(&png, &info);
        set_error(error, write_error != 0 ? system_reason(write_error) : message);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    errno = 0;
    if (std::fflush(file) != 0 || std::ferror(file))
        return write_failed(error);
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
