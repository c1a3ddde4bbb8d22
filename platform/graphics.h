// The graphics services the program draws with: a 16-colour indexed screen
// with the classic PC graphics-library calls. Coordinates are screen pixels,
// origin top left, y down. Every rectangle is inclusive at both corners.
// Every primitive clips to the screen: no argument writes outside it.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"

// Drivers and modes the program starts.
constexpr int CGA = 1;
constexpr int EGA = 3;
constexpr int HERCMONO = 7;
constexpr int CGAC0 = 0;
constexpr int EGAHI = 1;
constexpr int HERCMONOHI = 0;

// Line styles and thicknesses.
constexpr int SOLID_LINE = 0;
constexpr int DOTTED_LINE = 1;
constexpr int NORM_WIDTH = 1;
constexpr int THICK_WIDTH = 3;

// Fill patterns (8 x 8, anchored to the screen).
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;
constexpr int LTSLASH_FILL = 4; // slanted lines
constexpr int INTERLEAVE_FILL = 9;
constexpr int WIDE_DOT_FILL = 10;
constexpr int CLOSE_DOT_FILL = 11;

// putimage operations; only copy is used.
constexpr int COPY_PUT = 0;

// Text: fonts, directions, justification.
constexpr int DEFAULT_FONT = 0; // 8 x 8 bitmap font
constexpr int SMALL_FONT = 2; // small font for axis labels
constexpr int HORIZ_DIR = 0;
constexpr int VERT_DIR = 1;
constexpr int LEFT_TEXT = 0;
constexpr int CENTER_TEXT = 1;
constexpr int RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0;
constexpr int TOP_TEXT = 2;

// Starts the graphics mode: EGA/EGAHI gives a 640 x 350 colour screen,
// HERCMONO/HERCMONOHI a 720 x 348 monochrome one, CGA/CGAC0 a 640 x 350
// monochrome one. `path` is the driver directory; it is not used.
// Any other pair falls back to the EGA screen; `driver` and `mode` are set
// to the pair in use. Each start resets the drawing state: full-screen
// clipping viewport, colour 15 (1 on monochrome), thin solid lines, solid
// fill, default font, left/top justification. Before the first start the
// screen is a dark 640 x 350 one.
void initgraph(int* driver, int* mode, const char* path);
// Leaves graphics mode; the picture stays in the framebuffer for the back end.
void closegraph();
// True between initgraph and closegraph.
bool graph_active();
// True when the screen is monochrome (colours are 0 dark, 1 lit).
bool graph_monochrome();

int getmaxx();
int getmaxy();
void cleardevice();

// The viewport offsets all drawing; with clip set it also clips to itself.
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport();

// Colours are taken modulo 16; on a monochrome screen any non-zero colour is 1.
void setcolor(int color);
int getcolor();
// style SOLID_LINE or DOTTED_LINE, thickness NORM_WIDTH or THICK_WIDTH
// (`pattern` is not used). Dotted lines repeat two pixels on, two off
// (0xCCCC, bit 15 first) from the end with the smaller x (smaller y for
// steep lines). Thick lines add one pixel each side across the minor axis.
void setlinestyle(int style, unsigned pattern, int thickness);
// Both end points are drawn; a line and its reverse light the same pixels.
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);

// Patterns 0-11 (others leave the style unchanged): set bits of the 8 x 8
// pattern take `color`, clear bits colour 0.
void setfillstyle(int pattern, int color);
// Fills the rectangle with the current fill pattern, no outline.
void bar(int left, int top, int right, int bottom);
// Fills the area around (x, y) bounded by pixels of colour `border`
// (4-connected, within the clip rectangle) with the fill pattern.
void floodfill(int x, int y, int border);

void putpixel(int x, int y, int color);
// Colour at (x, y); 0 outside the screen.
unsigned getpixel(int x, int y);

// Image blocks: uint16 width - 1, uint16 height - 1 (little-endian), then
// per pixel row four plane strips (intensity, red, green, blue) on a colour
// screen or one strip on a monochrome one, each (width + 7) / 8 bytes, bit 7
// leftmost.
// imagesize is 0 for a side longer than 65536 pixels, and getimage then
// writes nothing; getimage saves pixels outside the screen as colour 0;
// putimage draws the part of the block inside the clip rectangle.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// The layer's own text (error boxes and axis labels), in the current colour
// with a transparent background. The text's box is textwidth long and
// textheight across; LEFT/TOP put its first column/row at (x, y), CENTER its
// middle, RIGHT/BOTTOM its far edge just before x or y. Vertical text reads
// bottom to top (turned a quarter left); the vertical justification then
// places it along its length. Fonts: DEFAULT_FONT (8 x 8, ASCII) and
// SMALL_FONT (6 rows: digits, space . , - + e E); sizes 1-10, 0 meaning 1.
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// The screen itself, for the back ends and for tests.
Framebuffer& screen();
// Back to the state before initgraph, for tests.
void graphics_reset();
