// The record pictures' SVG in a browser: Chromium renders each --svg to a
// screenshot of the PNG's size, which must show what the --png shows: the
// same panels, axes, points and lines (every point's colour, and nearly
// every pixel outside the text of the colour the PNG has there) and every caption in its place (the
// caption's box inked in its colour), in both languages and on the
// monochrome display.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/references.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::shell_quote;

struct Case {
    const char* name;
    const char* arguments;
    bool monochrome;
    std::vector<std::string> captions; // UTF-8, as the SVG holds them
};

const Case kCases[] = {
    { "order", "order --equation 13 --to 0.5", false,
        { "Погрешность в точке x = 0.5 от шага h", "Уравнение 13", "наклон 1.06", "1e-3" } },
    { "order-en", "--lang en order --equation 13 --to 0.5", false,
        { "Error at the point x = 0.5 against step h", "slope 1.06", "rounding limit" } },
    { "table-en", "table --equation 6 --start 1,-0.4 --steps 12 --lang en", false,
        { "Equation 6", "Exact solution", "Runge-Kutta", "-3.0", "2.0", "Y0 = -0.4" } },
    { "table-mono", "table --equation 6 --start 1,-0.4 --steps 12", true,
        { "Уравнение 6", "Эйлер", "Шаг = 0.1" } },
};

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* at(int x, int y) const
    {
        return &bytes[(static_cast<size_t>(y) * width + x) * 3];
    }
};

Rgb read(const std::string& path)
{
    Rgb p;
    EXPECT_TRUE(testing_support::read_rgb_png(path, p.width, p.height, p.bytes)) << path;
    return p;
}

int distance(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// A text of the SVG: its box in screen pixels and its colour.
struct Caption {
    int x0, y0, x1, y1;
    uint8_t colour[3];
    std::string text;
};

std::vector<Caption> captions_of(const std::string& svg)
{
    std::vector<Caption> out;
    const std::regex text(
        "<text[^>]*translate\\((-?\\d+) (-?\\d+)\\)( rotate\\(-90\\))?\" y=\"([0-9.]+)\" "
        "font-size=\"[0-9.]+\" textLength=\"(\\d+)\"[^>]*fill=\"#([0-9a-f]{6})\">([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        const int x = std::stoi(m[1]), y = std::stoi(m[2]), length = std::stoi(m[5]);
        const bool vertical = m[3].matched;
        // The baseline lies at 0.8 of the box across the writing.
        const int across = static_cast<int>(std::lround(std::stod(m[4]) / 0.8));
        const unsigned long rgb = std::stoul(m[6], nullptr, 16);
        Caption c {};
        c.x0 = x;
        c.y0 = vertical ? y - length : y;
        c.x1 = vertical ? x + across - 1 : x + length - 1;
        c.y1 = vertical ? y - 1 : y + across - 1;
        c.colour[0] = static_cast<uint8_t>(rgb >> 16);
        c.colour[1] = static_cast<uint8_t>(rgb >> 8);
        c.colour[2] = static_cast<uint8_t>(rgb);
        c.text = m[7];
        out.push_back(c);
    }
    return out;
}

TEST(SvgInChromium, ShowsWhatThePngShows)
{
    const char* chromium = std::getenv("CHROMIUM");
    const std::string browser = chromium && *chromium ? chromium : "/usr/bin/chromium";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string data
            = std::string(ODELAB_BUILD_DIR) + (c.monochrome ? "/data-mono" : "/data");
        const std::string png = dir.file("p.png"), svg = dir.file("p.svg");
        const auto run = testing_support::run_command(shell_quote(ODELAB_BINARY) + " " + c.arguments
            + " --data " + shell_quote(data) + " --png " + shell_quote(png) + " --svg "
            + shell_quote(svg) + " >/dev/null");
        ASSERT_EQ(run.status, 0);
        const Rgb picture = read(png);
        ASSERT_EQ(picture.width, c.monochrome ? 1440 : 1280);
        const std::string shot = dir.file("shot.png");
        const auto render = testing_support::run_command(shell_quote(browser)
            + " --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run "
              "--disable-background-networking --user-data-dir="
            + shell_quote(dir.file("profile")) + " --window-size=" + std::to_string(picture.width)
            + "," + std::to_string(picture.height) + " --screenshot=" + shell_quote(shot) + " "
            + shell_quote("file://" + svg) + " >/dev/null 2>&1");
        ASSERT_EQ(render.status, 0) << "chromium did not render " << svg;
        const Rgb browser_shot = read(shot);
        ASSERT_EQ(browser_shot.width, picture.width);
        ASSERT_EQ(browser_shot.height, picture.height);

        const std::string text = testing_support::read_file(svg);
        for (const std::string& caption : c.captions)
            EXPECT_NE(text.find(">" + caption + "<"), std::string::npos) << caption;
        const std::vector<Caption> captions = captions_of(text);
        ASSERT_GE(captions.size(), c.captions.size());

        // Screen pixels to picture pixels.
        const int screen_w = c.monochrome ? 720 : 640, screen_h = c.monochrome ? 348 : 350;
        const auto px = [&](int x) { return x * picture.width / screen_w; };
        const auto py = [&](int y) { return y * picture.height / screen_h; };
        std::vector<uint8_t> in_text(static_cast<size_t>(picture.width) * picture.height);
        for (const Caption& k : captions) {
            // Each caption inks its box in its colour, in the browser as in the PNG.
            long inked = 0, png_inked = 0;
            for (int y = py(k.y0); y < py(k.y1 + 1) && y < picture.height; ++y)
                for (int x = px(k.x0); x < px(k.x1 + 1) && x < picture.width; ++x) {
                    in_text[static_cast<size_t>(y) * picture.width + x] = 1;
                    inked += distance(browser_shot.at(x, y), k.colour) < 150;
                    png_inked += distance(picture.at(x, y), k.colour) < 150;
                }
            EXPECT_GT(inked, 0) << "no ink of the caption \"" << k.text << "\"";
            EXPECT_GT(png_inked, 0) << "the PNG has no caption \"" << k.text << "\"";
        }
        // The points and marks (the small rectangles, filled or outlined):
        // at the middle of each (of its top left pixel for an outline) the
        // colour of the PNG there.
        const std::regex small_rect("<rect x=\"(\\d+)(\\.5)?\" y=\"(\\d+)(?:\\.5)?\" "
                                    "width=\"(\\d+)\" height=\"(\\d+)\" fill=\"[#n]");
        int points = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), small_rect);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            const int x = std::stoi(m[1]), y = std::stoi(m[3]);
            const bool outline = m[2].matched;
            const int w = outline ? 1 : std::stoi(m[4]), h = outline ? 1 : std::stoi(m[5]);
            if (std::stoi(m[4]) > 13 || std::stoi(m[5]) > 13)
                continue;
            const int cx = (px(x) + px(x + w) - 1) / 2, cy = (py(y) + py(y + h) - 1) / 2;
            EXPECT_LT(distance(browser_shot.at(cx, cy), picture.at(cx, cy)), 96)
                << "the point at (" << x << ", " << y << ")";
            ++points;
        }
        EXPECT_GE(points, 8);
        // Outside the text: the same colours, up to the edges of lines
        // (which the PNG's filtered rows soften).
        long same = 0, all = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                if (in_text[static_cast<size_t>(y) * picture.width + x])
                    continue;
                ++all;
                same += distance(browser_shot.at(x, y), picture.at(x, y)) < 96;
            }
        EXPECT_GT(static_cast<double>(same) / all, 0.97) << same << " of " << all;
    }
}

} // namespace
