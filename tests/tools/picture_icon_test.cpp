// The program's icon: a framed picture of the screen with the method
// trajectories, at every installed size, whatever the graphics screen held
// before.
#include <gtest/gtest.h>
#include <set>

#include "tools/lib/pictures.h"

namespace {

constexpr int kOutline = 15;
constexpr int kFill = 1;
constexpr int kExact = 4;
constexpr int kEuler = 9;
constexpr int kHeun = 10;
constexpr int kControl = 5;
constexpr int kRunge = 15;

std::set<int> colours_inside(const Framebuffer& icon, int inset)
{
    std::set<int> seen;
    for (int y = inset; y < icon.height() - inset; ++y)
        for (int x = inset; x < icon.width() - inset; ++x)
            seen.insert(icon.at(x, y));
    return seen;
}

TEST(PictureIcon, EverySizeIsFramedAndShowsTheTrajectories)
{
    for (int size : pictures::icon_sizes()) {
        SCOPED_TRACE(size);
        const Framebuffer icon = pictures::make_icon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        const int last = size - 1;
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(icon.at(i, 0), kOutline) << "top, x " << i;
            EXPECT_EQ(icon.at(i, last), kOutline) << "bottom, x " << i;
            EXPECT_EQ(icon.at(0, i), kOutline) << "left, y " << i;
            EXPECT_EQ(icon.at(last, i), kOutline) << "right, y " << i;
        }
        // Just inside the outline the screen's fill: nothing of the plot
        // runs out of its phase window.
        for (int i = 1; i < last; ++i) {
            EXPECT_EQ(icon.at(i, 1), kFill) << "x " << i;
            EXPECT_EQ(icon.at(i, last - 1), kFill) << "x " << i;
            EXPECT_EQ(icon.at(1, i), kFill) << "y " << i;
            EXPECT_EQ(icon.at(last - 1, i), kFill) << "y " << i;
        }
        // The exact solution and Euler's trajectory at every size; from 48
        // pixels up, where the curves part, every method's.
        const std::set<int> inside = colours_inside(icon, 2);
        std::set<int> expected { kExact, kEuler };
        if (size >= 48)
            expected.insert({ kHeun, kControl, kRunge });
        for (int colour : expected)
            EXPECT_TRUE(inside.count(colour)) << "colour " << colour << " missing";
    }
}

TEST(PictureIcon, SameAfterAMonochromePictureAndOutOfRangeSizesGiveNothing)
{
    const Framebuffer first = pictures::make_icon(48);
    for (const pictures::PictureLayout& layout : pictures::picture_layouts()) {
        if (!layout.mono)
            continue;
        pictures::make_picture(layout, pictures::Fonts {});
        break;
    }
    EXPECT_EQ(pictures::make_icon(48).pixels(), first.pixels());
    EXPECT_NE(pictures::make_icon(64).pixels(), first.pixels());

    for (int size : { -1, 0, 257 }) {
        const Framebuffer none = pictures::make_icon(size);
        EXPECT_EQ(none.width(), 0) << size;
        EXPECT_EQ(none.height(), 0) << size;
    }
}

} // namespace
