/*
 * Keeps the layout of up to 50 numbered windows and draws whichever one is current. wind_make
 * fills a record in layout coordinates, UseWind copies it into the Wind globals with the screen
 * offset added, and out_wind and out draw from those globals alone. A window therefore has to be
 * defined, then selected, then drawn. The globals are a snapshot: a later change to the record
 * shows only after UseWind is called again.
 */
#include "toolkit/window.h"

#include "core/config.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_texts.h"

window_frame frame[50];

int WindXmin, WindYmin, WindXlen, WindYlen;
const char* WindName;
int WindCf, WindCr1, WindCr2, WindCtz;
int WindDx, WindDy;

// All checks come before the first write, which is why a refused call leaves the old record whole.
// A redefinition resets the cursor but leaves p, middlex and middley as they were.
int wind_make(int num, const char* header, int startx, int starty, int endx, int endy, int border,
    int cf, int cr1, int cr2, int ctz, int dx, int dy)
{
    if (num < 0 || num > 49)
        return 70;
    if (startx < 0 || startx > 638 || starty < 0 || starty > 346)
        return 71;
    // The two bottom rows of the page are never inside a window.
    if (endx > 639 || endy > 347)
        return 72;

    window_frame& w = frame[num];
    w.header = header;
    w.startx = startx;
    w.endx = endx;
    w.starty = starty;
    w.endy = endy;
    w.border = border;
    w.active = 1;
    w.oper_put = 0;
    w.cursorx = 0;
    w.cursory = 0;
    // The display type is applied when the window is defined, so kcr must be set before the
    // windows are made.
    if (kcr == 0) {
        w.cf = 0;
        w.cr1 = 1;
        w.cr2 = 1;
        w.ctz = 1;
    } else {
        w.cf = cf;
        w.cr1 = cr1;
        w.cr2 = cr2;
        w.ctz = ctz;
    }
    w.dx = dx;
    w.dy = dy;
    return 0;
}

// Only the corner is shifted; the lengths are differences and do not depend on Dx, Dy. Window 1
// with Dx 10 gets WindXmin 35 and WindXlen 590, so its right edge falls on 625.
int UseWind(int n)
{
    if (n < 0 || n > 49)
        return 70;
    const window_frame& w = frame[n];
    WindXmin = w.startx + Dx;
    WindYmin = w.starty + Dy;
    WindXlen = w.endx - w.startx;
    WindYlen = w.endy - w.starty;
    WindName = w.header;
    WindCf = w.cf;
    WindCr1 = w.cr1;
    WindCr2 = w.cr2;
    WindCtz = w.ctz;
    WindDx = w.dx;
    WindDy = w.dy;
    return 0;
}

// The fill goes first because it would cover the outlines and the header. For window 17 with no
// offset the header is placed at x 445 + 8 + 6 = 459 and y 197 + 3 + 17 = 217.
void out_wind()
{
    const int right = WindXmin + WindXlen;
    const int bottom = WindYmin + WindYlen;
    setfillstyle(SOLID_FILL, WindCf);
    bar(WindXmin, WindYmin, right, bottom);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(WindCr1);
    rectangle(WindXmin, WindYmin, right, bottom);
    setcolor(WindCr2);
    rectangle(WindXmin + WindDx, WindYmin + WindDy, right - WindDx, bottom - WindDy);
    UseFont(1, WindCtz);
    OutTextxy(WindXmin + WindDx + 6, WindYmin + WindDy + 17, WindName, 7);
}

// Covers the whole rectangle including its edges, so the outlines and header disappear until
// out_wind draws them again. The current font is not touched.
void out()
{
    setfillstyle(SOLID_FILL, WindCf);
    bar(WindXmin, WindYmin, WindXmin + WindXlen, WindYmin + WindYlen);
}

void define_program_windows()
{
    struct Def {
        int num;
        const char* header;
        int startx, starty, endx, endy, border, cf, cr1, cr2, ctz, dx, dy;
    };
    const Def defs[] = {
        { 1, " ", 25, 180, 615, 320, 1, 7, 8, 1, 1, 10, 6 },
        { 2, text(ToolkitText::window_program), 25, 15, 615, 43, 1, 1, 7, 7, 7, 10, 6 },
        { 3, " ", 15, 50, 315, 320, 1, 7, 8, 1, 1, 5, 3 },
        { 5, " ", 10, 30, 400, 250, 1, 7, 8, 1, 1, 8, 5 },
        { 6, " ", 445, 255, 630, 325, 1, 7, 8, 1, 1, 5, 3 },
        { 7, " ", 30, 30, 280, 250, 1, 7, 8, 5, 1, 8, 5 },
        { 8, " ", 300, 30, 620, 305, 1, 7, 8, 5, 1, 5, 3 },
        { 10, " ", 445, 111, 630, 145, 1, 7, 8, 1, 1, 3, 2 },
        { 11, " ", 445, 148, 630, 325, 1, 7, 8, 1, 1, 3, 2 },
        { 13, " ", 325, 50, 623, 320, 1, 7, 8, 1, 1, 5, 3 },
        { 14, " ", 50, 20, 590, 310, 1, 7, 8, 5, 1, 5, 3 },
        { 15, " ", 10, 255, 400, 278, 1, 7, 8, 1, 1, 5, 3 },
        { 16, " ", 407, 30, 440, 250, 1, 7, 8, 1, 1, 5, 3 },
        { 17, text(ToolkitText::window_x0), 445, 197, 630, 221, 1, 7, 8, 1, 1, 8, 3 },
        { 18, text(ToolkitText::window_y0), 445, 226, 630, 250, 1, 7, 8, 1, 1, 8, 3 },
        { 19, " ", 510, 205, 620, 216, 1, 7, 0, 0, 1, 8, 3 },
        { 20, " ", 510, 230, 620, 245, 1, 7, 0, 0, 1, 8, 3 },
        { 21, " ", 100, 292, 190, 312, 1, 7, 8, 1, 1, 5, 3 },
        { 22, " ", 290, 292, 390, 312, 1, 7, 8, 1, 1, 5, 3 },
        { 23, " ", 20, 287, 200, 317, 1, 7, 8, 1, 1, 5, 3 },
        { 24, " ", 205, 287, 400, 317, 1, 7, 8, 1, 1, 5, 3 },
        { 25, " ", 130, 292, 190, 312, 1, 7, 8, 1, 1, 5, 3 },
    };
    // The result of wind_make is not looked at, so a new row must keep within its limits or the
    // window stays as it was.
    for (const Def& d : defs)
        wind_make(d.num, d.header, d.startx, d.starty, d.endx, d.endy, d.border, d.cf, d.cr1, d.cr2,
            d.ctz, d.dx, d.dy);
}

void window_reset()
{
    for (window_frame& w : frame)
        w = window_frame {};
    WindXmin = WindYmin = WindXlen = WindYlen = 0;
    WindName = nullptr;
    WindCf = WindCr1 = WindCr2 = WindCtz = 0;
    WindDx = WindDy = 0;
}
