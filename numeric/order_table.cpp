#include "numeric/order_table.h"

#include <algorithm>
#include <cmath>

#include "numeric/solution.h"

// A run's floor, measured: its error against that of the same run in the
// next wider type. Where rounding does not matter the two agree to far
// better than floor_fraction.
void measure_floor(OrderCell& cell, const OrderCell& twin, bool in_double)
{
    if (!cell.reached || !twin.reached)
        return;
    cell.has_double = true;
    cell.double_error = twin.error;
    // An error within two units in the last place of the point is its
    // rounding, whatever the twin says.
    const double ulp
        = std::ldexp(std::max(std::fabs(cell.x), std::fabs(cell.y)), in_double ? -52 : -23);
    cell.floor
        = std::fabs(cell.error - twin.error) > twin.error * floor_fraction || cell.error <= 2 * ulp;
}

// (y(h) - y(h/2)) / (2^p - 1) between neighbouring rows that end at the
// same point: the error of the finer run as step halving estimates it,
// marked where either run is floor.
void estimate_errors(std::vector<OrderCell>& cells, int p)
{
    for (size_t k = 1; k < cells.size(); ++k) {
        const OrderCell& a = cells[k - 1];
        OrderCell& b = cells[k];
        if (!a.reached || !b.reached || b.steps != 2 * a.steps || a.at != b.at)
            continue;
        b.has_richardson = true;
        b.richardson
            = exact_error(a.x, a.y, static_cast<long double>(b.x), b.y) / (std::ldexp(1.0, p) - 1);
        b.richardson_floor = a.floor || b.floor;
    }
}

// log2(e(h) / e(h/2)) between neighbouring rows that end at the same x
// (or time), where both are measured and above the floor.
void observe_orders(std::vector<OrderCell>& cells, bool same_end)
{
    for (size_t k = 1; k < cells.size(); ++k) {
        const OrderCell& a = cells[k - 1];
        OrderCell& b = cells[k];
        if (a.reached && b.reached && !a.floor && !b.floor && a.error > 0 && b.error > 0
            && (!same_end || a.at == b.at)) {
            b.has_order = true;
            b.order = std::log2(a.error / b.error);
        }
    }
}

namespace {

bool fits(const OrderCell& c)
{
    return c.reached && !c.floor && c.error > 0;
}

} // namespace

// Least-squares slope of lg e against lg h over the longest run of
// consecutive cells above the floor (the later one of two as long, nearer
// the limit h -> 0), when it has at least min_fit_cells.
SlopeFit fit_slope(const std::vector<double>& hs, const std::vector<OrderCell>& cells)
{
    SlopeFit fit;
    size_t best = 0, best_count = 0;
    for (size_t k = 0; k < cells.size();) {
        if (!fits(cells[k])) {
            ++k;
            continue;
        }
        size_t e = k;
        while (e < cells.size() && fits(cells[e]))
            ++e;
        if (e - k >= best_count) {
            best = k;
            best_count = e - k;
        }
        k = e;
    }
    if (best_count < min_fit_cells)
        return fit;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, lo = 1e300, hi = -1e300;
    for (size_t k = best; k < best + best_count; ++k) {
        const double x = std::log10(std::fabs(hs[k]));
        const double y = std::log10(cells[k].error);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const double d = n * sxx - sx * sx;
    if (d == 0)
        return fit;
    fit = { true, (n * sxy - sx * sy) / d, sx / n, sy / n, lo, hi, best, best_count };
    return fit;
}
