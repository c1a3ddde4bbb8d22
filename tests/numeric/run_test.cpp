// The run loop on its own: a model with its ranges and a sink, no screen.
// The end tests in model units, the rejected trials of the controlled
// method handed to the sink, and a sink that stops the run.
#include <gtest/gtest.h>
#include <vector>

#include "numeric/formula.h"
#include "numeric/model.h"
#include "numeric/run.h"
#include "plot/catalogue.h"

namespace {

struct Collect {
    std::vector<run_point> points;
    std::vector<run_point> rejected;
    run_end end = run_end::none;
    long stop_after = -1; // before_step says stop once this many points came
    long asked = 0;

    point_sink sink()
    {
        return { [](void* c, const run_point& p) {
                    static_cast<Collect*>(c)->points.push_back(p);
                    return true;
                },
            [](void* c, run_end why) { static_cast<Collect*>(c)->end = why; }, this,
            [](void* c, long double, long double) {
                auto* self = static_cast<Collect*>(c);
                ++self->asked;
                return self->stop_after < 0
                    || static_cast<long>(self->points.size()) <= self->stop_after;
            },
            [](void* c, const run_point& p) { static_cast<Collect*>(c)->rejected.push_back(p); } };
    }
};

numeric::RunSetup setup(int method, const numeric::Model& m, float x0, float y0, float h)
{
    numeric::RunSetup s;
    s.method = method;
    s.model = m;
    s.x0 = x0;
    s.y0 = y0;
    s.H0 = h;
    s.E0 = 1e-3f;
    s.max_points = 100000;
    s.yy_step = 0.01f;
    return s;
}

TEST(Run, EndsWhereItLeavesTheModelsRanges)
{
    // y' = (y^2 - 1)/2 from (0, 0.5): y falls towards -1, x grows past 1.
    Collect c;
    const numeric::Model m(4, nullptr, nullptr, { -1, 1, -2, 2 });
    EXPECT_EQ(numeric::run(setup(4, m, 0, 0.5f, 0.1f), c.sink()), run_end::left_window);
    EXPECT_EQ(c.end, run_end::left_window);
    ASSERT_GE(c.points.size(), 2u);
    EXPECT_EQ(c.points.front().step, 0);
    EXPECT_GE(c.points.back().x, 1);
    EXPECT_LT(c.points[c.points.size() - 2].x, 1);
    EXPECT_EQ(c.asked, static_cast<long>(c.points.size()) - 1);
}

TEST(Run, UndefinedWhereATypedFormulaIs)
{
    // y' = -1/sqrt(y) from (0, 1): Euler's steps take y below 0, where the
    // next slope cannot be taken.
    formula::Formula f;
    formula::Error e;
    ASSERT_TRUE(formula::parse("y' = -1/sqrt(y)", formula::rhs_form(), {}, f, e));
    Collect c;
    const numeric::Model m(lab_equation, &f, nullptr, { -5, 5, -5, 5 });
    numeric::RunSetup s = setup(1, m, 0, 1, 0.25f);
    EXPECT_EQ(numeric::run(s, c.sink()), run_end::undefined);
    ASSERT_FALSE(c.points.empty());
    EXPECT_LT(c.points.back().y, 0);
    EXPECT_EQ(c.points.size(), 5u);
}

TEST(Run, RejectedTrialsReachTheSinkAtTheirStartPoint)
{
    // The controlled method from a step far too large for its tolerance:
    // it halves several times before its first accepted step.
    Collect c;
    const numeric::Model m(13, nullptr, nullptr, { -3, 3, -3, 3 });
    numeric::RunSetup s = setup(3, m, -1.5f, 1, 1.0f);
    int kkk = 0;
    numeric::run(s, c.sink(), &kkk);
    ASSERT_GE(c.points.size(), 2u);
    ASSERT_GT(c.points[1].halvings, 0);
    long rejected = 0;
    for (const run_point& p : c.points)
        rejected += p.halvings;
    EXPECT_EQ(static_cast<long>(c.rejected.size()), rejected);
    // A rejected trial leaves the point where the step started.
    EXPECT_EQ(c.rejected.front().x, c.points[0].x);
    EXPECT_EQ(c.rejected.front().y, c.points[0].y);
    EXPECT_EQ(c.rejected.front().h, 0.5L);
    EXPECT_NE(kkk, 0);
    // Each trial carries the estimate that decided it: above the band's top
    // 5E for a rejected one, within it for an accepted one.
    for (const run_point& q : c.rejected)
        EXPECT_GT(q.estimate, 5 * 1e-3f);
    for (size_t i = 1; i < c.points.size(); ++i)
        EXPECT_LE(c.points[i].estimate, 5 * 1e-3f) << i;
}

TEST(Run, ASinkThatSaysStopEndsTheRun)
{
    Collect c;
    c.stop_after = 5;
    const numeric::Model m(12, nullptr, nullptr, { -3, 3, -3, 3 });
    EXPECT_EQ(numeric::run(setup(2, m, 0.5f, 0.5f, 0.01f), c.sink()), run_end::stopped);
    EXPECT_EQ(c.points.size(), 6u);
    EXPECT_EQ(c.end, run_end::stopped);
}

} // namespace
