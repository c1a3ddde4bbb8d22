// Linear stability of the methods: the stability function R(z) of each
// method for the test equation y' = lambda y (one step multiplies y by
// R(h lambda)), the largest stable step along a ray of the complex plane,
// the lambda of an equation (df/dy) or the two eigenvalues of a system's
// Jacobian at a point, from the dual numbers, and the two implicit methods
// (implicit Euler, the trapezoidal rule), solved by Newton's method on the
// same dual-number derivative. The implicit methods exist only for the
// stability view and the `stability` record command.
#pragma once

#include <complex>

#include "numeric/model.h"

namespace numeric {

using complex = std::complex<double>;

// The methods of the stability view, in the order of its legend and read-out.
enum class StabilityMethod { euler, heun, rk4, implicit_euler, trapezoid, count };
constexpr int stability_method_count = static_cast<int>(StabilityMethod::count);

// R(z): 1 + z; 1 + z + z^2/2; 1 + z + z^2/2 + z^3/6 + z^4/24; 1/(1 - z);
// (1 + z/2)/(1 - z/2).
complex stability_function(StabilityMethod m, complex z);
// |R(z)|, and whether z lies in the method's region |R(z)| <= 1.
double stability_modulus(StabilityMethod m, complex z);
bool stable_at(StabilityMethod m, complex z);

// The largest s such that |R(t d)| <= 1 for every 0 < t <= s along the unit
// direction d (d = -1: the negative real axis): found by marching out from
// 0 until |R| first exceeds 1, then by bisection. 0 when the ray leaves the
// region at once; infinity when it stays inside as far as the march goes
// (the implicit methods on the left half-plane).
double ray_limit(StabilityMethod m, complex direction);
// The same on the negative real axis: 2 for Euler and Heun, 2.785... for RK4.
double real_axis_limit(StabilityMethod m);

// The lambdas of a model at a point: one for an equation in x (df/dy), the
// two eigenvalues of the Jacobian for a system.
struct Lambdas {
    int count = 0;
    complex value[2];
};
// False where the right-hand side is undefined (or vertical) at the point.
bool lambdas_at(const Model& m, double x, double y, Lambdas& out);

// The largest stable step of method mt for the lambdas: the smallest over
// the lambdas of ray_limit(lambda / |lambda|) / |lambda| (infinity for a
// lambda of 0).
double largest_stable_step(StabilityMethod m, const Lambdas& l);
// The largest |R(h lambda)| over the lambdas: how much one step of the
// method grows a small disturbance.
double growth(StabilityMethod m, const Lambdas& l, double h);

// One step of implicit Euler, (x, y) + h f(new point), or of the
// trapezoidal rule, (x, y) + h/2 (f(old) + f(new)), from (x, y): x moves by
// h for an equation in x, both move for a system. False when Newton's
// method does not converge or the right-hand side is undefined on the way.
bool implicit_step(StabilityMethod m, const Model& model, double& x, double& y, double h);

} // namespace numeric
