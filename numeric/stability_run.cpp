/*
 * Records a run as a list of points, each with the lambdas there. For the explicit methods run
 * drives the loop and its callbacks fill the result through Collect; implicit Euler is stepped
 * here until a step fails, a point leaves the ranges or max_points is reached.
 */
#include "numeric/stability_run.h"

namespace numeric {

namespace {

StabilityPoint point_of(const Model& m, long step, double x, double y, double h)
{
    StabilityPoint p { step, x, y, h, false, {} };
    p.defined = lambdas_at(m, x, y, p.lambdas);
    return p;
}

struct Collect {
    const Model& model;
    StabilityRun& run;

    static bool on_point(void* self, const run_point& p)
    {
        auto& c = *static_cast<Collect*>(self);
        c.run.points.push_back(point_of(c.model, p.step, static_cast<double>(p.x),
            static_cast<double>(p.y), static_cast<double>(p.h)));
        return true;
    }
    static void on_end(void* self, run_end why) { static_cast<Collect*>(self)->run.end = why; }
};

// Strict on all four sides: a point on the border counts as outside, and so does a NaN coordinate.
bool inside(const Ranges& g, double x, double y)
{
    return g.min_x < x && x < g.max_x && g.min_y < y && y < g.max_y;
}

} // namespace

StabilityRun stability_run(const RunSetup& s)
{
    StabilityRun r;
    r.method = s.method;
    const Model& m = s.model;
    if (s.method != implicit_euler_method) {
        Collect c { m, r };
        run(s, { &Collect::on_point, &Collect::on_end, &c });
        return r;
    }
    double x = s.x0, y = s.y0;
    const double h = s.H0;
    r.points.push_back(point_of(m, 0, x, y, h));
    // The start is already stored as step 0, so max_points = 3 gives at most four points.
    for (long n = 1; n <= s.max_points; ++n) {
        if (!implicit_step(StabilityMethod::implicit_euler, m, x, y, h)) {
            r.end = run_end::undefined;
            return r;
        }
        // Stored before the range test, so the last point of a run may lie outside the window.
        r.points.push_back(point_of(m, n, x, y, h));
        if (!inside(m.ranges, x, y)) {
            r.end = run_end::left_window;
            return r;
        }
    }
    r.end = run_end::steps;
    return r;
}

} // namespace numeric
