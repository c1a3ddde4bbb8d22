// Screen and colour settings read once at start (display type, offsets,
// colour scheme) and the configuration phase that reads them.
#pragma once

// 1 on a colour display, 0 on a monochrome one.
extern int kcr;
// Offset of the 640 x 350 layout on the screen.
extern int Dx, Dy;
// Largest screen x and y, read after the resources are loaded.
extern int pxmax, pymax;

// Title screen colours.
extern int tcf, tcr1, tcr2, tct1, tct2;
// Screen i: background, outer frame, panel outline, status bar, status text.
extern int k1cf, k1cr, k1cr1, k1chf, k1ch;
extern int k2cf, k2cr, k2cr1, k2chf, k2ch;
extern int k3cf, k3cr, k3cr1, k3chf, k3ch;
extern int k4cf, k4cr, k4cr1, k4chf, k4ch;
extern int k5cf, k5cr, k5cr1, k5chf, k5ch;
extern int k6cf, k6cr, k6cr1, k6chf, k6ch;
extern int k7cf, k7cr, k7cr1, k7chf, k7ch;
extern int ExCol, ElCol, ShtCol, ElrCol, RkCol;

// File names of the four method pictures, index 0..3 for methods 1..4.
extern const char* NamePic[4];

// Reads "bgi_way.dat", starts graphics, fills NamePic, reads "kadr.dat".
// Returns 0, or the error number already reported with Error (4, 9, 10):
// the caller then ends the program.
int configure();

// The driver directory read from "bgi_way.dat" (at most 19 characters).
const char* driver_directory();

// Back to the values before configure(), for tests.
void config_reset();
