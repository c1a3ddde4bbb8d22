// The solutions in long double. Each closed form is written so that it does
// not cancel near the points the runs pass (equation 2's constant, equation
// 4's pole, equation 13's exponent), and follows the same branch where the
// solution through a point is not unique as the screen's trace does: onto
// y = -1 (1), y = 2 sign y (3), the envelope y = 2|x| sign y (2) and the
// parabola y = -x^2/2 (6).
//
// The integrated solutions step by step doubling: the classical Runge-Kutta
// method, and where a lab's right-hand side is stiff (its Jacobian times the
// step beyond 1, where the explicit steps would be held to their stability
// bound rather than to the accuracy) the three-stage Radau IIA method, which
// is implicit and L-stable, its Newton iterations taking the Jacobian from
// dual numbers.
#include "numeric/solution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/formula.h"

using ld = long double;

namespace {

constexpr ld pi = std::numbers::pi_v<ld>;

// The band around |y| = 1 in which equations 5 and 7 give the vertical
// slope of their right-hand side: the solution ends there.
constexpr ld vertical_band = 1e-4L;

// The integration's local tolerance, relative to 1 + the size of the point.
constexpr ld tolerance = 1e-17L;
// A step below this, relative to the independent variable (and no less
// than it at all), means a singular point: the solution ends there.
constexpr ld least_step = 1e-13L;
// A step moves the independent variable of an equation (the point of a
// system) by at most this part of the phase window, so that a feature of
// the right-hand side as narrow as a pixel is sampled, not stepped over.
constexpr ld window_part = 1.0L / 512;
// Above this product of the step and the Jacobian's norm a lab's formula
// is stepped by the implicit method: the explicit one would be held near
// its stability bound (2.8) there, far from what its accuracy allows.
constexpr ld stiff_product = 1;
// The units of work of one evaluation of a slope besides its instructions:
// the call, the checks and the step's own arithmetic.
constexpr long long evaluation_overhead = 12;
// The units of work of one Newton iteration's linear solve (measured: an
// implicit step costs about this much more than its evaluations).
constexpr long long solve_units = 150;

// The three-stage Radau IIA method: nodes c and matrix a; its weights are
// the last row of a.
struct Radau {
    ld c[3];
    ld a[3][3];
};

const Radau& radau()
{
    static const Radau r = [] {
        const ld q = std::sqrt(ld(6));
        return Radau { { (4 - q) / 10, (4 + q) / 10, 1 },
            { { (88 - 7 * q) / 360, (296 - 169 * q) / 1800, (-2 + 3 * q) / 225 },
                { (296 + 169 * q) / 1800, (88 + 7 * q) / 360, (-2 - 3 * q) / 225 },
                { (16 - q) / 36, (16 + q) / 36, ld(1) / 9 } } };
    }();
    return r;
}

// Solves m v = b in place (b becomes v) by elimination with partial
// pivoting; m is overwritten. False when m is singular.
template <int N> bool solve_linear(ld (&m)[N][N], ld (&b)[N])
{
    for (int col = 0; col < N; ++col) {
        int pivot = col;
        for (int row = col + 1; row < N; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        if (!(std::fabs(m[pivot][col]) > 0))
            return false;
        if (pivot != col) {
            std::swap(m[pivot], m[col]);
            std::swap(b[pivot], b[col]);
        }
        for (int row = col + 1; row < N; ++row) {
            const ld f = m[row][col] / m[col][col];
            for (int k = col; k < N; ++k)
                m[row][k] -= f * m[col][k];
            b[row] -= f * b[col];
        }
    }
    for (int row = N - 1; row >= 0; --row) {
        ld v = b[row];
        for (int k = row + 1; k < N; ++k)
            v -= m[row][k] * b[k];
        b[row] = v / m[row][row];
    }
    return true;
}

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

bool solution_work::spend(long long units)
{
    if (m_why != solution_end::none)
        return false;
    m_left -= units;
    if (m_left < 0) {
        m_why = solution_end::work;
        return false;
    }
    m_until_poll -= units;
    if (m_until_poll <= 0) {
        m_until_poll = poll_interval;
        if (m_keep_going != nullptr && !m_keep_going(m_context)) {
            m_why = solution_end::stopped;
            return false;
        }
    }
    return true;
}

void solution_work::earn(ld parts)
{
    if (m_why != solution_end::none || !(parts > 0))
        return;
    const ld back = std::min(parts * units_per_part, static_cast<ld>(m_budget));
    m_left = std::min(m_budget, m_left + static_cast<long long>(back));
}

true_solution::true_solution(
    const numeric::Model& m, ld x0, ld y0, bool forwards, solution_work* work)
    : m_n(m.number)
    , m_rhs(m.rhs)
    , m_exact(m.exact)
    , m_x0(x0)
    , m_y0(y0)
    , m_forwards(forwards)
    , m_ranges(m.ranges)
    , m_work(work)
{
    m_s = m_n == 9 || m_n == lab_system ? 0 : x0;
    m_x = x0;
    m_y = y0;
    long long instructions = 8;
    if ((m_n == lab_equation || m_n == lab_system) && m_rhs != nullptr) {
        instructions = 0;
        // A standard function or a power costs about what three
        // arithmetic instructions do.
        for (const formula::Expr& e : m_rhs->exprs)
            for (const formula::Instr& i : e.code)
                instructions += i.op >= formula::Op::pow && i.op != formula::Op::abs ? 3 : 1;
    }
    m_cost = instructions + evaluation_overhead;
}

bool true_solution::at(ld to, ld& x, ld& y)
{
    bool has = false;
    if (m_n == lab_equation || m_n == lab_system) {
        const formula::Formula* exact = m_exact;
        if (exact == nullptr) {
            has = integrated(to, x, y);
        } else {
            // The exact formula from the start point: in x (a system: in
            // t), x0, y0.
            const ld vars[3] = { to, m_x0, m_y0 };
            if (m_n == lab_system) {
                has = formula::evaluate(exact->exprs[0], vars, x)
                    && formula::evaluate(exact->exprs[1], vars, y);
            } else {
                x = to;
                has = formula::evaluate(exact->exprs[0], vars, y);
            }
            m_why = has ? solution_end::none : solution_end::ended;
        }
        return has;
    }
    if (m_n == 5 || m_n == 7 || m_n == 9)
        return integrated(to, x, y);
    has = closed(to, x, y);
    m_why = has ? solution_end::none : solution_end::ended;
    return has;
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

bool true_solution::jacobian(ld x, ld y, ld j[2][2]) const
{
    using D = numeric::Dual<ld>;
    const D vars[2] = { numeric::variable_x(x), numeric::variable_y(y) };
    const formula::Formula& f = *m_rhs;
    if (m_n == lab_system) {
        D dx, dy;
        if (!formula::evaluate(f.exprs[0], vars, dx) || !formula::evaluate(f.exprs[1], vars, dy))
            return false;
        j[0][0] = dx.dx;
        j[0][1] = dx.dy;
        j[1][0] = dy.dx;
        j[1][1] = dy.dy;
    } else {
        D dy;
        if (!formula::evaluate(f.exprs[0], vars, dy))
            return false;
        // x' = 1 does not change with the point.
        j[0][0] = j[0][1] = 0;
        j[1][0] = dy.dx;
        j[1][1] = dy.dy;
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (!std::isfinite(j[r][c]))
                return false;
    return true;
}

ld true_solution::longest_step(ld dx, ld dy) const
{
    const ld width = static_cast<ld>(m_ranges.max_x) - m_ranges.min_x;
    const ld height = static_cast<ld>(m_ranges.max_y) - m_ranges.min_y;
    ld longest = std::numeric_limits<ld>::infinity();
    // An equation's independent variable is x; a system moves the point.
    const bool in_time = m_n == 9 || m_n == lab_system;
    if (width > 0 && (!in_time || dx != 0))
        longest = window_part * width / (in_time ? std::fabs(dx) : 1);
    if (in_time && height > 0 && dy != 0)
        longest = std::min(longest, window_part * height / std::fabs(dy));
    return longest;
}

ld true_solution::parts(ld x, ld y, ld nx, ld ny) const
{
    const ld width = static_cast<ld>(m_ranges.max_x) - m_ranges.min_x;
    const ld height = static_cast<ld>(m_ranges.max_y) - m_ranges.min_y;
    const ld along_x = std::fabs(nx - x) / (width > 0 ? width : 1);
    if (!(m_n == 9 || m_n == lab_system))
        return along_x / window_part;
    return std::max(along_x, std::fabs(ny - y) / (height > 0 ? height : 1)) / window_part;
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
    auto fail = [this](solution_end why) {
        m_failed = true;
        m_failure = why;
        m_why = why;
        return false;
    };
    if (m_failed) {
        m_why = m_failure;
        return false;
    }
    m_why = solution_end::none;
    const ld dir = to >= m_s ? 1 : -1;
    if (m_h == 0)
        m_h = ld(1) / 256;
    solution_work& w = work();
    // One slope evaluation, counted as work.
    long long evaluations = 0;
    long long extra_units = 0;
    auto slope_at = [&](ld s, ld px, ld py, ld& dx, ld& dy) {
        ++evaluations;
        return slope(s, px, py, dx, dy);
    };
    // The classical Runge-Kutta step from (px, py), whose slope (ax, ay)
    // is known; `x` is the independent variable for 5 and 7 (dx = 1 keeps
    // it so).
    auto rk4 = [&](ld s, ld& px, ld& py, ld h, ld ax, ld ay) {
        ld bx, by, cx, cy, dx, dy;
        if (!slope_at(s + h / 2, px + h / 2 * ax, py + h / 2 * ay, bx, by)
            || !slope_at(s + h / 2, px + h / 2 * bx, py + h / 2 * by, cx, cy)
            || !slope_at(s + h, px + h * cx, py + h * cy, dx, dy))
            return false;
        px += h / 6 * (ax + 2 * bx + 2 * cx + dx);
        py += h / 6 * (ay + 2 * by + 2 * cy + dy);
        return std::isfinite(px) && std::isfinite(py);
    };
    // The Radau IIA step from (px, py): the stage increments z solve
    // z_i = h sum_j a_ij f(s + c_j h, p + z_j) by Newton's method with the
    // Jacobian j at the start; p + z_3 is the new point.
    auto implicit = [&](ld s, ld& px, ld& py, ld h, const ld(&j)[2][2]) {
        const Radau& r = radau();
        ld z[6] = {};
        const ld size = 1 + std::max(std::fabs(px), std::fabs(py));
        ld previous = std::numeric_limits<ld>::infinity();
        for (int iteration = 0; iteration < 12; ++iteration) {
            ld f[3][2];
            for (int i = 0; i < 3; ++i)
                if (!slope_at(s + r.c[i] * h, px + z[2 * i], py + z[2 * i + 1], f[i][0], f[i][1]))
                    return false;
            // (I - h a (x) j) d = -(z - h a f)
            ld m[6][6];
            ld d[6];
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 2; ++k) {
                    ld sum = 0;
                    for (int jj = 0; jj < 3; ++jj) {
                        sum += r.a[i][jj] * f[jj][k];
                        for (int l = 0; l < 2; ++l)
                            m[2 * i + k][2 * jj + l]
                                = (i == jj && k == l ? 1 : 0) - h * r.a[i][jj] * j[k][l];
                    }
                    d[2 * i + k] = h * sum - z[2 * i + k];
                }
            extra_units += solve_units;
            if (!solve_linear(m, d))
                return false;
            ld change = 0;
            for (int k = 0; k < 6; ++k) {
                z[k] += d[k];
                change = std::max(change, std::fabs(d[k]));
            }
            if (!std::isfinite(change))
                return false;
            // Converged to rounding, or no longer converging.
            if (change <= 64 * std::numeric_limits<ld>::epsilon() * size) {
                px += z[4];
                py += z[5];
                return std::isfinite(px) && std::isfinite(py);
            }
            if (iteration > 1 && change > previous / 2)
                return false;
            previous = change;
        }
        return false;
    };
    // Step doubling: a step h against two of h/2. For the explicit method
    // their difference is 15 times the error of the pair, which is added
    // back (fifth order); for the implicit one, 31 times, and the pair is
    // kept as it is (stiff components lower its order).
    const bool may_be_stiff = (m_n == lab_equation || m_n == lab_system) && m_rhs != nullptr;
    while (m_s != to) {
        const ld rest = (to - m_s) * dir;
        ld ax, ay;
        if (!slope_at(m_s, m_x, m_y, ax, ay))
            return fail(solution_end::ended);
        const ld h = std::min({ m_h, rest, longest_step(ax, ay) });
        ld j[2][2];
        bool stiff = false;
        if (may_be_stiff && jacobian(m_x, m_y, j)) {
            evaluations += 3;
            const ld norm = std::max(
                std::fabs(j[0][0]) + std::fabs(j[0][1]), std::fabs(j[1][0]) + std::fabs(j[1][1]));
            stiff = h * norm > stiff_product;
        }
        ld x1 = m_x, y1 = m_y, x2 = m_x, y2 = m_y;
        bool ok;
        if (stiff) {
            ok = implicit(m_s, x1, y1, h * dir, j) && implicit(m_s, x2, y2, h / 2 * dir, j)
                && implicit(m_s + h / 2 * dir, x2, y2, h / 2 * dir, j);
        } else {
            ld mx = 0, my = 0;
            ok = rk4(m_s, x1, y1, h * dir, ax, ay) && rk4(m_s, x2, y2, h / 2 * dir, ax, ay)
                && slope_at(m_s + h / 2 * dir, x2, y2, mx, my)
                && rk4(m_s + h / 2 * dir, x2, y2, h / 2 * dir, mx, my);
        }
        if (!w.spend(evaluations * m_cost + extra_units))
            return fail(w.why());
        evaluations = 0;
        extra_units = 0;
        const ld pair = stiff ? 31 : 15;
        // The exponent of the step's change: 1 / (the order of the error + 1).
        const ld exponent = stiff ? ld(1) / 6 : ld(0.2);
        const ld err = ok ? std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)) / pair : 0;
        const ld size = 1 + std::max(std::fabs(x2), std::fabs(y2));
        if (ok && err <= tolerance * size) {
            const ld from_x = m_x, from_y = m_y;
            m_x = stiff ? x2 : x2 + (x2 - x1) / 15;
            m_y = stiff ? y2 : y2 + (y2 - y1) / 15;
            // The last step lands on `to` exactly.
            m_s = h == rest ? to : m_s + h * dir;
            if (!in_time)
                m_x = m_s;
            w.earn(parts(from_x, from_y, m_x, m_y));
            const ld grow = err > 0 ? 0.9L * std::pow(tolerance * size / err, exponent) : 2;
            m_h = std::max(h, m_h) * std::min(ld(2), grow);
        } else {
            m_h = h
                * (ok ? std::max(ld(0.1), 0.9L * std::pow(tolerance * size / err, exponent))
                      : ld(0.25));
            if (m_h < least_step * std::max(ld(1), std::fabs(m_s)))
                return fail(solution_end::ended);
        }
    }
    x = m_x;
    y = m_y;
    return true;
}

double exact_error(long double x, long double y, long double ex, long double ey)
{
    const long double dx = x - ex;
    const long double dy = y - ey;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}
