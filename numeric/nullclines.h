// Curves where a function of the phase plane is zero, by marching squares
// on a grid of cells with the crossing on each cell edge found by
// bisection, and joined into polylines: the nullclines x' = 0 and y' = 0 of
// a system, the zero isocline y' = 0 of an equation in x. No curve passes
// through a cell where the function is undefined at a corner.
#pragma once

#include <functional>
#include <vector>

#include "numeric/model.h"

namespace numeric {

struct PlanePoint {
    double x = 0, y = 0;
};
using Polyline = std::vector<PlanePoint>;

// g(x, y) in `value`; false where it is undefined.
using PlaneFunction = std::function<bool(double x, double y, double& value)>;

// The curves g = 0 over the ranges, on a grid of columns x rows cells (the
// phase window's pixels give one cell a pixel).
std::vector<Polyline> zero_curves(const Ranges& r, int columns, int rows, const PlaneFunction& g);

struct Nullclines {
    std::vector<Polyline> x_zero; // x' = 0 (a system's); none for an equation in x
    std::vector<Polyline> y_zero; // y' = 0: a system's, or an equation's slope 0
};

// The nullclines of model m over its ranges.
Nullclines nullclines(const Model& m, int columns, int rows);

} // namespace numeric
