// The pictures of the program's screens: which file goes into which window
// at which offset, and how each is made. A picture is drawn on the screen
// it will appear on (background, its window, then the drawing) and the
// rectangle it covers is saved as an image block, so that it fits its window
// pixel for pixel where it meets the window's inner outline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "tools/lib/picture_canvas.h"

namespace pictures {

enum class Art { overview, method_table, euler, heun, euler_control, runge_kutta };

struct PictureLayout {
    const char* file;
    bool mono;
    Art art;
    int window; // window the screen draws the picture in
    int dx, dy; // offset from the window's corner on first display
    int width, height;
    Box content; // where the drawing goes, layout coordinates
    bool edge_outline; // the block's first row and column repeat the window's inner outline
};

// The twelve pictures: "tab1.get", "tab2.get", "el.get", "sh.get", "er.get",
// "rk.get" and their monochrome "g" twins.
const std::vector<PictureLayout>& picture_layouts();

// Draws the picture's screen and returns the image block of the picture:
// two little-endian words (width - 1, height - 1), then the rows, four plane
// strips each (intensity, red, green, blue) in colour, one in monochrome.
std::vector<uint8_t> make_picture(const PictureLayout& layout, const Fonts& fonts);

// Draws the art of a picture into its content box.
void draw_art(Art art, Canvas& canvas, Box content);

// The program's icon: the main menu's trajectories in a phase window on the
// screens' blue fill, drawn into `box`.
void draw_icon(Canvas& canvas, Box box);

// The icon as a size x size picture (colour numbers 0-15), drawn on the
// graphics screen and copied out; size 1 to 256.
Framebuffer make_icon(int size);

// The sizes of the icon installed for the desktop.
const std::vector<int>& icon_sizes();

// Bytes the program's picture loader reserves for a w x h picture.
long block_bytes(long w, long h, bool mono);

// "menu_g.dat": the image blocks of picture items. The menus of the program
// have text items only, so it holds none.
std::vector<uint8_t> menu_pictures();

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace pictures
