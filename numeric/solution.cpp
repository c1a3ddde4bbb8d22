// The solutions in long double. Each closed form is written so that it does
// not cancel near the points the runs pass (equation 2's constant, equation
// 4's pole, equation 13's exponent), and follows the same branch where the
// solution through a point is not unique as the screen's trace does: onto
// y = -1 (1), y = 2 sign y (3), the envelope y = 2|x| sign y (2) and the
// parabola y = -x^2/2 (6).
#include "numeric/solution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/formula.h"

using ld = long double;

namespace {

constexpr ld pi = std::numbers::pi_v<ld>;

// The band around |y| = 1 in which equations 5 and 7 give the vertical
// slope of their right-hand side: the solution ends there.
constexpr ld vertical_band = 1e-4L;

int sign_of(ld v)
{
    return v < 0 ? -1 : 1;
}

// Equation 8's integral: G(y) = x + const, with G' = 1 / (1 - y^4).
ld integral_8(ld y)
{
    return std::log(std::fabs((1 + y) / (1 - y))) / 4 + std::atan(y) / 2;
}

// The y in (lo, hi) at which integral_8 takes g, by bisection: G is
// monotone on each side of y = +-1, and bisection needs no derivative
// near the poles. `rising` says whether G grows with y there.
ld solve_8(ld g, ld lo, ld hi, bool rising)
{
    for (int k = 0; k < 400; ++k) {
        const ld mid = lo / 2 + hi / 2;
        if (mid <= lo || mid >= hi)
            break;
        if ((integral_8(mid) < g) == rising)
            lo = mid;
        else
            hi = mid;
    }
    return lo / 2 + hi / 2;
}

} // namespace

true_solution::true_solution(const numeric::Model& m, ld x0, ld y0, bool forwards)
    : m_n(m.number)
    , m_rhs(m.rhs)
    , m_exact(m.exact)
    , m_x0(x0)
    , m_y0(y0)
    , m_forwards(forwards)
{
    m_s = m_n == 9 || m_n == lab_system ? 0 : x0;
    m_x = x0;
    m_y = y0;
}

bool true_solution::at(ld to, ld& x, ld& y)
{
    if (m_n == lab_equation || m_n == lab_system) {
        const formula::Formula* exact = m_exact;
        if (exact == nullptr)
            return integrated(to, x, y);
        // The exact formula from the start point: in x (a system: in t), x0, y0.
        const ld vars[3] = { to, m_x0, m_y0 };
        if (m_n == lab_system)
            return formula::evaluate(exact->exprs[0], vars, x)
                && formula::evaluate(exact->exprs[1], vars, y);
        x = to;
        return formula::evaluate(exact->exprs[0], vars, y);
    }
    if (m_n == 5 || m_n == 7 || m_n == 9)
        return integrated(to, x, y);
    return closed(to, x, y);
}

bool true_solution::closed(ld to, ld& x, ld& y) const
{
    const ld x0 = m_x0;
    const ld y0 = m_y0;
    const ld d = to - x0;
    x = to;
    switch (m_n) {
    case 1: {
        // y = cos(theta), theta = acos(y0) + (x - x0) within [0, pi]; beyond
        // the ends the solution stays at y = -1 or 1.
        if (std::fabs(y0) >= 1) {
            y = y0;
            return true;
        }
        const ld theta = std::clamp(std::acos(y0) + d, ld(0), pi);
        y = std::cos(theta);
        return true;
    }
    case 2: {
        // Parabolas y = c x^2 + 1/c, each touching the envelope
        // y = 2|x| sign(y) at |x| = 1/|c|.
        const ld q = y0 * y0 - 4 * x0 * x0;
        if (q <= 0) {
            // On the envelope (or in the band beside it where the slope is
            // y/x): the line through the origin.
            if (x0 == 0 || to * x0 <= 0)
                return false;
            y = y0 / x0 * to;
            return true;
        }
        const ld s = std::sqrt(q);
        if (y0 < 0) {
            // c = (y0 + s) / (2 x0^2) = 2 / (y0 - s), which does not cancel.
            const ld c = 2 / (y0 - s);
            const ld touch = (s - y0) / 2; // 1/|c|
            if (std::fabs(to) <= touch)
                y = c * to * to + 1 / c;
            else
                y = -2 * std::fabs(to);
            return true;
        }
        // y > 0: the slope is infinite at x = 0.
        if (x0 == 0 || to * x0 <= 0)
            return false;
        const ld c = (y0 + s) / (2 * x0 * x0);
        const ld touch = (y0 - s) / 2; // 1/c
        if (std::fabs(to) >= touch)
            y = c * to * to + 1 / c;
        else
            y = 2 * std::fabs(to);
        return true;
    }
    case 3: {
        // Circles (x + c)^2 + y^2 = 4 on the side x + c <= 0, joined to
        // y = 2 sign(y) at x = -c; the circle ends (vertical) at x + c = -2.
        if (std::fabs(y0) >= 2) {
            y = y0;
            return true;
        }
        const ld u = std::min(d - std::sqrt((2 - y0) * (2 + y0)), ld(0)); // x + c
        if (u < -2)
            return false;
        y = sign_of(y0) * std::sqrt((2 - u) * (2 + u));
        return true;
    }
    case 4: {
        // y = (2 y0 + (y0 - 1) (e^d - 1)) / (2 - (y0 - 1) (e^d - 1)); the
        // denominator starts at 2 and the solution has no value past its
        // zero.
        const ld e = std::expm1(d);
        const ld den = 2 - (y0 - 1) * e;
        if (!(den > 0) || !std::isfinite(e))
            return false;
        y = (2 * y0 + (y0 - 1) * e) / den;
        return true;
    }
    case 6: {
        // Lines y = c x + c^2/2 with x + c >= 0, tangent to the parabola
        // y = -x^2/2 at x = -c; on the parabola the solution stays on it.
        const ld q = x0 * x0 + 2 * y0;
        if (std::fabs(x0 * x0 / 2 + y0) < 5e-8L || q <= 0) {
            y = y0 + (x0 * x0 - to * to) / 2;
            return true;
        }
        const ld r = std::sqrt(q);
        const ld c = x0 > 0 ? 2 * y0 / (r + x0) : r - x0;
        if (to + c >= 0)
            y = y0 + c * d;
        else
            y = -to * to / 2;
        return true;
    }
    case 8: {
        // G(y) = G(y0) + (x - x0), solved for y on y0's side of +-1.
        if (std::fabs(y0) == 1) {
            y = y0;
            return true;
        }
        const ld g = integral_8(y0) + d;
        if (std::fabs(y0) < 1) {
            y = solve_8(g, -1, 1, true);
            return true;
        }
        // Beyond +-1 the solution runs to infinity where G reaches
        // +-pi/4.
        if (y0 > 1 ? !(g > pi / 4) : !(g < -pi / 4))
            return false;
        ld far = std::fabs(y0);
        while (far < 1e300L && (y0 > 1 ? integral_8(far) > g : integral_8(-far) < g))
            far *= 2;
        y = y0 > 1 ? solve_8(g, 1, far, false) : solve_8(g, -far, -1, false);
        return true;
    }
    case 10: {
        // A rotation by -t shrinking by e^(-0.1 t).
        const ld k = std::exp(-to / 10);
        const ld c = std::cos(to);
        const ld s = std::sin(to);
        x = k * (x0 * c + y0 * s);
        y = k * (y0 * c - x0 * s);
        return true;
    }
    case 11: {
        // r' = -r^3, the angle turning at -1: r = r0 / sqrt(1 + 2 r0^2 t).
        const ld w = 1 + 2 * (x0 * x0 + y0 * y0) * to;
        if (!(w > 0))
            return false;
        const ld k = 1 / std::sqrt(w);
        const ld c = std::cos(to);
        const ld s = std::sin(to);
        x = k * (x0 * c + y0 * s);
        y = k * (y0 * c - x0 * s);
        return true;
    }
    case 12: {
        // e^(At) = cos(wt) I + sin(wt)/w A, A = (-1 2; -2 1), w = sqrt(3).
        const ld w = std::sqrt(ld(3));
        const ld c = std::cos(w * to);
        const ld s = std::sin(w * to) / w;
        x = x0 * c + (-x0 + 2 * y0) * s;
        y = y0 * c + (-2 * x0 + y0) * s;
        return true;
    }
    case 13: {
        // y = y0 e^(((1 - x^2)^2 - (1 - x0^2)^2) / 4), the exponent factored.
        const ld a = (x0 - to) * (x0 + to) * (2 - to * to - x0 * x0) / 4;
        y = y0 * std::exp(a);
        return std::isfinite(y);
    }
    default:
        return false;
    }
}

bool true_solution::slope(ld, ld x, ld y, ld& dx, ld& dy) const
{
    switch (m_n) {
    case 5:
        if (std::fabs(std::fabs(y) - 1) < vertical_band)
            return false;
        dx = 1;
        dy = x * y * (2 * y + 1) / (1 - y * y);
        return true;
    case 7:
        if (std::fabs(std::fabs(y) - 1) < vertical_band)
            return false;
        dx = 1;
        dy = x / (1 - y * y);
        return true;
    case 9:
        dx = 1 - y * y;
        dy = x * y * (2 * y + 1);
        return std::isfinite(dx) && std::isfinite(dy);
    case lab_equation:
    case lab_system: {
        // A lab's formula, in its own long double arithmetic.
        const ld vars[2] = { x, y };
        if (m_rhs == nullptr)
            return false;
        const formula::Formula& f = *m_rhs;
        if (f.exprs.size() != (m_n == lab_system ? 2u : 1u))
            return false;
        if (m_n == lab_system)
            return formula::evaluate(f.exprs[0], vars, dx)
                && formula::evaluate(f.exprs[1], vars, dy);
        dx = 1;
        return formula::evaluate(f.exprs[0], vars, dy);
    }
    default:
        return false;
    }
}

bool true_solution::integrated(ld to, ld& x, ld& y)
{
    const bool in_time = m_n == 9 || m_n == lab_system;
    const ld s_start = in_time ? 0 : m_x0;
    // Behind the last point: from the start again.
    if (m_forwards ? to < m_s : to > m_s) {
        m_s = s_start;
        m_x = m_x0;
        m_y = m_y0;
        m_h = 0;
        m_failed = false;
    }
    if (m_failed)
        return false;
    const ld dir = to >= m_s ? 1 : -1;
    if (m_h == 0)
        m_h = ld(1) / 256;
    // The classical Runge-Kutta step; `x` is the independent variable for 5
    // and 7 (dx = 1 keeps it so).
    auto rk4 = [this](ld s, ld& px, ld& py, ld h) {
        ld ax, ay, bx, by, cx, cy, dx, dy;
        if (!slope(s, px, py, ax, ay) || !slope(s + h / 2, px + h / 2 * ax, py + h / 2 * ay, bx, by)
            || !slope(s + h / 2, px + h / 2 * bx, py + h / 2 * by, cx, cy)
            || !slope(s + h, px + h * cx, py + h * cy, dx, dy))
            return false;
        px += h / 6 * (ax + 2 * bx + 2 * cx + dx);
        py += h / 6 * (ay + 2 * by + 2 * cy + dy);
        return std::isfinite(px) && std::isfinite(py);
    };
    // Step doubling: a step h against two of h/2; their difference is 15
    // times the error of the pair, which is added back (fifth order).
    constexpr ld tolerance = 1e-17L;
    while (m_s != to) {
        const ld rest = (to - m_s) * dir;
        const ld h = std::min(m_h, rest);
        ld x1 = m_x, y1 = m_y, x2 = m_x, y2 = m_y;
        const bool ok = rk4(m_s, x1, y1, h * dir) && rk4(m_s, x2, y2, h / 2 * dir)
            && rk4(m_s + h / 2 * dir, x2, y2, h / 2 * dir);
        const ld err = ok ? std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)) / 15 : 0;
        const ld size = 1 + std::max(std::fabs(x2), std::fabs(y2));
        if (ok && err <= tolerance * size) {
            m_x = x2 + (x2 - x1) / 15;
            m_y = y2 + (y2 - y1) / 15;
            // The last step lands on `to` exactly.
            m_s = h == rest ? to : m_s + h * dir;
            if (!in_time)
                m_x = m_s;
            const ld grow = err > 0 ? 0.9L * std::pow(tolerance * size / err, ld(0.2)) : 2;
            m_h = std::max(h, m_h) * std::min(ld(2), grow);
        } else {
            m_h = h
                * (ok ? std::max(ld(0.1), 0.9L * std::pow(tolerance * size / err, ld(0.2)))
                      : ld(0.25));
            // A step this small means a singular point: the solution ends.
            if (m_h < 1e-13L) {
                m_failed = true;
                return false;
            }
        }
    }
    x = m_x;
    y = m_y;
    return true;
}
