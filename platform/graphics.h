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
// Any other pair falls back to the EGA screen.
void initgraph(int* driver, int* mode, const char* path);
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

void setcolor(int color);
int getcolor();
// style SOLID_LINE or DOTTED_LINE, thickness NORM_WIDTH or THICK_WIDTH.
void setlinestyle(int style, unsigned pattern, int thickness);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);

void setfillstyle(int pattern, int color);
// Fills the rectangle with the current fill pattern, no outline.
void bar(int left, int top, int right, int bottom);
// Fills the area around (x, y) bounded by pixels of colour `border`.
void floodfill(int x, int y, int border);

void putpixel(int x, int y, int color);
// Colour at (x, y); 0 outside the screen.
unsigned getpixel(int x, int y);

// Image blocks: uint16 width - 1, uint16 height - 1 (little-endian), then
// per pixel row four plane strips (intensity, red, green, blue) on a colour
// screen or one strip on a monochrome one, each (width + 7) / 8 bytes, bit 7
// leftmost.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// The layer's own text (error boxes and axis labels).
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// The screen itself, for the back ends and for tests.
Framebuffer& screen();
// Back to the state before initgraph, for tests.
void graphics_reset();
