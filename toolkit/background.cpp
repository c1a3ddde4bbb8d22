#include "toolkit/background.h"

#include "app/config.h"
#include "platform/graphics.h"

void standard_background(int cf, int cr, int cr1)
{
    cleardevice();
    setfillstyle(SOLID_FILL, cf);
    bar(Dx, Dy, pxmax - Dx, pymax - Dy - 16);

    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setcolor(cr);
    rectangle(Dx + 6, Dy + 4, pxmax - Dx - 6, pymax - Dy - 20);

    // A monochrome screen has no second colour for the panel: close dots instead.
    if (kcr)
        setfillstyle(INTERLEAVE_FILL, cf);
    else
        setfillstyle(CLOSE_DOT_FILL, 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(cr1);
    bar(Dx + 12, Dy + 8, pxmax - Dx - 12, pymax - Dy - 24);
    rectangle(Dx + 12, Dy + 8, pxmax - Dx - 12, pymax - Dy - 24);
}
