/*
 * Writes framebuffers as indexed PNG files in a temporary directory, reads them back and compares
 * colour numbers and palettes. A picture goes from Framebuffer through write_indexed_png to a
 * file, and through read_indexed_png into an IndexedImage, so most checks need writer and reader
 * to agree. Expected palette values are spelled out here, which catches a mistake that both sides
 * share. The remaining tests cover failure: a path or picture that cannot be written, and files
 * the reader has to turn down with a message and no pixels.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <utility>

#include "platform/png_writer.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

TEST(Png, RoundTripKeepsColourNumbersAndEgaPalette)
{
    TempDir dir;
    Framebuffer fb(640, 350);
    // Bands 40 pixels wide give 640 / 40 = 16 colours in every row, and adding y shifts them by
    // one per row, so swapped or displaced rows show up. The pixel at 639, 349 gets (15 + 349) %
    // 16 = 12.
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            fb.set(x, y, static_cast<uint8_t>((x / 40 + y) % 16));
    const std::string path = dir.file("a.png");
    std::string error;
    ASSERT_TRUE(write_indexed_png(path, fb, false, &error)) << error;

    IndexedImage image;
    ASSERT_TRUE(read_indexed_png(path, image, &error)) << error;
    EXPECT_TRUE(testing_support::same_picture(image, testing_support::picture_of(fb)));
    // The usual EGA colours as 0xRRGGBB. Entry 6 is brown, 0xAA5500, and breaks the pattern of its
    // neighbours, so the table cannot be replaced by a plain formula on the bits.
    const uint32_t expected[16]
        = { 0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
              0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF };
    ASSERT_EQ(image.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const PngRgb& c = image.palette[static_cast<size_t>(i)];
        EXPECT_EQ(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b, expected[i]) << "colour " << i;
    }
}

TEST(Png, MonochromeScreenLightsColourOneWhite)
{
    TempDir dir;
    Framebuffer fb(720, 348);
    // Only the last pixel of the last row is lit, so a row cut short or a lost final row would
    // fail the test.
    fb.set(719, 347, 1);
    const std::string path = dir.file("m.png");
    ASSERT_TRUE(write_indexed_png(path, fb, true));
    IndexedImage image;
    ASSERT_TRUE(read_indexed_png(path, image));
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 348);
    EXPECT_EQ(image.at(719, 347), 1);
    EXPECT_EQ(image.at(0, 0), 0);
    EXPECT_EQ(image.palette[1].r, 0xFF);
    EXPECT_EQ(image.palette[1].g, 0xFF);
    EXPECT_EQ(image.palette[1].b, 0xFF);
    EXPECT_EQ(image.palette[0].r, 0);
}

TEST(Png, ValuesBeyondSixteenColoursStayInsideThePalette)
{
    TempDir dir;
    Framebuffer fb(4, 1);
    // Only the low four bits survive: 16 becomes 0, 0xFF becomes 15 and 0x1C becomes 12. The
    // fourth pixel is never set and reads as 0.
    fb.set(0, 0, 16);
    fb.set(1, 0, 0xFF);
    fb.set(2, 0, 0x1C);
    const std::string path = dir.file("x.png");
    ASSERT_TRUE(write_indexed_png(path, fb, false));
    IndexedImage image;
    ASSERT_TRUE(read_indexed_png(path, image));
    EXPECT_EQ(image.pixels, (std::vector<uint8_t> { 0, 15, 12, 0 }));
}

// Every compression writes a file that reads back to the same colour
// numbers (masked to 16) and palette, on widths that are and are not a
// multiple of eight; libpng checks the chunks' checksums as it reads.
TEST(Png, EveryCompressionReadsBackTheSamePicture)
{
    const PngCompression compressions[] = { screen_png_compression, { 1 }, { 12 } };
    TempDir dir;
    for (const auto& [w, h] : { std::pair { 640, 350 }, { 13, 3 }, { 1, 1 } }) {
        Framebuffer fb(w, h);
        // The pattern runs past 15 on purpose, so that masking matters. At x = 9, y = 1 it gives
        // 37 + 11 + 9 = 57, or 0x39, which should read back as 9.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                fb.set(x, y, static_cast<uint8_t>((x / 9 * 37 + y * 11 + x * y) & 0xFF));
        // The expected picture is built separately, as fb itself keeps the unmasked values.
        Framebuffer masked(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                masked.set(x, y, fb.at(x, y) & 0x0F);
        for (const PngCompression& how : compressions) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << ", level " << how.level);
            const std::string path = dir.file("c.png");
            std::string error;
            // The monochrome flag picks the palette only; colour numbers up to 15 must still come
            // back unchanged. Entry 1 tells the palettes apart, its red being 0xFF here and 0 in
            // the EGA one.
            ASSERT_TRUE(write_indexed_png(path, fb, true, &error, how)) << error;
            IndexedImage image;
            ASSERT_TRUE(read_indexed_png(path, image, &error)) << error;
            EXPECT_TRUE(testing_support::same_picture(image, testing_support::picture_of(masked)));
            ASSERT_EQ(image.palette.size(), 16u);
            EXPECT_EQ(image.palette[1].r, 0xFF); // the monochrome palette
            EXPECT_EQ(image.palette[2].r, 0);
        }
    }
}

TEST(Png, WritingFailsCleanly)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(
        write_indexed_png(dir.file("no/such/dir/a.png"), Framebuffer(8, 8), false, &error));
    EXPECT_NE(error.find("no/such/dir/a.png"), std::string::npos);
    // The directory exists this time, so it is the framebuffer without a size that makes the write
    // fail. Only the result is checked, as error may still hold the earlier message.
    EXPECT_FALSE(write_indexed_png(dir.file("empty.png"), Framebuffer(), false, &error));
}

// An RGB picture, which the reader must refuse.
void write_rgb_png(const std::string& path)
{
    // The structure has to be zeroed and given its version before libpng's simplified API accepts
    // it.
    png_image img {};
    img.version = PNG_IMAGE_VERSION;
    img.width = 2;
    img.height = 2;
    img.format = PNG_FORMAT_RGB;
    // Two rows of two pixels at three bytes each make 12 bytes; the row stride of 0 below lets
    // libpng work out the tightly packed layout.
    const uint8_t pixels[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, pixels, 0, nullptr));
}

TEST(Png, ReaderRefusesWhatIsNotAnIndexedPicture)
{
    TempDir dir;
    Framebuffer fb(64, 32);
    fb.fill(3);
    const std::string good = dir.file("good.png");
    ASSERT_TRUE(write_indexed_png(good, fb, false));
    const std::string bytes = testing_support::read_file(good);

    write_rgb_png(dir.file("rgb.png"));
    dir.write("text.png", "not a picture at all");
    dir.write("empty.png", "");
    // Eight bytes are exactly the PNG signature, so this file looks like a PNG but has no chunk
    // after it.
    dir.write("header.png", bytes.substr(0, 8));
    dir.write("truncated.png", bytes.substr(0, bytes.size() / 2));
    std::string corrupt = bytes;
    // XOR with a non-zero value changes the byte whatever it was, so the damage does not depend on
    // how the picture was compressed.
    corrupt[bytes.size() / 2] ^= 0x5A;
    corrupt[bytes.size() / 2 + 1] ^= 0x33;
    dir.write("corrupt.png", corrupt);

    for (const char* name : { "missing.png", "rgb.png", "text.png", "empty.png", "header.png",
             "truncated.png", "corrupt.png" }) {
        // Fresh for each name, so a message or pixels left from one file cannot decide the result
        // of the next.
        IndexedImage image;
        std::string error;
        EXPECT_FALSE(read_indexed_png(dir.file(name), image, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(image.pixels.empty()) << name;
    }
}

} // namespace
