#include "tools/lib/pictures.h"

#include <cstdio>

#include "platform/graphics.h"

namespace pictures {

namespace {

// The windows the pictures are drawn in, as the window table defines them
// (layout coordinates, colour-display colours).
struct StageWindow {
    int num;
    int startx, starty, endx, endy;
    int cf, cr1, cr2;
    int dx, dy;
};

constexpr StageWindow stage_windows[] = {
    { 1, 25, 180, 615, 320, 7, 8, 1, 10, 6 },
    { 3, 15, 50, 315, 320, 7, 8, 1, 5, 3 },
    { 7, 30, 30, 280, 250, 7, 8, 5, 8, 5 },
};

const StageWindow& stage_window(int num)
{
    for (const StageWindow& w : stage_windows)
        if (w.num == num)
            return w;
    return stage_windows[0];
}

struct Display {
    bool mono;
    int dx, dy;
};

Display display_of(bool mono)
{
    return mono ? Display { true, 40, 0 } : Display { false, 0, 1 };
}

// Draws the screen under the picture, background and window, and leaves
// the graphics mode of the picture's display on.
void draw_stage(const PictureLayout& layout)
{
    const Display d = display_of(layout.mono);
    int driver = layout.mono ? HERCMONO : EGA;
    int mode = layout.mono ? HERCMONOHI : EGAHI;
    initgraph(&driver, &mode, "");
    const int pxmax = getmaxx();
    const int pymax = getmaxy();

    // The standard background of the screens. Every picture lies inside its
    // window, so the background's colours leave no trace in a picture.
    const int cf = layout.mono ? 0 : 1;
    const int cr = layout.mono ? 1 : 15;
    const int cr1 = layout.mono ? 1 : 7;
    cleardevice();
    setfillstyle(SOLID_FILL, cf);
    bar(d.dx, d.dy, pxmax - d.dx, pymax - d.dy - 16);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setcolor(cr);
    rectangle(d.dx + 6, d.dy + 4, pxmax - d.dx - 6, pymax - d.dy - 20);
    if (layout.mono)
        setfillstyle(CLOSE_DOT_FILL, 1);
    else
        setfillstyle(INTERLEAVE_FILL, cf);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(cr1);
    bar(d.dx + 12, d.dy + 8, pxmax - d.dx - 12, pymax - d.dy - 24);
    rectangle(d.dx + 12, d.dy + 8, pxmax - d.dx - 12, pymax - d.dy - 24);

    // The window, as the screens draw it; its blank header is a cell of the
    // fill colour and needs no drawing.
    const StageWindow& w = stage_window(layout.window);
    const int wcf = layout.mono ? 0 : w.cf;
    const int wcr1 = layout.mono ? 1 : w.cr1;
    const int wcr2 = layout.mono ? 1 : w.cr2;
    const int x0 = w.startx + d.dx, y0 = w.starty + d.dy;
    const int x1 = w.endx + d.dx, y1 = w.endy + d.dy;
    setfillstyle(SOLID_FILL, wcf);
    bar(x0, y0, x1, y1);
    setcolor(wcr1);
    rectangle(x0, y0, x1, y1);
    setcolor(wcr2);
    rectangle(x0 + w.dx, y0 + w.dy, x1 - w.dx, y1 - w.dy);
}

} // namespace

const std::vector<PictureLayout>& picture_layouts()
{
    // Offsets are those at which the screens first draw each picture. The
    // picture code adds the screen offset twice (the window's corner already
    // holds it), so a picture lands at the window corner plus the offset
    // plus (0, 1) on a colour display and plus (40, 0) on a Hercules one.
    // The content boxes keep every drawing inside the window's inner outline.
    static const std::vector<PictureLayout> layouts = {
        { "tab1.get", false, Art::overview, 1, 35, 8, 520, 125, { 60, 189, 579, 313 }, false },
        { "tab1g.get", true, Art::overview, 1, 2, 8, 506, 125, { 67, 188, 572, 312 }, false },
        { "tab2.get", false, Art::method_table, 3, 8, 7, 284, 254, { 23, 58, 306, 311 }, false },
        { "tab2g.get", true, Art::method_table, 3, -31, 12, 283, 254, { 24, 62, 306, 315 }, false },
        { "el.get", false, Art::euler, 7, 9, 4, 233, 206, { 41, 37, 269, 240 }, true },
        { "sh.get", false, Art::heun, 7, 9, 4, 233, 206, { 41, 37, 269, 240 }, true },
        { "er.get", false, Art::euler_control, 7, 9, 4, 233, 206, { 41, 37, 269, 240 }, true },
        { "rk.get", false, Art::runge_kutta, 7, 9, 4, 233, 206, { 41, 37, 269, 240 }, true },
        { "elg.get", true, Art::euler, 7, -31, 6, 233, 208, { 41, 38, 269, 241 }, false },
        { "shg.get", true, Art::heun, 7, -31, 6, 233, 208, { 41, 38, 269, 241 }, false },
        { "erg.get", true, Art::euler_control, 7, -31, 6, 233, 208, { 41, 38, 269, 241 }, false },
        { "rkg.get", true, Art::runge_kutta, 7, -31, 6, 233, 208, { 41, 38, 269, 241 }, false },
    };
    return layouts;
}

std::vector<uint8_t> make_picture(const PictureLayout& layout, const Fonts& fonts)
{
    draw_stage(layout);
    const Display d = display_of(layout.mono);
    const StageWindow& w = stage_window(layout.window);
    const int left = w.startx + layout.dx + d.dx;
    const int top = w.starty + layout.dy + d.dy;

    Canvas canvas(layout.mono, d.dx, d.dy, layout.content, fonts);
    draw_art(layout.art, canvas, layout.content);

    // At its first offset a colour method picture's first row lies on the
    // window's inner outline; at the offset the screen uses after the
    // demonstration (one pixel left, three down) its first column does. The
    // first column repeats the outline too, so it stays whole at either.
    if (layout.edge_outline) {
        Canvas edge(layout.mono, d.dx, d.dy, { left, top, left, top + layout.height - 1 }, fonts);
        edge.line(left, top, left, top + layout.height - 1, { w.cr2, 1 });
    }

    const int sx = left + d.dx, sy = top + d.dy;
    const unsigned size = imagesize(sx, sy, sx + layout.width - 1, sy + layout.height - 1);
    std::vector<uint8_t> block(size);
    getimage(sx, sy, sx + layout.width - 1, sy + layout.height - 1, block.data());
    closegraph();
    return block;
}

long block_bytes(long w, long h, bool mono)
{
    const long words = w / 16 + 1;
    return 2 * (words * (mono ? 1 : 4) * h + 2);
}

std::vector<uint8_t> menu_pictures()
{
    return {};
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace pictures
