// The text console: what the program prints for the user (an error report)
// goes to standard output and onto a PC text screen of 80 x 25 cells in an
// 8 x 14 font, light grey on black. The text screen is what the window and
// the scripted display show while it is up: from the first text written
// until the next key is read, as the PC showed its text screen until the
// key the error report waited for.
#pragma once

#include <cstdio>

#include "platform/framebuffer.h"

namespace console {

constexpr int columns = 80;
constexpr int rows = 25;
constexpr int cell_width = 8;
constexpr int cell_height = 14;
constexpr int text_colour = 7;

// Writes code page 866 text to standard output (flushed; see set_echo) and
// onto the text screen at its cursor: '\n' starts a new line, '\r' returns to its start,
// '\t' moves to the next multiple of 8 columns, a line past the last scrolls
// the screen up. Every other byte is a character cell.
void write(const char* text);

// Where write echoes the text: standard output, or nowhere (null) for the
// record commands, whose reports are their own lines on standard error.
void set_echo(std::FILE* stream);

// Whether the text screen is up.
bool shown();
// A key was read: the graphics screen is shown again (the text stays on the
// text screen for the next report).
void key_read();
// The text screen as 640 x 350 pixels in colours 0 and 7.
Framebuffer& text_screen();

// The character at a cell (0 for an empty one).
unsigned char cell(int column, int row);

// Clears the text screen and puts it away (for tests).
void reset();

} // namespace console

// What the user sees now: the text screen while it is up, else the graphics
// screen. `monochrome` tells which palette the picture takes.
Framebuffer& shown_screen(bool& monochrome);
// What the user is left with when the program ends: as shown_screen, and
// the text screen also when the program ends after the key its report
// waited for with nothing drawn since (an error exit), as a PC's text
// screen stayed on the monitor after the program.
Framebuffer& final_screen(bool& monochrome);
