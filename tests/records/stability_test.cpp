// `odelab stability` through the program: the eigenvalues of systems 10 and
// 12 and the lambda of equation 4 against their closed forms, the stiff
// lab's rows inside and outside Euler's region, the run to X1, the picture
// against the view's own, and the refusals.
#include <cmath>
#include <complex>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "tests/records/csv_reader.h"
#include "tests/support/references.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::shell_quote;

const std::string odelab = shell_quote(ODELAB_BINARY);
const std::string data = " --data " + shell_quote(ODELAB_DATA_DIR);
const std::string stiff
    = " --lab " + shell_quote(std::string(ODELAB_SOURCE_DIR) + "/data/labs/stiff.toml");

csv::Table stability(const std::string& args)
{
    const auto r = testing_support::run_command_apart(odelab + " stability " + args + data);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return csv::parse(r.out);
}

double number(const csv::Table& t, size_t row, const std::string& name)
{
    return std::strtod(t.cell(row, name).c_str(), nullptr);
}

TEST(StabilityRecord, EigenvaluesOfTheLinearSystemsAreTheirClosedForms)
{
    struct Case {
        int equation;
        std::complex<double> lambda; // and its conjugate
    };
    const Case cases[] = { { 10, { -0.1, 1 } }, { 12, { 0, std::sqrt(3.0) } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation);
        const csv::Table t = stability("--equation " + std::to_string(c.equation) + " --steps 20");
        ASSERT_EQ(t.rows.size(), 4u * 21);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            EXPECT_NEAR(number(t, i, "lambda1_re"), c.lambda.real(), 1e-12);
            EXPECT_NEAR(number(t, i, "lambda1_im"), c.lambda.imag(), 1e-12);
            EXPECT_NEAR(number(t, i, "lambda2_re"), c.lambda.real(), 1e-12);
            EXPECT_NEAR(number(t, i, "lambda2_im"), -c.lambda.imag(), 1e-12);
            const double h = number(t, i, "h");
            EXPECT_NEAR(number(t, i, "hl1_im"), h * c.lambda.imag(), 1e-12);
            // Euler's factor |1 + h lambda| for both eigenvalues.
            EXPECT_NEAR(number(t, i, "R_euler"), std::abs(1.0 + h * c.lambda), 1e-12);
        }
    }
}

TEST(StabilityRecord, EquationFoursLambdaIsY)
{
    const csv::Table t = stability("--equation 4 --steps 30 --step 0.1");
    ASSERT_EQ(t.rows.size(), 4u * 31);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        EXPECT_NEAR(number(t, i, "lambda"), number(t, i, "y"), 1e-12) << i;
        EXPECT_NEAR(number(t, i, "hl"), number(t, i, "h") * number(t, i, "y"), 1e-12) << i;
    }
}

// Above 2/k = 0.04 every point of the stiff equation is outside Euler's
// region, below it inside; implicit Euler is inside at both.
TEST(StabilityRecord, TheStiffLabAroundEulersLimit)
{
    for (const char* step : { "0.05", "0.03" }) {
        SCOPED_TRACE(step);
        const bool outside = std::string(step) == "0.05";
        const csv::Table t
            = stability("--equation 1 --steps 10 --step " + std::string(step) + stiff);
        int euler = 0, implicit = 0;
        for (size_t i = 0; i < t.rows.size(); ++i) {
            EXPECT_NEAR(number(t, i, "lambda"), -50, 1e-12);
            EXPECT_EQ(number(t, i, "R_euler") > 1, outside);
            EXPECT_LT(number(t, i, "R_implicit_euler"), 1);
            euler += t.cell(i, "method") == "euler";
            implicit += t.cell(i, "method") == "implicit_euler";
        }
        EXPECT_GT(euler, 1);
        EXPECT_EQ(implicit, 11);
    }
}

TEST(StabilityRecord, ToX1EndsEachRunThere)
{
    const csv::Table t = stability("--equation 13 --to 0.5");
    std::string method;
    for (size_t i = 0; i < t.rows.size(); ++i)
        if (i + 1 == t.rows.size() || t.cell(i + 1, "method") != t.cell(i, "method")) {
            EXPECT_NEAR(number(t, i, "x"), 0.5, 1e-6) << t.cell(i, "method");
            EXPECT_EQ(t.cell(i, "end"), "steps");
        }
}

// The picture is the view's: its windows as the scripted display shows them
// for the same equation and step, through the screen's palette (the picture
// asked at the screen's own size).
TEST(StabilityRecord, ThePictureIsTheViewsPicture)
{
    testing_support::TempDir dir;
    const auto r = testing_support::run_command_apart(odelab
        + " stability --equation 10 --png-size 640x350 --png " + shell_quote(dir.file("s.png"))
        + " --csv " + shell_quote(dir.file("s.csv")) + data);
    ASSERT_EQ(r.status, 0) << r.err;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(testing_support::read_rgb_png(dir.file("s.png"), width, height, rgb));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 350);
    const auto view = testing_support::run_odelab(
        "x Down Down Enter Down Down Down Down Down Down Down Down Down Enter F3", ODELAB_DATA_DIR);
    ASSERT_TRUE(view.has_image);
    // The title, the plane, the phase window and the read-out (the screen
    // lies a row below the layout).
    long differ = 0;
    for (const testing_support::Rect w :
        { testing_support::Rect { 10, 9, 630, 29 }, testing_support::Rect { 10, 33, 264, 313 },
            testing_support::Rect { 268, 33, 630, 201 },
            testing_support::Rect { 268, 205, 630, 323 } })
        for (int y = w.y0; y <= w.y1; ++y)
            for (int x = w.x0; x <= w.x1; ++x) {
                const PngRgb c = view.image.palette[view.image.at(x, y)];
                const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
                differ += rgb[i] != c.r || rgb[i + 1] != c.g || rgb[i + 2] != c.b;
            }
    EXPECT_EQ(differ, 0);
}

TEST(StabilityRecord, Refusals)
{
    for (const char* args : { "--equation 4 --step 0.1 --step 0.2", "--equation 14",
             "--equation 4 --to -5", "--equation 4 --csv" }) {
        SCOPED_TRACE(args);
        const auto r
            = testing_support::run_command_apart(odelab + " stability " + std::string(args) + data);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("odelab stability: "), std::string::npos) << r.err;
    }
}

} // namespace
