// --param NAME=VALUE on the program's line: the lab built with the values
// given, in every equation that turns the name, and each refusal in one
// line naming the option (a pair without "=", a decimal comma, an unknown
// name, a fixed parameter, a value outside its range, a start point where
// the new right-hand side is undefined, --param for the catalogue), and
// the fixed constants of a typed equation.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "experiment/lab_options.h"
#include "platform/texts.h"
#include "tests/support/test_support.h"

namespace {

const std::string lab_text = R"lab([[equation]]
name = "one"
rhs = "x' = y; y' = mu*(1 - x^2)*y - x + k"
caption = ["Van der Pol"]
parameters = { mu = { value = 1, min = 0, max = 5, by = 0.1 }, k = 0 }

[[equation]]
name = "two"
rhs = "y' = sqrt(y - mu)"
parameters = { mu = { value = 0, min = -1, max = 2, by = 0.5 } }
x = [0, 1]
y = [0, 1]
start = [0.5, 0.5]
)lab";

// The lab of `words` after "odelab", in the English edition's words.
bool build_words(std::vector<std::string> words, Lab& lab, std::string& error)
{
    LabInput in;
    words.insert(words.begin(), "odelab");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    set_language(Language::en);
    const CommandLine line { "odelab", with_lab_options(Command {}, in), {} };
    ParsedCommand parsed;
    return parse_command_line(line, static_cast<int>(argv.size()), argv.data(), parsed, error)
        && build_program_lab(in, lab, error);
}

// The program's lab from `args` after --lab FILE.
bool build(
    const std::string& path, const std::vector<std::string>& args, Lab& lab, std::string& error)
{
    std::vector<std::string> words { "--lab", path };
    words.insert(words.end(), args.begin(), args.end());
    return build_words(words, lab, error);
}

long double y_slope(const LabEquation& e, long double x, long double y)
{
    const long double vars[2] = { x, y };
    long double v = 0;
    EXPECT_TRUE(formula::evaluate(e.rhs.exprs.back(), vars, v));
    return v;
}

TEST(LabParams, EachValueGoesToEveryEquationThatTurnsIt)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("lab.toml");
    testing_support::write_file(path, lab_text);
    Lab lab;
    std::string error;
    ASSERT_TRUE(build(path, { "--param", "mu=0.4", "--param=mu=0.3" }, lab, error)) << error;
    ASSERT_EQ(lab.equations.size(), 2u);
    // The last given wins; both equations take it.
    EXPECT_EQ(lab.equations[0].parameters[1].second, 0.3); // after k
    EXPECT_EQ(lab.equations[1].parameters[0].second, 0.3);
    // y' = 0.3 (1 - 4) 1 - 2 at (2, 1); sqrt(0.7 - 0.3) at y = 0.7.
    EXPECT_EQ(y_slope(lab.equations[0], 2, 1),
        static_cast<long double>(0.3) * (1 - 2.0L * 2) * 1 - 2 + 0);
    EXPECT_NEAR(static_cast<double>(y_slope(lab.equations[1], 0, 0.7L)), std::sqrt(0.4), 1e-15);
}

TEST(LabParams, EachRefusalIsOneLineNamingTheOption)
{
    // The messages of the English edition.
    set_language(Language::en);
    testing_support::TempDir dir;
    const std::string path = dir.file("lab.toml");
    testing_support::write_file(path, lab_text);
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        { { "--param", "mu" }, "--param: \"mu\" is not NAME=VALUE (as mu=3)" },
        { { "--param", "=3" }, "--param: \"=3\" is not NAME=VALUE (as mu=3)" },
        { { "--param", "mu=0,5" },
            "--param mu: \"0,5\" is not a number (write a decimal point, not a comma: 0.1)" },
        { { "--param", "mu=" }, "--param mu: \"\" is not a number" },
        { { "--param", "nu=1" },
            "--param: the lab has no parameter \"nu\" (its parameters: k, mu)" },
        { { "--param", "k=1" },
            "--param k is fixed in the lab (give it { value, min, max, by } to turn it)" },
        { { "--param", "mu=5.5" }, "--param mu: 5.5 is outside [0, 5]" },
        // Within the first equation's range, outside the second's.
        { { "--param", "mu=3" }, "--param mu: 3 is outside [-1, 2]" },
        // sqrt(0.5 - 1) at the second equation's start point.
        { { "--param", "mu=1" },
            "--param mu=1: the right-hand side is undefined at the start (0.5, 0.5)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        Lab lab;
        std::string error;
        EXPECT_FALSE(build(path, c.args, lab, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(LabParams, TheCatalogueHasNoParameters)
{
    Lab lab;
    std::string error;
    EXPECT_FALSE(build_words({ "--param", "mu=1" }, lab, error));
    EXPECT_EQ(error.rfind("--param belongs to --lab or --rhs", 0), 0u) << error;
}

TEST(LabParams, ATypedEquationTakesItsConstantsFixed)
{
    Lab lab;
    std::string error;
    // A name given again takes the later value.
    ASSERT_TRUE(build_words(
        { "--rhs", "y' = a*y + b", "--param", "a=2", "--param", "b=1", "--param", "a=3" }, lab,
        error))
        << error;
    ASSERT_EQ(lab.equations.size(), 1u);
    const LabEquation& e = lab.equations[0];
    ASSERT_EQ(e.parameters.size(), 2u);
    EXPECT_EQ(e.parameters[0], (std::pair<std::string, double> { "a", 3 }));
    EXPECT_EQ(e.parameters[1], (std::pair<std::string, double> { "b", 1 }));
    ASSERT_EQ(e.ranges.size(), 2u);
    EXPECT_FALSE(e.ranges[0].turnable);
    EXPECT_FALSE(e.ranges[1].turnable);
    EXPECT_DOUBLE_EQ(static_cast<double>(y_slope(e, 0, 0.5)), 2.5);

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        { { "--param", "x=1" }, "--param: \"x\" is a name of the language" },
        { { "--param", "2a=1" }, "--param: \"2a\" is not a name (letters, digits and _)" },
        { { "--param", "a=0,5" },
            "--param a: \"0,5\" is not a number (write a decimal point, not a comma: 0.1)" },
        { { "--param", "a" }, "--param: \"a\" is not NAME=VALUE (as mu=3)" },
        // A name of the formula that no --param gives stays unknown.
        { { "--param", "b=1" },
            "--rhs: column 6: unknown name \"a\" (known: x, y, b, pi and the functions sqrt, exp, "
            "log, sin, cos, tan, atan, asin, acos, abs)" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> words { "--rhs", "y' = a*y + b" };
        words.insert(words.end(), c.args.begin(), c.args.end());
        EXPECT_FALSE(build_words(words, lab, error)) << c.args[1];
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
