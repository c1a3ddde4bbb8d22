// The CSV table: its columns for each kind of equation, floats that read
// back bit for bit, the controlled method's step record, and errors against
// closed forms worked out here independently.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "experiment/methods.h"
#include "platform/graphics.h"
#include "plot/catalogue.h"
#include "records/picture.h"
#include "records/session.h"
#include "records/table.h"
#include "tests/records/csv_reader.h"

namespace {

// Checks the table by asking for it through csv::written, which writes it to a temporary stream
// and parses it back into named cells. The session is opened once for the whole suite, and the
// tests then share the program's global state, such as `origin`. Against the parsed rows they set
// the expected header, a second run collected straight from record_run, the step arithmetic of
// method 3, and exact solutions computed in double.
class TableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CommandError error;
        ASSERT_TRUE(open_session(ODELAB_DATA_DIR, error)) << error.text;
    }
    // Gives no start, step or tolerance; a test that needs one sets the field together with its
    // `_given` flag, as the tolerance test does.
    static TableRequest request(int eq, std::vector<int> methods, long steps = 100000)
    {
        TableRequest r;
        r.equation = eq;
        r.methods = std::move(methods);
        r.steps = steps;
        return r;
    }
};

TEST_F(TableTest, ColumnsFollowTheKindOfEquation)
{
    struct Case {
        int eq;
        std::vector<int> methods;
        std::vector<std::string> header;
    };
    const Case cases[] = {
        { 4, { 1 }, { "method", "step", "x", "y", "h", "exact_x", "exact_y", "error", "end" } },
        { 5, { 2 }, { "method", "step", "x", "y", "h", "exact_x", "exact_y", "error", "end" } },
        { 10, { 4 },
            { "method", "step", "x", "y", "h", "t", "exact_x", "exact_y", "error", "end" } },
        { 9, { 3 },
            { "method", "step", "x", "y", "h", "t", "exact_x", "exact_y", "error", "halvings",
                "doubled", "end" } },
        { 13, { 1, 3 },
            { "method", "step", "x", "y", "h", "exact_x", "exact_y", "error", "halvings", "doubled",
                "end" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq));
        const csv::Table t = csv::written(request(c.eq, c.methods, 20));
        ASSERT_EQ(t.column.size(), c.header.size());
        for (size_t i = 0; i < c.header.size(); ++i)
            EXPECT_EQ(t.column.at(c.header[i]), i) << c.header[i];
        for (const auto& row : t.rows)
            EXPECT_EQ(row.size(), c.header.size());
    }
}

// What record_run hands out, collected without the CSV.
struct Collected {
    std::vector<run_point> points;
    run_end end = run_end::none;
    // `self` is the Collected whose address is passed beside the callbacks, so that object must
    // outlive the run.
    static bool on_point(void* self, const run_point& p)
    {
        static_cast<Collected*>(self)->points.push_back(p);
        return true;
    }
    static void on_end(void* self, run_end why) { static_cast<Collected*>(self)->end = why; }
};

TEST_F(TableTest, RowsReadBackAsTheSameFloatsWithTheEndOnTheLastRow)
{
    struct Case {
        int eq;
        int mt;
        const char* end;
    };
    // Covers three ways for a run to end; the case ending in "steps" is the one that uses up the
    // limit of 6000.
    const Case cases[] = { { 4, 1, "left_window" }, { 3, 4, "undefined" }, { 12, 2, "left_window" },
        { 9, 3, "left_window" }, { 11, 4, "steps" }, { 7, 3, "left_window" } };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + ", method " + std::to_string(c.mt));
        // The table has to come first: record_run is given no equation, and its start is read from
        // `origin`, so the direct run relies on the state that writing the table leaves behind.
        // Both runs need the same step limit, or their row counts could differ.
        const csv::Table t = csv::written(request(c.eq, { c.mt }, 6000));
        Collected direct;
        record_run(c.mt, static_cast<float>(origin.currentX), static_cast<float>(origin.currentY),
            6000, { &Collected::on_point, &Collected::on_end, &direct });
        // Must stop the test on a mismatch, since the loop indexes `direct.points` by table row.
        ASSERT_EQ(t.rows.size(), direct.points.size());
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const run_point& p = direct.points[i];
            ASSERT_EQ(t.whole(i, "step"), p.step);
            // Bit for bit: -0 and 0 are told apart too.
            ASSERT_EQ(std::signbit(t.number(i, "x")), std::signbit(p.x));
            ASSERT_EQ(t.number(i, "x"), p.x) << "row " << i;
            ASSERT_EQ(t.number(i, "y"), p.y) << "row " << i;
            ASSERT_EQ(t.number(i, "h"), p.h) << "row " << i;
            EXPECT_EQ(t.cell(i, "method"), method_name(c.mt));
            // With three rows, rows 0 and 1 must have an empty cell and row 2 the reason.
            EXPECT_EQ(t.cell(i, "end"), i + 1 == t.rows.size() ? c.end : "");
        }
    }
}

// Each step of the controlled method is the previous one halved once for
// every rejected try and doubled when the step before was doubled.
TEST_F(TableTest, ControlledStepsChangeAsTheirHalvingsAndDoublingsSay)
{
    for (const double tol : { 1e-3, 1e-5 }) {
        for (int eq : { 4, 10, 13 }) {
            SCOPED_TRACE("equation " + std::to_string(eq) + ", tol " + std::to_string(tol));
            TableRequest r = request(eq, { 3 }, 5000);
            r.tol_given = true;
            r.tol = tol;
            const csv::Table t = csv::written(r);
            ASSERT_GT(t.rows.size(), 2u);
            long halved = 0;
            // Starts at 1 because each row is checked against the `h` of the row before it.
            for (size_t i = 1; i < t.rows.size(); ++i) {
                const long k = t.whole(i, "halvings");
                const bool d = t.whole(i, "doubled") == 1;
                halved += k;
                // ldexp scales by a power of two, which is exact here, so the steps can be
                // compared for equality. From h = 0.1, two halvings without a doubling give the
                // exponent -2 and 0.025; a doubling alone gives 0.2; one of each leaves 0.1.
                const double expected = std::ldexp(
                    static_cast<double>(t.number(i - 1, "h")), (d ? 1 : 0) - static_cast<int>(k));
                EXPECT_EQ(static_cast<double>(t.number(i, "h")), expected) << "row " << i;
            }
            // The small tolerance makes the method halve its step.
            if (tol < 1e-4) {
                EXPECT_GT(halved, 0);
            }
        }
    }
}

// The error column against the closed forms, written out here: equation 13,
// y = y0 exp(((1 - x^2)^2 - (1 - x0^2)^2) / 4), and the spiral of system 10,
// rotation by t shrunk by exp(-0.1 t).
TEST_F(TableTest, ErrorIsTheDistanceFromTheClosedForm)
{
    struct Case {
        int eq;
        int mt;
    };
    for (const Case c : { Case { 13, 1 }, Case { 13, 4 }, Case { 10, 2 }, Case { 10, 4 } }) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + ", method " + std::to_string(c.mt));
        const csv::Table t = csv::written(request(c.eq, { c.mt }, 400));
        ASSERT_GT(t.rows.size(), 10u);
        // The closed forms start from the table's own first row, so they share the run's starting
        // floats.
        const double x0 = t.number(0, "x"), y0 = t.number(0, "y");
        double largest = 0;
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const double x = t.number(i, "x"), y = t.number(i, "y");
            double ex, ey;
            if (c.eq == 13) {
                // Here x is the independent variable, so the exact point has the row's own x and
                // the error comes down to the difference in y.
                ex = x;
                const double a = 1 - x * x, a0 = 1 - x0 * x0;
                ey = y0 * std::exp((a * a - a0 * a0) / 4);
            } else {
                // For the system both coordinates depend on time, so the exact point is taken at
                // the row's `t`. At t = 0 the formulas give back x0 and y0.
                const double s = t.number(i, "t");
                const double k = std::exp(-0.1 * s);
                ex = k * (x0 * std::cos(s) + y0 * std::sin(s));
                ey = k * (y0 * std::cos(s) - x0 * std::sin(s));
            }
            // Makes the allowance absolute near zero and relative for large y: 2e-5 at ey = 0, but
            // 2e-4 at ey = 9.
            const double scale = 1 + std::fabs(ey);
            EXPECT_NEAR(t.number(i, "exact_x"), ex, 2e-5 * scale) << "row " << i;
            EXPECT_NEAR(t.number(i, "exact_y"), ey, 2e-5 * scale) << "row " << i;
            EXPECT_NEAR(t.number(i, "error"), std::hypot(x - ex, y - ey), 3e-5 * scale)
                << "row " << i;
            largest = std::max(largest, static_cast<double>(t.number(i, "error")));
        }
        // Row 0 is the start point, which the exact solution passes through, so its error must be
        // exactly zero.
        EXPECT_EQ(t.number(0, "error"), 0);
        // The methods do err: a column of zeros would pass the checks above.
        EXPECT_GT(largest, 1e-6);
    }
}

// Errors that the screen's trace used to give wrongly, against the solution
// computed independently (mpmath, tests/numeric/solution_data/values.py)
// at the row's own point: equation 1 past the row where the trace drops to
// y = -1 (it gave 0.656), and backwards where it jumps to 1; equation 2 next
// to x = 0 (5.3e-3 from the constant's cancellation); equation 8 where the
// trace sticks at 1.00001478 (the exact rows' own error against the
// solution); the systems 10 and 11 at t = 5 and t = 10 (5.0e-7 and 1.14e-6
// from the trace's drift).
TEST_F(TableTest, ErrorsOfTheMeasuredCases)
{
    struct Case {
        int eq;
        int mt;
        bool start_given;
        double x0, y0;
        double step; // 0: the catalogue's
        long row;
        double error; // mpmath's, 12 digits
    };
    const Case cases[] = {
        { 1, 4, false, 0, 0, 0, 8, 0.000214739904253 },
        { 1, 4, true, 2, -0.5, -0.1, 15, 2.09240606436e-6 },
        { 2, 4, true, -3, -6.5, 0.1, 31, 1.56448955313e-6 },
        { 8, 4, false, 0, 0, 0, 6, 9.99925343899e-8 },
        { 8, 0, false, 0, 0, 0, 998, 1.02254390363e-5 },
        { 10, 4, false, 0, 0, 0.02, 250, 6.76071066895e-8 },
        { 11, 4, false, 0, 0, 0.02, 500, 3.52625610165e-8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + ", method " + std::to_string(c.mt)
            + ", row " + std::to_string(c.row));
        TableRequest r = request(c.eq, { c.mt }, c.row);
        r.start_given = c.start_given;
        r.x0 = c.x0;
        r.y0 = c.y0;
        r.step_given = c.step != 0;
        r.step = c.step;
        const csv::Table t = csv::written(r);
        ASSERT_EQ(t.whole(static_cast<size_t>(c.row), "step"), c.row);
        EXPECT_NEAR(t.number(static_cast<size_t>(c.row), "error"), c.error, 1e-6 * c.error);
    }
}

// --precision float is the screen's arithmetic: every point of every method
// is the record run's float point, bit for bit, with double only changing
// how many digits are printed; --precision double runs the same formulas,
// which stay within the float run's error of the solution.
TEST_F(TableTest, FloatRowsAreTheScreensAndDoubleRowsTheSameFormulas)
{
    for (int eq : { 1, 4, 8, 10, 13 }) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        TableRequest r = request(eq, { 1, 2, 3, 4 }, 60);
        const csv::Table f = csv::written(r);
        r.double_precision = true;
        const csv::Table d = csv::written(r);
        ASSERT_GT(f.rows.size(), 20u);
        for (size_t i = 0; i < f.rows.size() && i < d.rows.size(); ++i) {
            if (f.cell(i, "method") != d.cell(i, "method")
                || f.cell(i, "step") != d.cell(i, "step"))
                break;
            const double fe = f.number(i, "error");
            const double de = std::strtod(d.cell(i, "error").c_str(), nullptr);
            EXPECT_LE(de, 2 * fe + 1e-6) << "row " << i;
        }
    }
}

// A spreadsheet's join: two methods and two steps in one table, each block
// with its step in h0, and with --to every run ends on x0 + N h = X1.
TEST_F(TableTest, MethodListsStepsAndTheEndPoint)
{
    TableRequest r = request(13, { 1, 4 });
    r.start_given = true;
    r.x0 = 0;
    r.y0 = 1;
    r.step_given = true;
    r.step = 0.1;
    r.more_steps = { 0.05 };
    r.to_given = true;
    r.to = 0.8;
    const csv::Table t = csv::written(r);
    ASSERT_EQ(t.column.at("h0"), 1u);
    struct Block {
        std::string method;
        float h0;
        long steps;
    };
    const Block blocks[] = { { "euler", 0.1f, 8 }, { "rk4", 0.1f, 8 }, { "euler", 0.05f, 16 },
        { "rk4", 0.05f, 16 } };
    size_t row = 0;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.method + " " + std::to_string(b.h0));
        for (long n = 0; n <= b.steps; ++n, ++row) {
            ASSERT_LT(row, t.rows.size());
            EXPECT_EQ(t.cell(row, "method"), b.method);
            EXPECT_EQ(t.number(row, "h0"), b.h0);
            EXPECT_EQ(t.whole(row, "step"), n);
            // The n-th point is x0 + n h, rounded once.
            EXPECT_EQ(t.number(row, "x"), static_cast<float>(n * static_cast<double>(b.h0)));
        }
        EXPECT_EQ(t.number(row - 1, "x"), 0.8f);
        // A run to X1 that reached it is stopped there, as --help says.
        EXPECT_EQ(t.cell(row - 1, "end"), "stopped");
    }
    EXPECT_EQ(row, t.rows.size());
}

// The exact trace, which has no count of steps, ends with --to on its first
// point at or past X1 and says it stopped there.
TEST_F(TableTest, ExactTraceStopsOnReachingX1)
{
    TableRequest r = request(4, { 0 });
    r.to_given = true;
    r.to = -1;
    const csv::Table t = csv::written(r);
    ASSERT_GE(t.rows.size(), 2u);
    const size_t last = t.rows.size() - 1;
    EXPECT_EQ(t.cell(last, "method"), "exact");
    EXPECT_EQ(t.cell(last, "end"), "stopped");
    EXPECT_GE(t.number(last, "x"), -1.0f);
    EXPECT_LT(t.number(last - 1, "x"), -1.0f);
}

} // namespace

// The step panel of a run too long to keep point by point is drawn from
// merged stretches: it looks as the panel of a short run of the same shape
// (the step halved once, half way), to within the pixels where the two
// round a position differently.
TEST(TablePictureTest, LongRunStepPanelLooksAsItsShortFormFromBoundedMemory)
{
    CommandError error;
    ASSERT_TRUE(open_session(ODELAB_DATA_DIR, error)) << error.text;
    take_equation(4);
    auto draw = [](long n) {
        table_picture_begin({ 3 });
        for (long i = 0; i <= n; ++i) {
            const bool second_half = i > n / 2;
            const run_point p { i, 0.5f, 0.5f, second_half ? 0.05f : 0.1f, 0,
                i == n / 2 + 1 ? 1 : 0, false };
            table_picture_point(3, p, nullptr);
        }
        table_picture_end(true);
        return screen().pixels();
    };
    const std::vector<uint8_t> short_run = draw(1000);
    const std::vector<uint8_t> long_run = draw(3'000'000);
    ASSERT_EQ(short_run.size(), long_run.size());
    long differ = 0;
    for (size_t i = 0; i < short_run.size(); ++i)
        differ += short_run[i] != long_run[i];
    EXPECT_LE(differ, 8) << differ << " pixels differ";
}

namespace {

// A typed equation's request: y' = `rhs` on the ranges, from (x0, y0).
TableRequest typed(const char* rhs, double x_lo, double x_hi, double y_lo, double y_hi, double x0,
    double y0, std::vector<int> methods)
{
    TableRequest r;
    r.rhs_given = true;
    r.rhs.rhs = rhs;
    r.rhs.x_given = r.rhs.y_given = true;
    r.rhs.x[0] = x_lo;
    r.rhs.x[1] = x_hi;
    r.rhs.y[0] = y_lo;
    r.rhs.y[1] = y_hi;
    r.start_given = true;
    r.x0 = x0;
    r.y0 = y0;
    r.methods = std::move(methods);
    return r;
}

// The rows of method `name`.
std::vector<size_t> rows_of(const csv::Table& t, const std::string& name)
{
    std::vector<size_t> rows;
    for (size_t i = 0; i < t.rows.size(); ++i)
        if (t.cell(i, "method") == name)
            rows.push_back(i);
    return rows;
}

} // namespace

// The textbook problem as written: y' = y, y(0) = 1 on [0, 1], the start on
// the edge of the ranges. Runge-Kutta with h = 0.1 to X1 = 1 ends at x = 1
// with the error e - 1.10517083^10 = 2.08e-6 (float rounding within 0.1e-6),
// stopped at X1; without --to every method's run ends on the edge x = 1
// itself (its last step cut to it), and the controlled method lands on X1.
TEST_F(TableTest, TextbookProblemRunsFromAndToTheEdges)
{
    TableRequest r = typed("y' = y", 0, 1, 0, 3, 0, 1, { 4, 3 });
    r.step_given = true;
    r.step = 0.1;
    r.to_given = true;
    r.to = 1;
    const csv::Table t = csv::written(r);
    const std::vector<size_t> rk4 = rows_of(t, "rk4");
    ASSERT_EQ(rk4.size(), 11u);
    EXPECT_EQ(t.number(rk4.back(), "x"), 1.0f);
    EXPECT_NEAR(t.number(rk4.back(), "error"), 2.08e-6, 0.1e-6);
    EXPECT_EQ(t.cell(rk4.back(), "end"), "stopped");
    const std::vector<size_t> controlled = rows_of(t, "controlled");
    ASSERT_FALSE(controlled.empty());
    EXPECT_EQ(t.number(controlled.back(), "x"), 1.0f);
    EXPECT_EQ(t.cell(controlled.back(), "end"), "stopped");

    r.to_given = false;
    r.methods = { 1, 2, 3, 4 };
    const csv::Table free = csv::written(r);
    for (const char* name : { "euler", "heun", "controlled", "rk4" }) {
        SCOPED_TRACE(name);
        const std::vector<size_t> rows = rows_of(free, name);
        ASSERT_GT(rows.size(), 5u);
        EXPECT_EQ(free.number(rows.front(), "x"), 0.0f);
        EXPECT_EQ(free.number(rows.back(), "x"), 1.0f);
        EXPECT_LT(free.number(rows[rows.size() - 2], "x"), 1.0f);
        EXPECT_EQ(free.cell(rows.back(), "end"), "left_window");
    }
}

// With --to: a run that reaches X1 after the solution has ended says so in
// its end (y' = y^2 from y(0) = 1 has its pole at x = 1); --steps K is
// honoured, a run of more steps stopping after K; h0 is the step asked and
// h the step taken; in double the time is printed with 17 digits.
TEST_F(TableTest, RunsToX1SayWhereTheyEnded)
{
    TableRequest pole = typed("y' = y^2", -1, 3, -1e30, 1e30, 0, 1, { 1 });
    pole.step_given = true;
    pole.step = 0.01;
    pole.to_given = true;
    pole.to = 1.05;
    const csv::Table p = csv::written(pole);
    ASSERT_FALSE(p.rows.empty());
    EXPECT_EQ(p.cell(p.rows.size() - 1, "end"), "no_solution_at_x1");
    EXPECT_NEAR(p.number(p.rows.size() - 1, "y"), 415.1, 0.1);
    EXPECT_EQ(p.cell(p.rows.size() - 1, "error"), "");

    TableRequest r = request(13, { 1 }, 3);
    r.steps_given = true;
    r.to_given = true;
    r.to = 0.5;
    r.start_given = true;
    r.x0 = 0;
    r.y0 = 1;
    r.step_given = true;
    r.step = 0.1;
    r.more_steps = { 0.1000001 };
    const csv::Table s = csv::written(r);
    ASSERT_EQ(s.rows.size(), 8u);
    EXPECT_EQ(s.cell(3, "end"), "steps");
    EXPECT_EQ(s.number(0, "h0"), 0.1f);
    EXPECT_EQ(s.number(4, "h0"), 0.1000001f);
    EXPECT_NE(s.cell(0, "h0"), s.cell(4, "h0"));
    // Both are adjusted to end on X1: 5 steps of 0.1 exactly in float.
    EXPECT_EQ(s.number(1, "h"), static_cast<float>(0.5 / 5));
    EXPECT_EQ(s.number(5, "h"), static_cast<float>(0.5 / 5));

    TableRequest d = request(10, { 4 }, 3);
    d.double_precision = true;
    const csv::Table w = csv::written(d);
    ASSERT_EQ(w.rows.size(), 4u);
    EXPECT_EQ(w.cell(3, "t"), "0.75");
    TableRequest d2 = request(12, { 4 }, 3);
    d2.double_precision = true;
    const csv::Table w2 = csv::written(d2);
    // 3 steps of the float 0.1 in double: 17 digits, more than a float's 9.
    EXPECT_GT(w2.cell(3, "t").size(), 12u) << w2.cell(3, "t");
}
