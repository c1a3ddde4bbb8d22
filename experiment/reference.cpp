// Dormand-Prince 5(4): seven stages, the fifth-order solution propagated,
// the difference to the embedded fourth-order one the error estimate, the
// step chosen from it.
#include "experiment/reference.h"

#include <algorithm>
#include <cmath>

#include "experiment/formula.h"
#include "experiment/rhs.h"
#include "plot/catalogue.h"

using ld = long double;

namespace {

constexpr ld c2 = 1.0L / 5, c3 = 3.0L / 10, c4 = 4.0L / 5, c5 = 8.0L / 9;
constexpr ld a21 = 1.0L / 5;
// The weights of a stage sum to its c: here 3/40 + 9/40 = 3/10 = c3.
constexpr ld a31 = 3.0L / 40, a32 = 9.0L / 40;
constexpr ld a41 = 44.0L / 45, a42 = -56.0L / 15, a43 = 32.0L / 9;
constexpr ld a51 = 19372.0L / 6561, a52 = -25360.0L / 2187, a53 = 64448.0L / 6561,
             a54 = -212.0L / 729;
constexpr ld a61 = 9017.0L / 3168, a62 = -355.0L / 33, a63 = 46732.0L / 5247, a64 = 49.0L / 176,
             a65 = -5103.0L / 18656;
// The fifth-order weights (also the seventh stage's row).
constexpr ld b1 = 35.0L / 384, b3 = 500.0L / 1113, b4 = 125.0L / 192, b5 = -2187.0L / 6784,
             b6 = 11.0L / 84;
// Fifth-order minus fourth-order weights.
constexpr ld e1 = 71.0L / 57600, e3 = -71.0L / 16695, e4 = 71.0L / 1920, e5 = -17253.0L / 339200,
             e6 = 22.0L / 525, e7 = -1.0L / 40;

// Counts attempts, rejected steps included.
constexpr long max_steps = 10'000'000;

} // namespace

bool reference_integrate(ReferenceRhs f, const void* context, ld& t, ld s[2], ld t_end, ld tol)
{
    const ld span = t_end - t;
    if (span == 0)
        return true;
    const ld dir = span > 0 ? 1 : -1;
    // The first guess is 0.01, or the whole span if shorter, signed by the direction; the error
    // control corrects it from there.
    ld h = std::min(std::fabs(span), 0.01L) * dir;
    // The smallest step, relative to the time reached, before the right-hand
    // side is taken to be undefined ahead.
    const ld min_step = 1e-15L;
    ld k1[2], k2[2], k3[2], k4[2], k5[2], k6[2], k7[2], y[2];
    if (!f(context, t, s, k1))
        return false;
    for (long n = 0; n < max_steps; ++n) {
        const ld rest = t_end - t;
        // Multiplying by dir lets one comparison serve both directions.
        if (rest * dir <= 0)
            return true;
        bool last = false;
        // A step that would reach or pass the end is cut to it: at t = 0.95 with t_end = 1, h =
        // 0.2 becomes 0.05.
        if ((h - rest) * dir >= 0) {
            h = rest;
            last = true;
        }
        // Each pair holds a weight and the earlier slope it applies to.
        auto stage = [&](ld c, ld* k, auto... ak) {
            ld st[2];
            for (int i = 0; i < 2; ++i) {
                ld sum = 0;
                ((sum += ak.first * ak.second[i]), ...);
                st[i] = s[i] + h * sum;
            }
            return f(context, t + c * h, st, k);
        };
        using P = std::pair<ld, const ld*>;
        // The chain stops at the first undefined stage, so no later stage uses slopes that were
        // not set.
        bool ok = stage(c2, k2, P { a21, k1 }) && stage(c3, k3, P { a31, k1 }, P { a32, k2 })
            && stage(c4, k4, P { a41, k1 }, P { a42, k2 }, P { a43, k3 })
            && stage(c5, k5, P { a51, k1 }, P { a52, k2 }, P { a53, k3 }, P { a54, k4 })
            && stage(
                1, k6, P { a61, k1 }, P { a62, k2 }, P { a63, k3 }, P { a64, k4 }, P { a65, k5 });
        ld err = 0;
        if (ok) {
            for (int i = 0; i < 2; ++i)
                y[i] = s[i] + h * (b1 * k1[i] + b3 * k3[i] + b4 * k4[i] + b5 * k5[i] + b6 * k6[i]);
            ok = f(context, t + h, y, k7) && std::isfinite(y[0]) && std::isfinite(y[1]);
        }
        if (ok) {
            for (int i = 0; i < 2; ++i) {
                const ld e = h
                    * (e1 * k1[i] + e3 * k3[i] + e4 * k4[i] + e5 * k5[i] + e6 * k6[i] + e7 * k7[i]);
                // With tol = 1e-14 and a component of size 3, an error of 4e-14 is allowed.
                const ld scale = tol + tol * std::max(std::fabs(s[i]), std::fabs(y[i]));
                err = std::max(err, std::fabs(e) / scale);
            }
        }
        if (!ok || !(err <= 1)) {
            // Rejected, or a stage was undefined: a smaller step.
            const ld factor
                = ok && std::isfinite(err) ? std::max(0.2L, 0.9L * std::pow(err, -0.2L)) : 0.25L;
            // An err of 32 gives 0.9 * 0.5 = 0.45; 1e5 would give 0.09 and is held at 0.2. An
            // undefined stage gives 0.25.
            h *= factor;
            if (std::fabs(h) < min_step * std::max(1.0L, std::fabs(t)))
                return false;
            // t, s and k1 are untouched, so the retry starts from the same point without
            // evaluating k1 again.
            continue;
        }
        // Set to t_end exactly, so that rounding leaves no tiny rest to step over.
        t = last ? t_end : t + h;
        s[0] = y[0];
        s[1] = y[1];
        // The seventh stage was taken at the new point, so it serves as the next step's first.
        k1[0] = k7[0];
        k1[1] = k7[1];
        // An err near 1 gives 0.9, so even an accepted step can be followed by a shorter one.
        const ld grow = err > 0 ? std::min(5.0L, 0.9L * std::pow(err, -0.2L)) : 5.0L;
        if (!last)
            h *= grow;
    }
    return false;
}

bool reference_rhs(const void*, ld, const ld* s, ld* d)
{
    // t is ignored, as x is part of the state.
    const formula::Formula& f = rhs::lab;
    if (N_prim == lab_system && f.exprs.size() == 2)
        return formula::evaluate(f.exprs[0], s, d[0]) && formula::evaluate(f.exprs[1], s, d[1]);
    if (N_prim == lab_equation && f.exprs.size() == 1) {
        // x advances at the rate of t, so s[0] moves by as much as t does.
        d[0] = 1;
        return formula::evaluate(f.exprs[0], s, d[1]);
    }
    return false;
}
