// A lab's parameters that can be turned: read from { value, min, max, by }
// beside the fixed bare numbers, each problem with its place; a new value
// parses the formulas into what a lab file giving it makes; turning by the
// increment lands on the decimals a file would write; a caption names the
// value as it stands.
#include <gtest/gtest.h>
#include <string>

#include "numeric/lab_file.h"
#include "platform/texts.h"

namespace {

std::string lab_with(const std::string& parameters)
{
    return "[[equation]]\nname = \"vdp, mu = {mu}\"\n"
           "rhs = \"x' = mu; y' = mu*y\"\n"
           "exact = \"x = mu*t + x0; y = y0*exp(mu*t)\"\ncaption = [\"mu = {mu}\"]\n"
           "parameters = "
        + parameters + "\n";
}

Lab read(const std::string& text)
{
    Lab lab;
    std::string error;
    EXPECT_TRUE(read_lab(text, "lab.toml", lab, error)) << error;
    return lab;
}

// The values of both formulas of e at a few points, in the order given.
std::vector<long double> values(const LabEquation& e)
{
    std::vector<long double> out;
    for (const long double x : { -1.5L, 0.3L, 2.0L })
        for (const long double y : { -0.7L, 1.25L }) {
            const long double vars[3] = { x, y, 0.5L };
            for (const formula::Formula* f : { &e.rhs, &e.exact })
                for (const formula::Expr& expr : f->exprs) {
                    long double v = 0;
                    EXPECT_TRUE(formula::evaluate(expr, vars, v));
                    out.push_back(v);
                }
        }
    return out;
}

TEST(LabParameters, ATurnableParameterKeepsItsRangeAndAFixedOneNone)
{
    // The messages of the English edition.
    set_language(Language::en);
    const Lab lab = read(lab_with("{ mu = { value = 1, min = 0, max = 5, by = 0.1 }, k = 2 }"));
    ASSERT_EQ(lab.equations.size(), 1u);
    const LabEquation& e = lab.equations[0];
    ASSERT_EQ(e.parameters.size(), 2u);
    ASSERT_EQ(e.ranges.size(), 2u);
    // The table's keys come in their sorted order: k, then mu.
    const size_t k = e.parameters[0].first == "k" ? 0 : 1, mu = 1 - k;
    EXPECT_EQ(e.parameters[mu].first, "mu");
    EXPECT_EQ(e.parameters[mu].second, 1);
    EXPECT_TRUE(e.ranges[mu].turnable);
    EXPECT_EQ(e.ranges[mu].min, 0);
    EXPECT_EQ(e.ranges[mu].max, 5);
    EXPECT_EQ(e.ranges[mu].by, 0.1);
    EXPECT_FALSE(e.ranges[k].turnable);
    EXPECT_EQ(e.parameters[k].second, 2);
    // The range is checked, a fixed parameter refused.
    EXPECT_EQ(parameter_problem(e, mu, 5), "");
    EXPECT_EQ(parameter_problem(e, mu, 0), "");
    EXPECT_EQ(parameter_problem(e, mu, 5.01), "mu: 5.01 is outside [0, 5]");
    EXPECT_EQ(parameter_problem(e, mu, -1), "mu: -1 is outside [0, 5]");
    EXPECT_EQ(parameter_problem(e, k, 2).rfind("k is fixed in the lab", 0), 0u);
    set_language(Language::ru);
    EXPECT_EQ(parameter_problem(e, mu, 5.01), "mu: 5.01 вне [0, 5]");
    EXPECT_EQ(parameter_problem(e, k, 2).rfind("k в работе постоянен", 0), 0u);
}

TEST(LabParameters, EachProblemOfARangeIsOneLineWithItsPlace)
{
    // The messages of the English edition.
    set_language(Language::en);
    const struct {
        std::string parameters, message;
    } cases[] = {
        { "{ mu = { value = 1, min = 0, max = 5 } }",
            "lab.toml:6:21: parameters: mu: no by (a parameter to turn has value, min, max and "
            "by)" },
        { "{ mu = { min = 0, max = 5, by = 1 } }", "lab.toml:6:21: parameters: mu: no value" },
        { "{ mu = { value = 1, min = 0, max = 5, by = 1, step = 2 } }",
            "lab.toml:6:60: parameters: mu: unknown key \"step\" (known: value, min, max, by)" },
        { "{ mu = { value = 1, min = 5, max = 5, by = 1 } }",
            "lab.toml:6:21: parameters: mu: the range needs min < max" },
        { "{ mu = { value = 6, min = 0, max = 5, by = 1 } }",
            "lab.toml:6:21: parameters: mu: the value is outside [min, max]" },
        { "{ mu = { value = 1, min = 0, max = 5, by = 0 } }",
            "lab.toml:6:21: parameters: mu: the increment by must be above zero" },
        { "{ mu = { value = 1, min = 0, max = \"5\", by = 1 } }",
            "lab.toml:6:49: parameters: mu.max: expected a number" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        Lab lab;
        std::string error;
        EXPECT_FALSE(read_lab(lab_with(c.parameters), "lab.toml", lab, error));
        EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    }
}

TEST(LabParameters, ANewValueGivesTheFormulasOfALabFileWithIt)
{
    const std::string range = "min = -2, max = 5, by = 0.1 } }";
    for (const char* v : { "3", "0", "-1.7", "4.9" }) {
        SCOPED_TRACE(v);
        Lab turned = read(lab_with("{ mu = { value = 1, " + range));
        const Lab written = read(lab_with(std::string("{ mu = { value = ") + v + ", " + range));
        ASSERT_EQ(turned.equations.size() + written.equations.size(), 2u);
        std::string error;
        ASSERT_TRUE(set_lab_parameter(turned.equations[0], 0, std::stod(v), error)) << error;
        EXPECT_EQ(turned.equations[0].parameters, written.equations[0].parameters);
        EXPECT_EQ(values(turned.equations[0]), values(written.equations[0]));
        ASSERT_EQ(turned.equations[0].rhs.exprs.size(), 2u);
        EXPECT_EQ(turned.equations[0].rhs.exprs[1].code.size(),
            written.equations[0].rhs.exprs[1].code.size());
    }
    // Another value is another right-hand side.
    const Lab one = read(lab_with("{ mu = { value = 1, " + range));
    const Lab three = read(lab_with("{ mu = { value = 3, " + range));
    EXPECT_NE(values(one.equations[0]), values(three.equations[0]));
}

TEST(LabParameters, TurningByTheIncrementLandsOnTheDecimals)
{
    const struct {
        double from, by;
        int steps;
        double lo, hi, want;
    } cases[] = {
        { 1, 0.1, 20, 0, 5, 3 }, // 1 + 20 * 0.1 in doubles is not 3 on every path
        { 0, 0.1, 3, 0, 5, 0.3 }, // 0.1 + 0.1 + 0.1 is 0.30000000000000004
        { 1, 0.1, -7, 0, 5, 0.3 },
        { 4.95, 0.1, 1, 0, 5, 5 }, // held at the range's ends
        { 0.05, 0.1, -1, 0, 5, 0 },
        { -1, 0.25, -3, -2, 2, -1.75 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        double v = c.from;
        const int sign = c.steps < 0 ? -1 : 1;
        for (int i = 0; i < c.steps * sign; ++i)
            v = turned_parameter(v, c.by, sign, c.lo, c.hi);
        EXPECT_EQ(v, c.want);
    }
}

TEST(LabParameters, ATextNamesTheValuesAsTheyStand)
{
    const formula::Parameters p { { "mu", 2.5 }, { "k", -1 } };
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        { "mu = {mu}", "mu = 2.5" },
        { "{k}{mu}", "-12.5" },
        { "{nu} and {", "{nu} and {" },
        { "{} {mu", "{} {mu" },
        { "no braces", "no braces" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_parameter_values(c.text, p), c.want) << c.text;
}

} // namespace
