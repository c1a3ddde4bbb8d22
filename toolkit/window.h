// The numbered windows of the screens: a global table of 50 records, the
// current-window globals that UseWind fills, and the two drawing operations
// on the current window. Coordinates in the table are layout coordinates;
// Dx, Dy are added when a window is selected.
#pragma once

struct window_frame {
    int startx; // left edge, 0..638
    int endx; // right edge, at most 639
    int starty; // top edge, 0..346
    int endy; // bottom edge, at most 347
    void* p; // reserved, stays null
    const char* header; // stored, not copied
    int cf; // fill colour
    int cr1; // outer outline
    int cr2; // inner outline; also the colour of values shown in the window
    int ctz; // header text colour
    int dx; // inset of the inner outline and header
    int dy;
    int border;
    int active;
    int oper_put;
    int middlex; // screen pixel of the window centre (plot windows)
    int middley;
    int cursorx; // screen pixel of the start-point cursor
    int cursory;
};

extern window_frame frame[50];

// The current window, filled by UseWind.
extern int WindXmin; // screen x of the left edge
extern int WindYmin; // screen y of the top edge
extern int WindXlen; // endx - startx
extern int WindYlen; // endy - starty
extern const char* WindName;
extern int WindCf, WindCr1, WindCr2, WindCtz;
extern int WindDx, WindDy;

// Defines window `num`. 0, or 70 (num outside 0..49), 71 (start outside
// 0..638 / 0..346), 72 (end beyond 639 / 347); a failed call changes nothing.
// On a monochrome display the colours become fill 0, outlines and header 1.
int wind_make(int num, const char* header, int startx, int starty, int endx, int endy, int border,
    int cf, int cr1, int cr2, int ctz, int dx, int dy);
// Makes window n current: 0, or 70 (the current window stays).
int UseWind(int n);
// Draws the current window: fill, outer and inner outline, header in font 1
// (which stays current, in the header colour).
void out_wind();
// Fills the current window with its fill colour.
void out();

// Defines the program's windows (1, 2, 3, 5, ..., 25), in ascending number.
void define_program_windows();

// Clears the table and the current window, for tests.
void window_reset();
