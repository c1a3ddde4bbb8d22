#include "numeric/stability.h"

#include <cmath>
#include <limits>

#include "numeric/derivatives.h"

namespace numeric {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The march of ray_limit: steps of 1/1024 out to 64, far beyond every
// explicit method's region (RK4 reaches 2.83 on the imaginary axis).
constexpr double march_step = 1.0 / 1024;
constexpr double march_end = 64;

// Newton's method: at most this many iterations, until the correction is
// this small against the point.
constexpr int newton_iterations = 50;
constexpr double newton_tolerance = 1e-13;

} // namespace

complex stability_function(StabilityMethod m, complex z)
{
    switch (m) {
    case StabilityMethod::euler:
        return 1.0 + z;
    case StabilityMethod::heun:
        return 1.0 + z + z * z / 2.0;
    case StabilityMethod::rk4:
        // Horner: 1 + z (1 + z/2 (1 + z/3 (1 + z/4)))
        return 1.0 + z * (1.0 + z / 2.0 * (1.0 + z / 3.0 * (1.0 + z / 4.0)));
    case StabilityMethod::implicit_euler:
        return 1.0 / (1.0 - z);
    default:
        return (1.0 + z / 2.0) / (1.0 - z / 2.0);
    }
}

double stability_modulus(StabilityMethod m, complex z)
{
    return std::abs(stability_function(m, z));
}

bool stable_at(StabilityMethod m, complex z)
{
    return stability_modulus(m, z) <= 1;
}

double ray_limit(StabilityMethod m, complex direction)
{
    auto outside = [&](double s) { return stability_modulus(m, s * direction) > 1; };
    // Every R(z) is 1 + z + ...: near 0 a ray into the right half-plane (or
    // along the imaginary axis, where the next terms decide) that is
    // outside at the first step has left at once; the bisection would
    // only find where rounding hides the growth.
    if (outside(march_step) && direction.real() >= 0)
        return 0;
    double inside = 0;
    for (double s = march_step; s <= march_end; s += march_step) {
        if (outside(s)) {
            // The boundary lies in (inside, s]: halve the bracket until the
            // two ends are neighbouring doubles.
            double out = s;
            for (int i = 0; i < 200; ++i) {
                const double mid = inside + (out - inside) / 2;
                if (mid <= inside || mid >= out)
                    break;
                (outside(mid) ? out : inside) = mid;
            }
            return inside;
        }
        inside = s;
    }
    return infinity;
}

double real_axis_limit(StabilityMethod m)
{
    return ray_limit(m, -1.0);
}

bool lambdas_at(const Model& m, double x, double y, Lambdas& out)
{
    if (m.system()) {
        Jacobian j;
        double fx = 0, fy = 0;
        if (!jacobian(m, x, y, j, fx, fy))
            return false;
        // lambda = (a + d)/2 +- sqrt(((a - d)/2)^2 + bc): the discriminant
        // in this form does not cancel for a nearly diagonal matrix.
        const double mean = (j.xx + j.yy) / 2;
        const double half = (j.xx - j.yy) / 2;
        const complex root = std::sqrt(complex(half * half + j.xy * j.yx, 0));
        out.count = 2;
        out.value[0] = mean + root;
        out.value[1] = mean - root;
        return true;
    }
    double f = 0, by_x = 0, by_y = 0;
    if (!slope_derivatives(m, x, y, f, by_x, by_y))
        return false;
    out.count = 1;
    out.value[0] = by_y;
    out.value[1] = 0;
    return true;
}

double largest_stable_step(StabilityMethod m, const Lambdas& l)
{
    double h = infinity;
    for (int i = 0; i < l.count; ++i) {
        const double size = std::abs(l.value[i]);
        if (size == 0)
            continue;
        const double s = ray_limit(m, l.value[i] / size) / size;
        if (s < h)
            h = s;
    }
    return h;
}

double growth(StabilityMethod m, const Lambdas& l, double h)
{
    double g = 0;
    for (int i = 0; i < l.count; ++i) {
        const double r = stability_modulus(m, h * l.value[i]);
        if (!(r <= g))
            g = r;
    }
    return g;
}

bool implicit_step(StabilityMethod m, const Model& model, double& x, double& y, double h)
{
    // The share of the new point's slope: 1 for implicit Euler, 1/2 for
    // the trapezoid, whose other half is the old point's.
    const double c = m == StabilityMethod::implicit_euler ? 1.0 : 0.5;
    if (model.system()) {
        Jacobian j;
        double fx0 = 0, fy0 = 0;
        if (!jacobian(model, x, y, j, fx0, fy0))
            return false;
        // The old point's part of the right-hand side, then Newton on
        // G(X, Y) = (X, Y) - base - c h F(X, Y), G' = I - c h J.
        const double bx = x + (1 - c) * h * fx0;
        const double by = y + (1 - c) * h * fy0;
        double X = x, Y = y;
        for (int i = 0; i < newton_iterations; ++i) {
            double fx = 0, fy = 0;
            if (!jacobian(model, X, Y, j, fx, fy))
                return false;
            const double gx = X - bx - c * h * fx;
            const double gy = Y - by - c * h * fy;
            const double a = 1 - c * h * j.xx, b = -c * h * j.xy;
            const double d = -c * h * j.yx, e = 1 - c * h * j.yy;
            const double det = a * e - b * d;
            if (det == 0 || !std::isfinite(det))
                return false;
            const double dx = (gx * e - b * gy) / det;
            const double dy = (a * gy - d * gx) / det;
            X -= dx;
            Y -= dy;
            if (!std::isfinite(X) || !std::isfinite(Y))
                return false;
            if (std::fabs(dx) <= newton_tolerance * (1 + std::fabs(X))
                && std::fabs(dy) <= newton_tolerance * (1 + std::fabs(Y))) {
                x = X;
                y = Y;
                return true;
            }
        }
        return false;
    }
    double f0 = 0, by_x = 0, by_y = 0;
    if (!slope_derivatives(model, x, y, f0, by_x, by_y))
        return false;
    const double x1 = x + h;
    // Newton on g(Y) = Y - base - c h f(x1, Y), g' = 1 - c h df/dy.
    const double base = y + (1 - c) * h * f0;
    double Y = y;
    for (int i = 0; i < newton_iterations; ++i) {
        double f = 0;
        if (!slope_derivatives(model, x1, Y, f, by_x, by_y))
            return false;
        const double slope = 1 - c * h * by_y;
        if (slope == 0 || !std::isfinite(slope))
            return false;
        const double d = (Y - base - c * h * f) / slope;
        Y -= d;
        if (!std::isfinite(Y))
            return false;
        if (std::fabs(d) <= newton_tolerance * (1 + std::fabs(Y))) {
            x = x1;
            y = Y;
            return true;
        }
    }
    return false;
}

} // namespace numeric
