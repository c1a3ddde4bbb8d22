// The screen's saved 4:3 picture: its size for both displays, every screen
// pixel in its palette colour across its scaled cell, and the window's PNG
// file of it, written by the output rules (through a link, no temporary
// file left, a refused target named in the message).
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/palette.h"
#include "platform/sdl/snapshot.h"
#include "platform/snapshot.h"
#include "platform/texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::file_names;
using testing_support::TempDir;

// A screen of `w` x `h` whose colours change from pixel to pixel across and
// down, with bits above the 16 colours set in some of them.
Framebuffer striped(int w, int h)
{
    Framebuffer fb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fb.set(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16 | (x % 5 == 0 ? 0x30 : 0)));
    return fb;
}

uint32_t rgb_at(const SnapshotPicture& p, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * p.width + x) * 3;
    return uint32_t(p.rgb[i]) << 16 | uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2];
}

// Every pixel of the screen, at the middle row of its band in the picture,
// fills its whole-multiple run of columns in its palette colour. The count
// of wrong pixels, the first in `first`.
int wrong_cells(
    const Framebuffer& fb, bool monochrome, const SnapshotPicture& p, std::string& first)
{
    const std::array<PngRgb, 16> palette = screen_palette(monochrome);
    const int n = p.width / fb.width();
    int wrong = 0;
    for (int y = 0; y < fb.height(); ++y) {
        const int py = (2 * y + 1) * p.height / (2 * fb.height());
        for (int x = 0; x < fb.width(); ++x) {
            const PngRgb& c = palette[fb.at(x, y) & 0x0F];
            const uint32_t want = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
            for (int k = 0; k < n; ++k)
                if (rgb_at(p, x * n + k, py) != want && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    return wrong;
}

struct Shape {
    int w, h;
    bool monochrome;
    int picture_w, picture_h;
};
const Shape shapes[] = { { 640, 350, false, 1280, 960 }, { 720, 348, true, 1440, 1080 } };

// An RGB PNG file read back as R, G, B bytes; empty when unreadable.
std::vector<uint8_t> read_rgb_png(const std::string& path, int& width, int& height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

} // namespace

TEST(Snapshot, PictureIs4To3WithEveryPixelInItsColour)
{
    for (const Shape& s : shapes) {
        const Framebuffer fb = striped(s.w, s.h);
        const SnapshotPicture p = snapshot_picture(fb, s.monochrome);
        EXPECT_EQ(p.width, s.picture_w) << s.w;
        EXPECT_EQ(p.height, s.picture_h) << s.w;
        ASSERT_EQ(p.rgb.size(), static_cast<size_t>(s.picture_w) * s.picture_h * 3) << s.w;
        std::string first;
        EXPECT_EQ(wrong_cells(fb, s.monochrome, p, first), 0) << s.w << ": first at " << first;
    }
}

TEST(Snapshot, MonochromeLitPixelsAreWhite)
{
    Framebuffer fb(720, 348);
    fb.set(100, 200, 1);
    const int py = (2 * 200 + 1) * 1080 / (2 * 348);
    const SnapshotPicture p = snapshot_picture(fb, true);
    EXPECT_EQ(rgb_at(p, 200, py), 0xFFFFFFu);
    EXPECT_EQ(rgb_at(p, 0, 0), 0x000000u);
    // The same colour number on the colour screen is blue.
    EXPECT_EQ(rgb_at(snapshot_picture(fb, false), 200, py), 0x0000AAu);
}

TEST(Snapshot, EmptyScreenGivesNoPicture)
{
    for (const Framebuffer& fb : { Framebuffer(), Framebuffer(0, 350), Framebuffer(640, 0) }) {
        const SnapshotPicture p = snapshot_picture(fb, false);
        EXPECT_EQ(p.width, 0);
        EXPECT_EQ(p.height, 0);
        EXPECT_TRUE(p.rgb.empty());
    }
}

// The window's file holds exactly the picture, also when its name is a
// link, and nothing else is left in the directory.
TEST(Snapshot, WindowFileIsThePictureWrittenByTheOutputRules)
{
    for (const Shape& s : shapes) {
        TempDir dir;
        const Framebuffer fb = striped(s.w, s.h);
        testing_support::write_file(dir.file("kept.png"), "old");
        std::filesystem::create_symlink("kept.png", dir.file("shot.png"));
        std::string error;
        ASSERT_TRUE(write_snapshot_png(dir.file("shot.png"), fb, s.monochrome, &error)) << error;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("shot.png")));
        EXPECT_EQ(file_names(dir.path()), (std::vector<std::string> { "kept.png", "shot.png" }));
        int w = 0, h = 0;
        const std::vector<uint8_t> rgb = read_rgb_png(dir.file("kept.png"), w, h);
        const SnapshotPicture p = snapshot_picture(fb, s.monochrome);
        EXPECT_EQ(w, p.width);
        EXPECT_EQ(h, p.height);
        EXPECT_TRUE(rgb == p.rgb) << s.w;
    }
}

TEST(Snapshot, WindowFileThatCannotBeWrittenIsNamed)
{
    set_language(Language::en);
    TempDir dir;
    std::filesystem::create_directory(dir.file("taken"));
    const struct {
        std::string path;
        Framebuffer fb;
    } cases[] = {
        { dir.file("taken"), Framebuffer(640, 350) },
        { dir.file("no/such/dir/shot.png"), Framebuffer(640, 350) },
        { dir.file("empty.png"), Framebuffer() },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(write_snapshot_png(c.path, c.fb, false, &error)) << c.path;
        EXPECT_EQ(error.rfind("cannot write " + c.path + ":", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string> { "taken" }));
    EXPECT_TRUE(file_names(dir.file("taken")).empty());
    // The Russian edition's words, the reason of the picture itself among them.
    set_language(Language::ru);
    std::string error;
    EXPECT_FALSE(write_snapshot_png(dir.file("empty.png"), Framebuffer(), false, &error));
    EXPECT_EQ(error, "нельзя записать " + dir.file("empty.png") + ": пустой экран");
    EXPECT_FALSE(write_snapshot_png(dir.file("taken"), Framebuffer(640, 350), false, &error));
    EXPECT_EQ(error, "нельзя записать " + dir.file("taken") + ": это каталог");
}
