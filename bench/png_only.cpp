// The yardstick of the start-up benchmark: a program that links libpng
// alone and writes a 640 x 350 palette picture, the pixels read from a raw
// file, with the compression the program uses.
//     png_only RAW OUT.png LEVEL STRATEGY FILTERS
// RAW: width and height as two little-endian 16-bit words, 16 RGB palette
// entries, then one byte a pixel, row by row.
#include <cstdio>
#include <cstdlib>
#include <png.h>

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in)
        return 1;
    unsigned char head[4 + 48];
    if (std::fread(head, 1, sizeof head, in) != sizeof head)
        return 1;
    const int width = head[0] | head[1] << 8;
    const int height = head[2] | head[3] << 8;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return 1;
    static unsigned char pixels[4096 * 4096];
    if (std::fread(pixels, 1, static_cast<size_t>(width) * height, in)
        != static_cast<size_t>(width) * height)
        return 1;
    std::fclose(in);
    static png_bytep rows[4096];
    for (int y = 0; y < height; ++y)
        rows[y] = pixels + static_cast<size_t>(y) * width;
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = { head[4 + 3 * i], head[5 + 3 * i], head[6 + 3 * i] };

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out)
        return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png)))
        return 1;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_set_compression_level(png, std::atoi(argv[3]));
    png_set_compression_strategy(png, std::atoi(argv[4]));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, std::atoi(argv[5]));
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 ? 0 : 1;
}
