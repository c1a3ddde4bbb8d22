#include "numeric/equilibria.h"

#include <algorithm>
#include <cmath>

namespace numeric {

namespace {

// (x', y') and J at (x, y); false where undefined or not finite.
bool field(const Model& m, double x, double y, double& fx, double& fy, Jacobian& j)
{
    return jacobian(m, x, y, j, fx, fy) && std::isfinite(fx) && std::isfinite(fy)
        && std::isfinite(j.xx) && std::isfinite(j.xy) && std::isfinite(j.yx) && std::isfinite(j.yy);
}

bool inside(const Ranges& r, double x, double y)
{
    return r.min_x <= x && x <= r.max_x && r.min_y <= y && y <= r.max_y;
}

// Newton's method from (x, y): true when it converges to a point inside the
// ranges, left in (x, y).
bool newton(const Model& m, double& x, double& y)
{
    const Ranges& r = m.ranges;
    const double size = std::max(r.max_x - r.min_x, r.max_y - r.min_y);
    for (int k = 0; k < 60; ++k) {
        double fx = 0, fy = 0;
        Jacobian j;
        if (!field(m, x, y, fx, fy, j))
            return false;
        const double det = j.xx * j.yy - j.xy * j.yx;
        if (det == 0 || !std::isfinite(det))
            return false;
        // (dx, dy) = -J^-1 (fx, fy)
        const double dx = -(j.yy * fx - j.xy * fy) / det;
        const double dy = -(-j.yx * fx + j.xx * fy) / det;
        x += dx;
        y += dy;
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        // Far outside the window it will not come back to an equilibrium in it.
        if (std::fabs(x - (r.min_x + r.max_x) / 2) > 10 * size
            || std::fabs(y - (r.min_y + r.max_y) / 2) > 10 * size)
            return false;
        if (std::hypot(dx, dy) <= 1e-15 * std::max(1.0, std::hypot(x, y)))
            return inside(r, x, y);
    }
    // Slow at the end (a double root): the last point stands if its step was
    // small; the residual decides below.
    return inside(r, x, y);
}

} // namespace

void classify(const Jacobian& j, Equilibrium& e)
{
    e.j = j;
    const double scale = std::fabs(j.xx) + std::fabs(j.xy) + std::fabs(j.yx) + std::fabs(j.yy);
    const double eps = 1e-12 * std::max(scale, 1e-300);
    double tr = j.xx + j.yy;
    double det = j.xx * j.yy - j.xy * j.yx;
    if (std::fabs(tr) <= eps)
        tr = 0;
    if (std::fabs(det) <= eps * scale)
        det = 0;
    const double disc = tr * tr - 4 * det;
    e.trace = tr;
    e.det = det;
    e.discriminant = disc;
    if (disc >= 0) {
        const double s = std::sqrt(disc);
        e.lambda[0] = { (tr + s) / 2, 0 };
        e.lambda[1] = { (tr - s) / 2, 0 };
    } else {
        const double s = std::sqrt(-disc);
        e.lambda[0] = { tr / 2, s / 2 };
        e.lambda[1] = { tr / 2, -s / 2 };
    }
    if (det < 0)
        e.type = EquilibriumType::saddle;
    else if (det == 0)
        e.type = EquilibriumType::degenerate;
    else if (tr == 0)
        e.type = EquilibriumType::centre;
    else if (disc >= 0)
        e.type = tr < 0 ? EquilibriumType::stable_node : EquilibriumType::unstable_node;
    else
        e.type = tr < 0 ? EquilibriumType::stable_focus : EquilibriumType::unstable_focus;
}

std::vector<Equilibrium> equilibria(const Model& m, int seeds)
{
    std::vector<Equilibrium> found;
    if (!m.system() || seeds < 1)
        return found;
    const Ranges& r = m.ranges;
    const double size = std::max(r.max_x - r.min_x, r.max_y - r.min_y);
    const double same = 1e-7 * size;
    for (int i = 0; i < seeds; ++i) {
        for (int k = 0; k < seeds; ++k) {
            double x = r.min_x + (r.max_x - r.min_x) * (i + 0.5) / seeds;
            double y = r.min_y + (r.max_y - r.min_y) * (k + 0.5) / seeds;
            if (!newton(m, x, y))
                continue;
            double fx = 0, fy = 0;
            Jacobian j;
            if (!field(m, x, y, fx, fy, j))
                continue;
            // The residual of a true equilibrium is rounding alone.
            const double residual = std::hypot(fx, fy);
            if (!(residual <= 1e-10 * std::max(1.0, size)))
                continue;
            const bool known = std::any_of(found.begin(), found.end(),
                [&](const Equilibrium& e) { return std::hypot(e.x - x, e.y - y) <= same; });
            if (known)
                continue;
            Equilibrium e;
            e.x = x;
            e.y = y;
            e.residual = residual;
            classify(j, e);
            found.push_back(e);
        }
    }
    std::sort(found.begin(), found.end(), [](const Equilibrium& a, const Equilibrium& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return found;
}

std::vector<double> equilibrium_solutions(const Model& m, int columns)
{
    std::vector<double> found;
    if (m.system() || columns < 2)
        return found;
    const Ranges& r = m.ranges;
    auto f = [&](double x, double y, double& v) {
        double dx = 0, dy = 0;
        return slope_derivatives(m, x, y, v, dx, dy) && std::isfinite(v);
    };
    // Whether f(x, c) = 0 at every column of the window.
    auto holds = [&](double c) {
        for (int i = 0; i <= columns; ++i) {
            const double x = r.min_x + (r.max_x - r.min_x) * i / columns;
            double v = 0;
            if (!f(x, c, v) || std::fabs(v) > 1e-9)
                return false;
        }
        return true;
    };
    const double x_mid = (r.min_x + r.max_x) / 2;
    // A bisected root as the round number it stands for where that is an
    // exact zero (y = 0 rather than -3e-64).
    auto snap = [&](double c) {
        for (int digits = 0; digits <= 12; ++digits) {
            const double scale = std::pow(10.0, digits);
            const double round = std::round(c * scale) / scale + 0.0;
            double v = 0;
            if (std::fabs(round - c) <= 1e-12 * std::max(1.0, std::fabs(c)) && f(x_mid, round, v)
                && v == 0)
                return round;
        }
        return c;
    };
    // The roots of f(x_mid, y) on a fine grid of y, each bisected, then held
    // against every column.
    constexpr int rows = 1024;
    const double dy = (r.max_y - r.min_y) / rows;
    double y0 = r.min_y, v0 = 0;
    bool ok0 = f(x_mid, y0, v0);
    for (int k = 1; k <= rows; ++k) {
        const double y1 = r.min_y + dy * k;
        double v1 = 0;
        const bool ok1 = f(x_mid, y1, v1);
        double c = 0;
        bool root = false;
        if (ok0 && v0 == 0) {
            c = y0;
            root = true;
        } else if (ok0 && ok1 && (v0 < 0) != (v1 < 0) && v1 != 0) {
            double a = y0, b = y1, fa = v0;
            for (int n = 0; n < 200 && b - a > 0; ++n) {
                const double mid = a + (b - a) / 2;
                if (mid == a || mid == b)
                    break;
                double fm = 0;
                if (!f(x_mid, mid, fm))
                    break;
                if ((fm < 0) == (fa < 0)) {
                    a = mid;
                    fa = fm;
                } else {
                    b = mid;
                }
            }
            c = snap(a + (b - a) / 2);
            root = true;
        }
        if (root && (found.empty() || c - found.back() > dy) && holds(c))
            found.push_back(c);
        y0 = y1;
        v0 = v1;
        ok0 = ok1;
    }
    // The top of the range itself.
    if (ok0 && v0 == 0 && (found.empty() || y0 - found.back() > dy) && holds(y0))
        found.push_back(y0);
    return found;
}

} // namespace numeric
