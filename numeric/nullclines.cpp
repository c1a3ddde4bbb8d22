/*
 * Samples a function at the nodes of a grid, turns sign changes between neighbouring nodes into
 * points, links those points into segments cell by cell and chains the segments into polylines.
 * zero_curves does this for one function; nullclines calls it with a model's component formulas or
 * its slope. Integer edge ids tie the stages together: two cells sharing an edge use the same id,
 * so they get the same cached crossing, and chaining matches ids instead of comparing coordinates.
 * The grid must therefore stay alive until the last polyline is built.
 */
#include "numeric/nullclines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "numeric/equations.h"

namespace numeric {

namespace {

// A grid's node values and the crossings found on its edges.
class Grid {
public:
    // Evaluates g once at every node; n cells in a row need n + 1 nodes. m_defined takes its size
    // from m_value, so m_value must stay declared before it. Only a reference to g is kept, and
    // crossing() calls it later, so g must outlive the grid.
    Grid(const Ranges& r, int columns, int rows, const PlaneFunction& g)
        : m_r(r)
        , m_columns(columns)
        , m_rows(rows)
        , m_g(g)
        , m_value(static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1))
        , m_defined(m_value.size())
    {
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const size_t k = node(i, j);
                double v = 0;
                // A value that is infinite or NaN counts as undefined even when g returns true,
                // which keeps it out of the sign tests and the interpolation.
                m_defined[k] = g(x_of(i), y_of(j), v) && std::isfinite(v);
                m_value[k] = v;
            }
    }

    double x_of(int i) const { return m_r.min_x + (m_r.max_x - m_r.min_x) * i / m_columns; }
    double y_of(int j) const { return m_r.min_y + (m_r.max_y - m_r.min_y) * j / m_rows; }
    // Nodes are numbered row by row: with 4 columns a row has 5 nodes, so node (2, 3) is 3 * 5 + 2
    // = 17.
    size_t node(int i, int j) const
    {
        return static_cast<size_t>(j) * static_cast<size_t>(m_columns + 1) + static_cast<size_t>(i);
    }
    bool defined(int i, int j) const { return m_defined[node(i, j)] != 0; }
    // The side of zero a node is on; zero counts as above.
    bool above(int i, int j) const { return m_value[node(i, j)] >= 0; }
    double value(int i, int j) const { return m_value[node(i, j)]; }

    // The edge ids: the horizontal edge from node (i, j) to (i + 1, j), the
    // vertical one from (i, j) to (i, j + 1).
    int64_t horizontal(int i, int j) const { return 2 * static_cast<int64_t>(node(i, j)); }
    // Even ids are horizontal edges and odd ids vertical ones, so node 17 owns edges 34 and 35,
    // and id / 2 gives the node back.
    int64_t vertical(int i, int j) const { return 2 * static_cast<int64_t>(node(i, j)) + 1; }

    // Where g crosses zero on edge `id`, by bisection between its ends;
    // false where the change of sign is a pole, not a zero (g does not
    // shrink towards the crossing).
    bool crossing(int64_t id, PlanePoint& at)
    {
        // Poles are cached as well as zeros, so neither is bisected again when the neighbouring
        // cell asks for the same edge.
        const auto known = m_crossings.find(id);
        if (known != m_crossings.end()) {
            at = known->second.first;
            return known->second.second;
        }
        // Undoes the numbering: with 4 columns, id 35 gives k = 17, i = 2, j = 3 and, being odd,
        // the edge up to (2, 4).
        const size_t k = static_cast<size_t>(id / 2);
        const int i = static_cast<int>(k % static_cast<size_t>(m_columns + 1));
        const int j = static_cast<int>(k / static_cast<size_t>(m_columns + 1));
        const bool across = id % 2 == 0;
        const int i1 = across ? i + 1 : i;
        const int j1 = across ? j : j + 1;
        PlanePoint a { x_of(i), y_of(j) };
        PlanePoint b { x_of(i1), y_of(j1) };
        double fa = value(i, j);
        const double fb = value(i1, j1);
        const double ends = std::max(std::fabs(fa), std::fabs(fb));
        // With fa = 1 and fb = -3 this is 0.25, a quarter of the way from a to b.
        double last = std::min(std::fabs(fa), std::fabs(fb));
        // The straight line's guess, kept if a point on the way is undefined.
        const double t = fa == fb ? 0.5 : fa / (fa - fb);
        PlanePoint p { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t };
        for (int n = 0; n < 60; ++n) {
            const PlanePoint mid { a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2 };
            // Stops once the midpoint rounds onto an end, since no double is left between them;
            // the limit of 60 halvings bounds the loop otherwise.
            if ((mid.x == a.x && mid.y == a.y) || (mid.x == b.x && mid.y == b.y))
                break;
            double fm = 0;
            if (!m_g(mid.x, mid.y, fm) || !std::isfinite(fm))
                break;
            last = std::fabs(fm);
            // Uses the same rule as above(), zero counting as positive, so a stays on its original
            // side of zero and b on the other.
            if ((fm >= 0) == (fa >= 0)) {
                a = mid;
                fa = fm;
            } else {
                b = mid;
            }
            p = { a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2 };
        }
        // Compares the last sampled size of g with the larger end value: for ends 2 and -1 it must
        // fall to 2e-6. Near a pole the samples grow, so the test fails; the absolute limit serves
        // edges whose end values are themselves tiny. If the very first midpoint is undefined, the
        // smaller end value is what gets tested.
        const bool zero = last <= 1e-6 * ends || last <= 1e-12;
        m_crossings.emplace(id, std::make_pair(p, zero));
        at = p;
        return zero;
    }

private:
    Ranges m_r;
    int m_columns, m_rows;
    const PlaneFunction& m_g;
    std::vector<double> m_value;
    std::vector<uint8_t> m_defined;
    std::unordered_map<int64_t, std::pair<PlanePoint, bool>> m_crossings;
};

} // namespace

std::vector<Polyline> zero_curves(const Ranges& r, int columns, int rows, const PlaneFunction& g)
{
    std::vector<Polyline> curves;
    // The comparisons are negated so that a NaN range is rejected along with an empty or reversed
    // one.
    if (columns < 1 || rows < 1 || !(r.max_x > r.min_x) || !(r.max_y > r.min_y))
        return curves;
    Grid grid(r, columns, rows, g);
    // The segments of every cell, as pairs of the edges they join.
    std::vector<std::pair<int64_t, int64_t>> segments;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            if (!grid.defined(i, j) || !grid.defined(i + 1, j) || !grid.defined(i + 1, j + 1)
                || !grid.defined(i, j + 1))
                continue;
            // Corners 0 (i, j), 1 (i + 1, j), 2 (i + 1, j + 1), 3 (i, j + 1);
            // edges 0 bottom, 1 right, 2 top, 3 left.
            const int code = (grid.above(i, j) ? 1 : 0) | (grid.above(i + 1, j) ? 2 : 0)
                | (grid.above(i + 1, j + 1) ? 4 : 0) | (grid.above(i, j + 1) ? 8 : 0);
            const int64_t edge[4] = { grid.horizontal(i, j), grid.vertical(i + 1, j),
                grid.horizontal(i, j + 1), grid.vertical(i, j) };
            // Adds a segment only if both edges hold real zeros; a pole on either one leaves a gap
            // in the curve.
            auto join = [&](int a, int b) {
                PlanePoint pa, pb;
                if (grid.crossing(edge[a], pa) && grid.crossing(edge[b], pb))
                    segments.emplace_back(edge[a], edge[b]);
            };
            // A code and its complement to 15 share a case, because swapping the sides of zero
            // moves no crossing. Code 1 has only corner 0 above, so the curve cuts the left and
            // bottom edges. Codes 0 and 15 have no change of sign and draw nothing.
            switch (code) {
            case 1:
            case 14:
                join(3, 0);
                break;
            case 2:
            case 13:
                join(0, 1);
                break;
            case 3:
            case 12:
                join(3, 1);
                break;
            case 4:
            case 11:
                join(1, 2);
                break;
            case 6:
            case 9:
                join(0, 2);
                break;
            case 7:
            case 8:
                join(3, 2);
                break;
            case 5:
            case 10: {
                // A saddle cell: the centre's side decides which corners the
                // curves cut off.
                const double centre = (grid.value(i, j) + grid.value(i + 1, j)
                                          + grid.value(i + 1, j + 1) + grid.value(i, j + 1))
                    / 4;
                // For corner values 3, -1, 2, -1 the centre is 0.75, on the side of corner 0, so
                // corners 0 and 2 stay connected and the curves cut off corners 1 and 3.
                const bool centre_like_0 = (centre >= 0) == grid.above(i, j);
                if (centre_like_0) {
                    join(0, 1);
                    join(2, 3);
                } else {
                    join(3, 0);
                    join(1, 2);
                }
                break;
            }
            default:
                break;
            }
        }
    }
    // Join the segments into polylines through the edges they share: open
    // chains from an end first, then the closed loops.
    std::unordered_map<int64_t, std::vector<size_t>> at;
    // An edge borders at most two cells and each uses it in at most one segment, so a list holds
    // one or two entries. A single entry marks the free end of a chain.
    for (size_t s = 0; s < segments.size(); ++s) {
        at[segments[s].first].push_back(s);
        at[segments[s].second].push_back(s);
    }
    std::vector<uint8_t> used(segments.size(), 0);
    auto point = [&](int64_t edge) {
        PlanePoint p;
        grid.crossing(edge, p);
        return p;
    };
    // Follows the chain from edge `from` through segment `first`, marking segments used, until the
    // edge reached has no unused one. On a closed loop the walk returns to `from`, so the last
    // point repeats the first.
    auto walk = [&](int64_t from, size_t first) {
        Polyline line { point(from) };
        int64_t edge = from;
        size_t s = first;
        while (true) {
            used[s] = 1;
            edge = segments[s].first == edge ? segments[s].second : segments[s].first;
            line.push_back(point(edge));
            size_t next = segments.size();
            for (size_t t : at[edge])
                if (!used[t])
                    next = t;
            if (next == segments.size())
                break;
            s = next;
        }
        curves.push_back(std::move(line));
    };
    for (size_t s = 0; s < segments.size(); ++s) {
        if (used[s])
            continue;
        // The used test is repeated for the second end because a walk from the first has already
        // consumed the segment. Doing this pass before the loops keeps an open chain from being
        // started in its middle and split in two.
        for (int64_t end : { segments[s].first, segments[s].second })
            if (!used[s] && at[end].size() == 1)
                walk(end, s);
    }
    for (size_t s = 0; s < segments.size(); ++s)
        if (!used[s])
            walk(segments[s].first, s);
    return curves;
}

Nullclines nullclines(const Model& m, int columns, int rows)
{
    Nullclines n;
    with_equation(m.number, [&](auto number) {
        constexpr int N = decltype(number)::value;
        // This is a run-time test, so both branches are compiled for every N that with_equation
        // passes.
        if (m.system()) {
            // Each component alone: a nullcline needs only its own formula.
            auto component = [&m](bool y_part) -> PlaneFunction {
                // y_part is copied because it is gone once component returns; m can be held by
                // reference because the functions are used only during this call.
                return [&m, y_part](double x, double y, double& v) {
                    if constexpr (N == lab_system) {
                        return rhs::lab_value<double>(m.rhs, y_part ? 1 : 0, x, y, v);
                    } else {
                        // These formulas have no flag for an undefined point here, so only the
                        // grid's finiteness checks can exclude one.
                        v = y_part ? rhs::funcy_n<N, double>(m, x, y)
                                   : rhs::funcx_n<N, double>(m, x, y);
                        return true;
                    }
                };
            };
            n.x_zero = zero_curves(m.ranges, columns, rows, component(false));
            n.y_zero = zero_curves(m.ranges, columns, rows, component(true));
        } else {
            const PlaneFunction slope = [&m](double x, double y, double& v) {
                bool undefined = false;
                v = rhs::rf_n<N, double>(m, x, y, undefined);
                // A vertical direction is reported through a marker value, which must not enter
                // the sign tests as if it were an ordinary slope.
                return !undefined && v != static_cast<double>(rhs::vertical_slope);
            };
            n.y_zero = zero_curves(m.ranges, columns, rows, slope);
        }
    });
    return n;
}

} // namespace numeric
