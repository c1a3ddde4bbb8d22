// Plot-window helpers shared by the experiment and the demonstration: the
// middle pixel of a window, the cursor marker, key reading, number read-outs,
// axis scales and the preparation of a window for the current equation.
// They keep no state besides the saved marker background `ar_bar`.
#pragma once

#include <cstddef>

#include "core/navigation.h"

// The phase window, where trajectories are drawn, and the pixels its ranges
// are spread over: the x range over 374, the y range over 210 (211 in the
// demonstration's own steps).
constexpr int kPhase = 5;
constexpr int kPhaseSpanX = 374;
constexpr int kPhaseSpanY = 210;
constexpr int kDemoSpanY = 211;
// The step and tolerance panels under it.
constexpr int kStepPanel = 23;
constexpr int kTolerancePanel = 24;

// World size of one pixel of the phase window on each axis: the range over
// the span, rounded to float.
float phase_pixel_width();
float phase_pixel_height(int span_y = kPhaseSpanY);

// Screen x (y) of the middle of window num: sx + (ex - sx) / 2 with the
// window's layout edges plus Dx (Dy). No window activation.
int window_x_middle(int num);
int window_y_middle(int num);

// The cursor marker: a filled square of colour 1 around (cursorx, cursory)
// of window num, 3 x 3 on the experiment screen (N_Kadr 1), else 5 x 5.
// window_bar_cursor saves the square under it into ar_bar, then draws it.
void window_bar_cursor(int num);
void draw_bar(int num);
// Puts the last saved square back at the marker square of window num.
void deact_bar_cursor(int num);

// Image block under the marker: large enough for a 5 x 5 square on either
// screen kind (4-byte head, up to 4 planes of 1 byte for each of 5 rows).
constexpr std::size_t ar_bar_size = 64;
extern unsigned char ar_bar[ar_bar_size];

// Waits for a key and returns its BIOS word; a scan code of 128 or more
// comes back raised by one (split with key_character and key_scan).
int get_che();

// Shows inval in window num at offset (x, y): "%2.8f", or "%2.5f" in windows
// 21 and 22. Returns the status of UseWind (0 after drawing).
int display_digit(int num, int x, int y, float inval);
// Shows the caption inval1 and the value inval2 in window num (step and
// tolerance panels); y is measured upward from the bottom edge.
int display_char_extrem(int num, int x, int y, const char* inval1, float inval2);
// Draws the axis scale of window 15 (x) or 16 (y) with ticks and labels,
// in the program's own format, or with `decimals` (1 or more) decimals.
int line_size(int num, int decimals = 0);
// Prepares window n for the current equation: 5 places the origin pixel,
// the start point and the cursor; 15 and 16 draw the scales; 23 and 24 the
// step and tolerance panels. Returns the status of UseWind.
int window_22_30(int n);

// Default start point of each equation (index N_prim, 1..13; row 0 unused).
struct start_point {
    double px;
    double py;
};
extern const start_point start_points[14];

// The start point of a lab's equation (N_prim lab_equation or lab_system),
// which window_22_30 places exactly, the cursor on its pixel.
extern start_point lab_start;

// The cursor's pixels of the edges of a lab's ranges in the phase window,
// counted as its start point's pixel is: left and right of the x range, top
// and bottom of the y range. False for a catalogue equation, whose cursor
// stays strictly inside the plot area.
struct PhaseEdges {
    int left, right, top, bottom;
};
bool lab_phase_edges(PhaseEdges& edges);

// The start point of the current equation in `origin`, as window_22_30
// places it, with no window: the catalogue's cursor walk in model units, a
// lab's start as it is given.
void place_start_value();

// The origin pixel of the phase window: its middle; for a lab's equation,
// shifted so that the centre of the ranges shows at the middle.
void place_phase_origin();

// Clears ar_bar, for tests.
void plot_window_reset();
