// The picture generator: the image blocks it makes have the layout the
// picture loader and putimage take, fit the loader's block, and are what
// the build shipped.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/text_log.h"
#include "platform/texts.h"
#include "tests/support/screen_texts.h"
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

namespace {

// Where glyph `code` of `font` is drawn in colour `ink` inside the box: the
// row of its middle, or -1 when it is nowhere (or drawn more than once).
int glyph_middle_row(
    const pictures::BitmapFont& font, uint8_t code, unsigned ink, pictures::Box where)
{
    int found = -1, count = 0;
    for (int y = where.y0; y + font.height - 1 <= where.y1; ++y)
        for (int x = where.x0; x + font.width - 1 <= where.x1; ++x) {
            bool match = true;
            int first = -1, last = -1;
            for (int r = 0; r < font.height && match; ++r)
                for (int c = 0; c < font.width && match; ++c) {
                    const bool on = (font.row(code, r) >> (7 - c)) & 1;
                    match = on == (getpixel(x + c, y + r) == ink);
                    if (on) {
                        first = first < 0 ? r : first;
                        last = r;
                    }
                }
            if (match && first >= 0) {
                found = y + (first + last) / 2;
                ++count;
            }
        }
    return count == 1 ? found : -1;
}

// The top-left corners where `text` is drawn as a whole label in colour
// `ink` in `font` inside the box: every cell's ink pixels in that colour,
// its other pixels and the cells on either side not.
std::vector<std::pair<int, int>> text_positions(
    const pictures::BitmapFont& font, const std::string& text, unsigned ink, pictures::Box where)
{
    std::vector<std::pair<int, int>> found;
    const int width = font.width * static_cast<int>(text.size());
    for (int y = where.y0; y + font.height - 1 <= where.y1; ++y)
        for (int x = where.x0; x + width - 1 <= where.x1; ++x) {
            bool match = true;
            for (size_t i = 0; i < text.size() && match; ++i)
                for (int r = 0; r < font.height && match; ++r)
                    for (int c = 0; c < font.width && match; ++c) {
                        const bool on = (font.row(static_cast<uint8_t>(text[i]), r) >> (7 - c)) & 1;
                        const int px = x + static_cast<int>(i) * font.width + c;
                        match = on == (getpixel(px, y + r) == ink);
                    }
            // A whole label: no ink in the cells on either side.
            for (int r = 0; r < font.height && match; ++r)
                for (int c = 1; c <= font.width && match; ++c)
                    match = getpixel(x - c, y + r) != ink
                        && getpixel(x + width - 1 + c, y + r) != ink;
            if (match)
                found.push_back({ x, y });
        }
    return found;
}

} // namespace

// The step-control picture names the points of its horizontal axis: x0,
// x1, and midway between them the end of the halved step, x0+H/2 (a point,
// not the length H/2).
TEST(Pictures, StepControlAxisNamesTheHalfStepPoint)
{
    const pictures::Fonts fonts = shipped_fonts();
    for (const PictureLayout& s : pictures::picture_layouts()) {
        if (s.art != pictures::Art::euler_control || s.mono)
            continue;
        int driver = EGA, mode = EGAHI;
        initgraph(&driver, &mode, "");
        pictures::Canvas canvas(false, 0, 0, s.content, fonts);
        pictures::draw_art(pictures::Art::euler_control, canvas, s.content);
        const unsigned text = 0;
        auto centre_of = [&](const std::string& label) {
            const auto at = text_positions(fonts.small, label, text, s.content);
            EXPECT_EQ(at.size(), 1u) << label;
            return at.empty() ? std::pair<int, int> { -1000, -1000 }
                              : std::pair<int, int> { at[0].first
                                        + fonts.small.width * static_cast<int>(label.size()) / 2,
                                    at[0].second };
        };
        const auto x0 = centre_of("x0");
        const auto x1 = centre_of("x1");
        const auto half = centre_of("x0+H/2");
        EXPECT_NEAR(half.first, (x0.first + x1.first) / 2, 3);
        EXPECT_EQ(half.second, x0.second);
        EXPECT_EQ(half.second, x1.second);
        closegraph();
    }
}

// The main menu's chart must read truthfully: with its ticks one unit
// apart, the tick labelled 2 lies two spacings above the horizontal axis
// and the one labelled 4 four, so the axis is y = 0.
TEST(Pictures, OverviewChartLabelsTheHeightsItsAxisMeasures)
{
    const pictures::Fonts fonts = shipped_fonts();
    for (const PictureLayout& s : pictures::picture_layouts()) {
        if (s.art != pictures::Art::overview || s.mono)
            continue;
        SCOPED_TRACE(s.file);
        int driver = EGA, mode = EGAHI;
        initgraph(&driver, &mode, "");
        const pictures::Box box = s.content;
        pictures::Canvas canvas(false, 0, 0, box, fonts);
        pictures::draw_art(pictures::Art::overview, canvas, box);
        const unsigned axis = 7;

        // The axes: the row and the column of the chart with the most axis ink.
        const pictures::Box chart { box.x0, box.y0, box.x0 + 259, box.y1 };
        int ay = -1, ax = -1, best_row = 0, best_column = 0;
        for (int y = chart.y0; y <= chart.y1; ++y) {
            int n = 0;
            for (int x = chart.x0; x <= chart.x1; ++x)
                n += getpixel(x, y) == axis;
            if (n > best_row) {
                best_row = n;
                ay = y;
            }
        }
        for (int x = chart.x0; x <= chart.x1; ++x) {
            int n = 0;
            for (int y = chart.y0; y <= chart.y1; ++y)
                n += getpixel(x, y) == axis;
            if (n > best_column) {
                best_column = n;
                ax = x;
            }
        }
        ASSERT_GT(best_row, 150);
        ASSERT_GT(best_column, 80);

        // The ticks on the vertical axis above the horizontal one.
        std::vector<int> ticks;
        for (int y = chart.y0; y < ay; ++y)
            if (getpixel(ax - 2, y) == axis && getpixel(ax + 2, y) == axis
                && getpixel(ax - 3, y) != axis && getpixel(ax + 3, y) != axis
                && getpixel(ax - 2, y - 1) != axis && getpixel(ax - 2, y + 1) != axis)
                ticks.push_back(y);
        std::string rows;
        for (int y : ticks)
            rows += ' ' + std::to_string(y);
        SCOPED_TRACE("axis row " + std::to_string(ay) + ", ticks at" + rows);
        ASSERT_GE(ticks.size(), 3u);
        // One unit: the mean tick spacing; every spacing, and the lowest
        // tick's height above the axis, within a pixel of it.
        const double unit = static_cast<double>(ticks.back() - ticks.front())
            / static_cast<double>(ticks.size() - 1);
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i] - ticks[i - 1], unit, 1);
        EXPECT_NEAR(ay - ticks.back(), unit, 1);

        const pictures::Box left_of_axis { ax - 24, chart.y0, ax - 1, ay - 1 };
        for (int value : { 2, 4 }) {
            SCOPED_TRACE(value);
            const int row = glyph_middle_row(
                fonts.small, static_cast<uint8_t>('0' + value), axis, left_of_axis);
            ASSERT_GE(row, 0) << "no label";
            EXPECT_NEAR(row, ay - value * unit, 2);
        }
        closegraph();
    }
}

// The text drawn inside each picture, in each language, lies inside the
// picture's drawing and clear of the picture's other texts.
TEST(Pictures, TextsStayInsideThePictureAndApartInEachLanguage)
{
    const pictures::Fonts fonts = shipped_fonts();
    for (Language lang : { Language::ru, Language::en }) {
        set_language(lang);
        for (const PictureLayout& s : pictures::picture_layouts()) {
            SCOPED_TRACE(std::string(s.file) + " " + language_folder(lang));
            text_log::reset();
            text_log::start();
            pictures::make_picture(s, fonts);
            std::vector<testing_support::ScreenEntry> entries;
            std::string error;
            ASSERT_TRUE(testing_support::parse_screen_texts(text_log::report(), entries, error))
                << error;
            std::vector<testing_support::ScreenEntry> texts;
            for (const auto& e : entries)
                if (e.kind == 'T')
                    texts.push_back(e);
            EXPECT_FALSE(texts.empty());
            const pictures::Box& c = s.content;
            for (size_t i = 0; i < texts.size(); ++i) {
                const testing_support::Rect& r = texts[i].box;
                EXPECT_TRUE(r.x0 >= c.x0 && r.y0 >= c.y0 && r.x1 <= c.x1 && r.y1 <= c.y1)
                    << "\"" << texts[i].text << "\" (" << r.x0 << "," << r.y0 << ")-(" << r.x1
                    << "," << r.y1 << ") leaves the picture";
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    const testing_support::Rect& q = texts[j].box;
                    EXPECT_FALSE(r.x0 <= q.x1 && q.x0 <= r.x1 && r.y0 <= q.y1 && q.y0 <= r.y1)
                        << "\"" << texts[i].text << "\" overlaps \"" << texts[j].text << "\"";
                }
            }
        }
    }
    text_log::reset();
    set_language(Language::ru);
}
