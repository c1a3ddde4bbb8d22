// The step-control ledger against the records: its counts are `order`'s
// accepted and rejected columns for the same run and the rows of `table
// --trials`, trial for trial; each trial is accepted or rejected as its
// estimate lies against the band, and a rejected trial's point is the
// Euler step of twice the halved step from where it was tried.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "experiment/rhs.h"
#include "experiment/step_ledger.h"
#include "numeric/steppers.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "records/order.h"
#include "records/session.h"
#include "records/table.h"
#include "tests/records/csv_reader.h"

namespace {

class StepLedgerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CommandError error;
        ASSERT_TRUE(open_session(ODELAB_DATA_DIR, error)) << error.text;
    }
};

// Equations whose controlled runs reject trials: leaving the window at
// the top (3), ending where the right-hand side is undefined (7), through
// the x edge (2, 5, 13) and a system (9).
constexpr int kEquations[] = { 2, 3, 5, 7, 9, 13 };

TEST_F(StepLedgerTest, CountsAreOrdersColumnsAndTheTrialsRows)
{
    for (int eq : kEquations) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        take_equation(eq, false);
        const StepLedger l = step_ledger(narrow(origin.currentX), narrow(origin.currentY));
        ASSERT_GT(l.accepted, 0);
        EXPECT_GT(l.rejected, 0);
        EXPECT_EQ(static_cast<long>(l.trials.size()), l.accepted + l.rejected);
        EXPECT_NE(l.why, run_end::steps);

        // `order` with an X1 beyond where the run ends: its controlled row
        // at the tolerance E is the ledger's run.
        OrderRequest o;
        o.equation = eq;
        o.halvings = 1;
        const numeric::Ranges g = current_model().ranges;
        o.to = l.system ? 2 * l.last.t + 1 : g.max_x + (g.max_x - g.min_x);
        OrderTable t;
        CommandError error;
        ASSERT_TRUE(compute_orders(o, t, error)) << error.text;
        ASSERT_FALSE(t.controlled.empty());
        EXPECT_FALSE(t.controlled[0].arrived);
        EXPECT_EQ(t.controlled[0].steps, l.accepted);
        EXPECT_EQ(t.controlled[0].rejected, l.rejected);

        // `table --trials`: one row for the start, then one for each trial
        // in the order tried, with its point, step and estimate.
        TableRequest r;
        r.equation = eq;
        r.methods = { 3 };
        r.trials = true;
        r.steps = ledger_points;
        const csv::Table rows = csv::written(r);
        ASSERT_EQ(rows.rows.size(), l.trials.size() + 1);
        long accepted = 0, rejected = 0;
        for (size_t k = 0; k < l.trials.size(); ++k) {
            const LedgerTrial& trial = l.trials[k];
            const size_t row = k + 1;
            SCOPED_TRACE("trial " + std::to_string(k));
            (rows.whole(row, "accepted") == 1 ? accepted : rejected) += 1;
            EXPECT_EQ(rows.whole(row, "accepted") == 1, trial.accepted);
            EXPECT_EQ(rows.number(row, "x"), static_cast<float>(trial.x));
            EXPECT_EQ(rows.number(row, "y"), static_cast<float>(trial.y));
            EXPECT_EQ(rows.number(row, "h"), static_cast<float>(trial.h));
            EXPECT_EQ(rows.number(row, "estimate"), static_cast<float>(trial.estimate));
        }
        EXPECT_EQ(accepted, l.accepted);
        EXPECT_EQ(rejected, l.rejected);
        EXPECT_EQ(rows.rows.back().back(),
            std::string(l.why == run_end::left_window ? "left_window"
                    : l.why == run_end::undefined     ? "undefined"
                    : l.why == run_end::infinite      ? "infinite"
                                                      : "stopped"));
    }
}

TEST_F(StepLedgerTest, TrialsFollowTheBandAndRejectedOnesReachTheirEulerPoint)
{
    for (int eq : kEquations) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        take_equation(eq, false);
        const StepLedger l = step_ledger(narrow(origin.currentX), narrow(origin.currentY));
        const double e = l.tolerance;
        long double h_min = 1e30L, h_max = 0;
        for (size_t k = 0; k < l.trials.size(); ++k) {
            const LedgerTrial& t = l.trials[k];
            SCOPED_TRACE("trial " + std::to_string(k));
            // Above 5 E a step is refused (the halvings never reach their
            // limit here); at or below it, taken.
            EXPECT_EQ(!t.accepted, t.estimate > numeric::b * e) << t.estimate;
            if (k + 1 < l.trials.size()) {
                // The next trial starts where this one leaves the run,
                // with half the step after a refusal, twice after an
                // estimate below 0.2 E.
                const LedgerTrial& next = l.trials[k + 1];
                EXPECT_EQ(next.from_x, t.accepted ? t.x : t.from_x);
                EXPECT_EQ(next.from_y, t.accepted ? t.y : t.from_y);
                const long double factor = !t.accepted ? 0.5L
                    : t.estimate < numeric::al * e     ? 2.0L
                                                       : 1.0L;
                EXPECT_EQ(next.h, t.h * factor);
                // An Euler step: a refused trial and the next one from the
                // same point go along the same slope, twice as far.
                if (!t.accepted) {
                    const auto slope
                        = [](long double d, long double h) { return static_cast<double>(d / h); };
                    const double sx = slope(t.x - t.from_x, t.h);
                    const double sy = slope(t.y - t.from_y, t.h);
                    EXPECT_NEAR(
                        sx, slope(next.x - next.from_x, next.h), 1e-4 * (1 + std::fabs(sx)));
                    EXPECT_NEAR(
                        sy, slope(next.y - next.from_y, next.h), 1e-4 * (1 + std::fabs(sy)));
                }
            }
            if (t.accepted) {
                h_min = std::min(h_min, std::fabs(t.h));
                h_max = std::max(h_max, std::fabs(t.h));
            }
        }
        EXPECT_EQ(l.h_min, h_min);
        EXPECT_EQ(l.h_max, h_max);
    }
}

} // namespace
