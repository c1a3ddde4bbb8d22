#include "toolkit/background.h"

#include "core/config.h"
#include "platform/graphics.h"

namespace {

// Fill, frame at inset (fx, fy) and patterned panel at inset (px, py); the
// bottom 16 rows stay for the status line.
void draw_background(int cf, int cr, int cr1, int frame_width, int fx, int fy, int px, int py)
{
    cleardevice();
    setfillstyle(SOLID_FILL, cf);
    bar(Dx, Dy, pxmax - Dx, pymax - Dy - 16);

    setlinestyle(SOLID_LINE, 0, frame_width);
    setcolor(cr);
    rectangle(Dx + fx, Dy + fy, pxmax - Dx - fx, pymax - Dy - 16 - fy);

    // A monochrome screen has no second colour for the panel: close dots instead.
    if (kcr)
        setfillstyle(INTERLEAVE_FILL, cf);
    else
        setfillstyle(CLOSE_DOT_FILL, 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(cr1);
    bar(Dx + px, Dy + py, pxmax - Dx - px, pymax - Dy - 16 - py);
    rectangle(Dx + px, Dy + py, pxmax - Dx - px, pymax - Dy - 16 - py);
}

} // namespace

void standard_background(int cf, int cr, int cr1)
{
    draw_background(cf, cr, cr1, THICK_WIDTH, 6, 4, 12, 8);
}

void working_background(int cf, int cr, int cr1)
{
    draw_background(cf, cr, cr1, NORM_WIDTH, 3, 2, 6, 4);
}
