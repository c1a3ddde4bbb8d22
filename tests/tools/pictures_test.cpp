// The picture generator: the image blocks it makes have the layout the
// picture loader and putimage take, fit the loader's block, and are what
// the build shipped.
#include <gtest/gtest.h>
#include <string>

#include "tests/support/test_support.h"
#include "tools/lib/pictures.h"

namespace {

using pictures::PictureLayout;

const std::string kFontDir = std::string(ODELAB_SOURCE_DIR) + "/data/bin";

pictures::Fonts shipped_fonts()
{
    pictures::Fonts f;
    EXPECT_TRUE(pictures::load_font(kFontDir + "/8x8.fnt", f.small));
    EXPECT_TRUE(pictures::load_font(kFontDir + "/8x14lab.fnt", f.large));
    return f;
}

unsigned word(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

TEST(Pictures, BlocksHaveTheLoadersLayoutAndFitItsBlock)
{
    const pictures::Fonts fonts = shipped_fonts();
    ASSERT_EQ(pictures::picture_layouts().size(), 12u);
    size_t method_colour = 0, method_mono = 0;
    for (const PictureLayout& s : pictures::picture_layouts()) {
        SCOPED_TRACE(s.file);
        const std::vector<uint8_t> b = pictures::make_picture(s, fonts);
        ASSERT_GE(b.size(), 4u);
        EXPECT_EQ(word(b, 0), static_cast<unsigned>(s.width - 1));
        EXPECT_EQ(word(b, 2), static_cast<unsigned>(s.height - 1));
        const size_t planes = s.mono ? 1 : 4;
        EXPECT_EQ(b.size(), 4 + s.height * planes * ((s.width + 7) / 8));
        // The loader sizes its block in whole 16-bit words per strip, in
        // 16-bit arithmetic.
        const long words = (s.width / 16 + 1) * static_cast<long>(planes) * s.height;
        EXPECT_LE(words, 32767);
        EXPECT_GE(pictures::block_bytes(s.width, s.height, s.mono), static_cast<long>(b.size()));
        if (s.art != pictures::Art::overview && s.art != pictures::Art::method_table) {
            // One slot holds all four method pictures of a display.
            size_t& first = s.mono ? method_mono : method_colour;
            if (first == 0)
                first = b.size();
            EXPECT_EQ(b.size(), first);
        }
    }
}

TEST(Pictures, ShippedFilesAreTheGeneratorsOutputWithTheFonts)
{
    const pictures::Fonts fonts = shipped_fonts();
    const pictures::Fonts none;
    for (const PictureLayout& s : pictures::picture_layouts()) {
        SCOPED_TRACE(s.file);
        const std::vector<uint8_t> made = pictures::make_picture(s, fonts);
        const std::string shipped
            = testing_support::read_file(std::string(ODELAB_DATA_DIR) + "/" + s.file);
        EXPECT_TRUE(shipped == std::string(made.begin(), made.end()));
        // The texts are part of the picture.
        EXPECT_NE(made, pictures::make_picture(s, none));
    }
    EXPECT_TRUE(testing_support::read_file(std::string(ODELAB_DATA_DIR) + "/menu_g.dat").empty());
}

TEST(Pictures, FontFilesAreCheckedBeforeUse)
{
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    std::string one_row(2 + 256, '\0');
    one_row[0] = 1;
    one_row[1] = 8;
    one_row[2 + 'A'] = static_cast<char>(0x81);
    const Case cases[] = {
        { "good.fnt", one_row, true },
        { "short.fnt", one_row.substr(0, 100), false },
        { "no_height.fnt", std::string("\0\x08", 2) + std::string(256, '\0'), false },
        { "too_wide.fnt", std::string("\x01\x09", 2) + std::string(256, '\0'), false },
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        pictures::BitmapFont f;
        EXPECT_EQ(pictures::load_font(dir.file(c.name), f), c.ok) << c.name;
        EXPECT_EQ(f.loaded(), c.ok) << c.name;
    }
    pictures::BitmapFont f;
    ASSERT_TRUE(pictures::load_font(dir.file("good.fnt"), f));
    EXPECT_EQ(f.row('A', 0), 0x81);
    EXPECT_FALSE(pictures::load_font(dir.file("missing.fnt"), f));
}

} // namespace
