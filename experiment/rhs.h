// The right-hand side of the current equation (the formulas are the
// numerical core's, numeric/equations.h), its direction field and the
// mapping of model segments into the phase window.
#pragma once

#include <cstdint>

#include "numeric/equations.h"
#include "numeric/formula.h"
#include "numeric/model.h"
#include "plot/catalogue.h"

// 1 after rf when the right-hand side is undefined at the point, else 0.
extern int16_t FF;

using rhs::Eps;
using rhs::vertical_slope;

// Slope dy/dx of equation N_prim at (x, y); for a system, y'/x'. Sets FF.
float rf(float x, float y);
// x' and y' of system N_prim (9..12); 0 for any other equation.
float funcx(float x, float y);
float funcy(float x, float y);
// -value when value < 0, else value.
inline float abs_f(float value)
{
    return value < 0 ? -value : value;
}

// Draws the direction field of N_prim in the phase window (window 5),
// a 12 x 12 grid of short segments.
void field_direct();
// The pixel of model point (x, y) in the phase window with its scale and
// origin pixel; false for a zero range, which has no scale.
bool phase_pixel(long double x, long double y, int& px, int& py);
// Draws the segment from model point (x, y) to (x1, y1) in the phase window.
void line_pict(float x, float y, float x1, float y1);

// FF back to 0 and no lab formula, for tests.
void rhs_reset();

// The current equation as a model: N_prim with the open lab's formulas and
// the ranges of `origin`. The formulas are those of `rhs::lab` and of the
// lab's exact solution, so the model is good while they stay as they are.
numeric::Model current_model();

namespace rhs {

// The typed right-hand side of a lab's equation, current while N_prim is
// lab_equation (one expression, y') or lab_system (two, x' and y'); in x, y.
extern formula::Formula lab;

} // namespace rhs
