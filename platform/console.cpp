/*
 * Keeps an 80 x 25 grid of characters, draws it into a framebuffer of its own, and decides whether
 * that picture or the graphics screen is to be seen. One static TextScreen holds the cells, the
 * cursor and the state. write echoes the text, fills cells and puts the text screen up; key_read
 * puts it away and keeps a copy of the graphics pixels. final_screen compares that copy with the
 * graphics screen to learn whether anything has changed since the key.
 */
#include "platform/console.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics.h"

namespace {

const unsigned char font8x14[256][console::cell_height] = {
#include "platform/console_font8x14.inc"
};

// `shown` and `lingering` are never both true. `row` stays within 0..24 between calls, but
// `column` may rest at 80, when a line is full and its wrap is still pending.
struct TextScreen {
    unsigned char cells[console::rows][console::columns] = {};
    int column = 0;
    int row = 0;
    bool shown = false;
    // The key was read, but the graphics screen is as it was then.
    bool lingering = false;
    std::vector<uint8_t> graphics_at_key;
    // Made on first use: most runs never print.
    Framebuffer pixels;
};

Framebuffer& pixels_of(TextScreen& t)
{
    // A width of 0 means not made yet, so code here must reach the pixels through this function.
    if (t.pixels.width() == 0)
        t.pixels.resize(
            console::columns * console::cell_width, console::rows * console::cell_height);
    return t.pixels;
}

TextScreen& text()
{
    static TextScreen t;
    return t;
}

void draw_cell(TextScreen& t, int column, int row)
{
    Framebuffer& fb = pixels_of(t);
    const unsigned char* glyph = font8x14[t.cells[row][column]];
    for (int r = 0; r < console::cell_height; ++r) {
        const int y = row * console::cell_height + r;
        for (int b = 0; b < console::cell_width; ++b) {
            // Bit 7 is the leftmost pixel. Unlit pixels are written too, which erases the
            // character drawn there before.
            const bool lit = (glyph[r] & (0x80 >> b)) != 0;
            fb.set(column * console::cell_width + b, y, lit ? console::text_colour : 0);
        }
    }
}

void redraw(TextScreen& t)
{
    for (int row = 0; row < console::rows; ++row)
        for (int column = 0; column < console::columns; ++column)
            draw_cell(t, column, row);
}

void new_line(TextScreen& t)
{
    t.column = 0;
    if (++t.row < console::rows)
        return;
    // The source and target rows overlap, which memmove allows and memcpy does not.
    std::memmove(t.cells[0], t.cells[1], sizeof t.cells - sizeof t.cells[0]);
    std::memset(t.cells[console::rows - 1], 0, sizeof t.cells[0]);
    t.row = console::rows - 1;
    redraw(t);
}

} // namespace

namespace console {

std::FILE* g_echo = stdout;

void set_echo(std::FILE* stream)
{
    g_echo = stream;
}

void write(const char* s)
{
    if (g_echo != nullptr) {
        std::fputs(s, g_echo);
        std::fflush(g_echo);
    }
    TextScreen& t = text();
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\n') {
            new_line(t);
        } else if (c == '\r') {
            t.column = 0;
        } else if (c == '\t') {
            // From column 5 the cursor goes to 8; from 78 it reaches 80 and starts a new line.
            // Cells passed over keep their contents.
            t.column = (t.column / 8 + 1) * 8;
            if (t.column >= columns)
                new_line(t);
        } else {
            // Wrapping waits for the next character, so a line of exactly 80 followed by '\n'
            // leaves no empty row.
            if (t.column >= columns)
                new_line(t);
            t.cells[t.row][t.column] = c;
            draw_cell(t, t.column, t.row);
            ++t.column;
        }
    }
    t.shown = true;
    t.lingering = false;
    pixels_of(t).mark_dirty();
}

bool shown()
{
    return text().shown;
}

void key_read()
{
    TextScreen& t = text();
    // With no text up a key changes nothing, so later keys keep the copy made at the first one.
    if (!t.shown)
        return;
    t.shown = false;
    t.lingering = true;
    t.graphics_at_key = screen().pixels();
    // The graphics screen must be shown again even if it did not change.
    screen().mark_dirty();
}

Framebuffer& text_screen()
{
    return pixels_of(text());
}

unsigned char cell(int column, int row)
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return 0;
    return text().cells[row][column];
}

void reset()
{
    TextScreen& t = text();
    std::memset(t.cells, 0, sizeof t.cells);
    t.column = 0;
    t.row = 0;
    t.shown = false;
    t.lingering = false;
    t.graphics_at_key.clear();
    pixels_of(t).fill(0);
}

} // namespace console

Framebuffer& shown_screen(bool& monochrome)
{
    if (console::shown()) {
        monochrome = false;
        return console::text_screen();
    }
    monochrome = graph_monochrome();
    return screen();
}

Framebuffer& final_screen(bool& monochrome)
{
    const TextScreen& t = text();
    // The cheap flag is tested before the pixels. Only the pixels' values are compared, so drawing
    // that left the same picture counts as nothing drawn.
    if (t.lingering && screen().pixels() == t.graphics_at_key) {
        monochrome = false;
        return console::text_screen();
    }
    return shown_screen(monochrome);
}
