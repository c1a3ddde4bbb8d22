// Derivatives of a model's right-hand side by forward-mode dual numbers,
// through the same templated formulas that the methods step: the Jacobian
// of a system and the partial derivatives of an equation's slope, in double.
#pragma once

#include "numeric/model.h"

namespace numeric {

// d(x', y') / d(x, y) of a system at a point.
struct Jacobian {
    double xx = 0, xy = 0; // dx'/dx, dx'/dy
    double yx = 0, yy = 0; // dy'/dx, dy'/dy
};

// The Jacobian of system m at (x, y), with x' and y' there; false where the
// right-hand side is undefined, or for an equation in x.
bool jacobian(const Model& m, double x, double y, Jacobian& j, double& fx, double& fy);

// The slope f(x, y) of equation m in x with df/dx and df/dy; false where it
// is undefined or vertical, or for a system.
bool slope_derivatives(const Model& m, double x, double y, double& f, double& by_x, double& by_y);

} // namespace numeric
