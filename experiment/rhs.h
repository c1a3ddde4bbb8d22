// The right-hand sides of the 13 model equations, the direction field of the
// current equation and the mapping of model segments into the phase window.
#pragma once

#include <cstdint>

// 1 after rf when the right-hand side is undefined at the point, else 0.
extern int16_t FF;

// 1e-4 held as a float (9.9999997e-05).
constexpr float Eps = 1e-4f;
// Slope returned where the direction is vertical: the float nearest 1e11.
constexpr float vertical_slope = 1e11f;

// Slope dy/dx of equation N_prim at (x, y); for a system, y'/x'. Sets FF.
float rf(float x, float y);
// x' and y' of system N_prim (9..12); 0 for any other equation.
float funcx(float x, float y);
float funcy(float x, float y);
// -value when value < 0, else value.
float abs_f(float value);

// Draws the direction field of N_prim in the phase window (window 5),
// a 12 x 12 grid of short segments.
void field_direct();
// Draws the segment from model point (x, y) to (x1, y1) in the phase window.
void line_pict(float x, float y, float x1, float y1);

// FF back to 0, for tests.
void rhs_reset();
