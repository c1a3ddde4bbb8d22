// The nullclines against their closed forms: every vertex of every polyline
// lies on a true branch, every true branch is covered to within a pixel, and
// no curve crosses an undefined region or a pole.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "numeric/formula.h"
#include "numeric/model.h"
#include "numeric/nullclines.h"
#include "plot/catalogue.h"

namespace {

using numeric::Model;
using numeric::PlanePoint;
using numeric::Polyline;

// The phase window's pixels.
constexpr int columns = 374;
constexpr int rows = 210;

// A true branch: its points at parameter s in [0, 1].
using Branch = std::function<PlanePoint(double s)>;

Branch horizontal(double y, double x0, double x1)
{
    return [=](double s) { return PlanePoint { x0 + (x1 - x0) * s, y }; };
}
Branch vertical(double x, double y0, double y1)
{
    return [=](double s) { return PlanePoint { x, y0 + (y1 - y0) * s }; };
}

// The distance in pixels from p to the nearest vertex of the curves, and
// from p to the nearest of the branches.
double pixels(const numeric::Ranges& r, PlanePoint a, PlanePoint b)
{
    const double px = (a.x - b.x) / ((r.max_x - r.min_x) / columns);
    const double py = (a.y - b.y) / ((r.max_y - r.min_y) / rows);
    return std::hypot(px, py);
}

double to_branches(const numeric::Ranges& r, PlanePoint p, const std::vector<Branch>& branches)
{
    double best = 1e300;
    for (const Branch& b : branches)
        for (int k = 0; k <= 4000; ++k)
            best = std::min(best, pixels(r, p, b(k / 4000.0)));
    return best;
}

void expect_curves(const numeric::Ranges& r, const std::vector<Polyline>& curves,
    const std::vector<Branch>& branches)
{
    size_t vertices = 0;
    for (const Polyline& line : curves)
        for (const PlanePoint& p : line) {
            ++vertices;
            ASSERT_LE(to_branches(r, p, branches), 1.0) << p.x << ", " << p.y;
        }
    EXPECT_GT(vertices, 0u);
    // Every branch is drawn: each of its points has a vertex within reach
    // (vertices stand on cell edges, a pixel apart).
    for (size_t b = 0; b < branches.size(); ++b)
        for (int k = 0; k <= 200; ++k) {
            const PlanePoint p = branches[b](k / 200.0);
            double best = 1e300;
            for (const Polyline& line : curves)
                for (const PlanePoint& q : line)
                    best = std::min(best, pixels(r, p, q));
            ASSERT_LE(best, 1.5) << "branch " << b << " at " << p.x << ", " << p.y;
        }
}

formula::Formula parse_rhs(const std::string& text)
{
    formula::Formula f;
    formula::Error e;
    EXPECT_TRUE(formula::parse(text, formula::rhs_form(), {}, f, e)) << e.text;
    return f;
}

TEST(Nullclines, OfTheSystemsAgainstTheirClosedForms)
{
    const numeric::Ranges r { -2.4, 2.4, -2, 2 };
    {
        SCOPED_TRACE("system 9: x' = 0 on y = +-1, y' = 0 on x = 0, y = 0, y = -1/2");
        const numeric::Nullclines n
            = numeric::nullclines(Model(9, nullptr, nullptr, r), columns, rows);
        expect_curves(r, n.x_zero, { horizontal(1, -2.4, 2.4), horizontal(-1, -2.4, 2.4) });
        expect_curves(r, n.y_zero,
            { vertical(0, -2, 2), horizontal(0, -2.4, 2.4), horizontal(-0.5, -2.4, 2.4) });
    }
    {
        SCOPED_TRACE("system 10: y = 0.1 x and y = -10 x");
        const numeric::Nullclines n
            = numeric::nullclines(Model(10, nullptr, nullptr, r), columns, rows);
        expect_curves(r, n.x_zero, { [](double s) {
            const double x = -2.4 + 4.8 * s;
            return PlanePoint { x, 0.1 * x };
        } });
        expect_curves(r, n.y_zero, { [](double s) {
            const double y = -2 + 4 * s;
            return PlanePoint { -0.1 * y, y };
        } });
    }
    {
        SCOPED_TRACE("system 12: y = x/2 and y = 2x");
        const numeric::Nullclines n
            = numeric::nullclines(Model(12, nullptr, nullptr, r), columns, rows);
        expect_curves(r, n.x_zero, { [](double s) {
            const double x = -2.4 + 4.8 * s;
            return PlanePoint { x, x / 2 };
        } });
        expect_curves(r, n.y_zero, { [](double s) {
            const double y = -2 + 4 * s;
            return PlanePoint { y / 2, y };
        } });
    }
    {
        SCOPED_TRACE("Duffing: y = 0, and x = 0, x = +-1");
        const formula::Formula duffing = parse_rhs("x' = y; y' = x - x^3");
        const numeric::Nullclines n
            = numeric::nullclines(Model(lab_system, &duffing, nullptr, r), columns, rows);
        expect_curves(r, n.x_zero, { horizontal(0, -2.4, 2.4) });
        expect_curves(r, n.y_zero, { vertical(0, -2, 2), vertical(1, -2, 2), vertical(-1, -2, 2) });
    }
}

TEST(Nullclines, ZeroIsoclineOfAnEquationInX)
{
    const numeric::Ranges r { -4, 4, -2, 2 };
    const numeric::Nullclines n = numeric::nullclines(Model(4, nullptr, nullptr, r), columns, rows);
    EXPECT_TRUE(n.x_zero.empty());
    expect_curves(r, n.y_zero, { horizontal(1, -4, 4), horizontal(-1, -4, 4) });
}

TEST(Nullclines, NoneWhereUndefinedNorAtAPole)
{
    const numeric::Ranges r { -2, 2, -2, 2 };
    // y' = sqrt(x) - y is zero on y = sqrt(x), undefined for x < 0.
    const formula::Formula root = parse_rhs("y' = sqrt(x) - y");
    const numeric::Nullclines a
        = numeric::nullclines(Model(lab_equation, &root, nullptr, r), columns, rows);
    expect_curves(r, a.y_zero, { [](double s) {
        // x = 2 s^2: evenly along y, where the curve is steep.
        return PlanePoint { 2 * s * s, std::sqrt(2.0) * s };
    } });
    for (const Polyline& line : a.y_zero)
        for (const PlanePoint& p : line)
            EXPECT_GE(p.x, 0);
    // y' = x/(1 - y^2) changes sign across its poles y = +-1 as well as on
    // its zero x = 0: only the zero is a curve.
    const formula::Formula poles = parse_rhs("y' = x/(1 - y^2)");
    const numeric::Nullclines b
        = numeric::nullclines(Model(lab_equation, &poles, nullptr, r), columns, rows);
    expect_curves(r, b.y_zero, { vertical(0, -2, 2) });
}

} // namespace
