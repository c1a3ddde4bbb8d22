// Lab files: a good one read whole (texts in code page 866, defaults, the
// formulas), the shipped example labs, and each kind of problem with its
// one-line message naming the file, line and column.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "numeric/lab_file.h"
#include "platform/cp866.h"
#include "tests/support/test_support.h"

namespace {

const std::string good = R"lab(title = "Лабораторная работа 3"
[[equation]]
name = "Логистический рост"
rhs = "y' = a*y*(1 - y)"
parameters = { a = 1.5 }
x = [-2.0, 2.0]
y = [-1, 2.0]
start = [-1.5, 0.2]
step = { value = 0.1, min = 0.01, max = 0.5, by = 0.01 }
tolerance = { value = 0.01, min = 0.001, max = 0.1 }
exact = "y = 1/(1 + (1/y0 - 1)*exp(-a*(x - x0)))"
caption = ["y' = ay(1 - y)", "a = 1.5"]

[[equation]]
name = "Маятник"
rhs = "x' = y; y' = -sin(x)"
)lab";

TEST(LabFile, ReadsAGoodLabWhole)
{
    Lab lab;
    std::string error;
    ASSERT_TRUE(read_lab(good, "lab.toml", lab, error)) << error;
    EXPECT_EQ(lab.title, std::string("Лабораторная работа 3"_cp866));
    ASSERT_EQ(lab.equations.size(), 2u);
    const LabEquation& a = lab.equations[0];
    EXPECT_EQ(a.name, std::string("Логистический рост"_cp866));
    EXPECT_FALSE(a.rhs.pair);
    EXPECT_TRUE(a.has_exact);
    EXPECT_EQ(a.min_y, -1);
    EXPECT_EQ(a.start_x, -1.5);
    EXPECT_EQ(a.step, 0.1f);
    EXPECT_EQ(a.step_max, 0.5f);
    EXPECT_EQ(a.tol_min, 0.001f);
    ASSERT_EQ(a.caption.size(), 2u);
    EXPECT_EQ(a.caption[1], "a = 1.5");
    // The parameter is in the formula: y' at y = 0.5 is 1.5 * 0.25.
    const long double vars[2] = { 0, 0.5L };
    long double v = 0;
    ASSERT_TRUE(formula::evaluate(a.rhs.exprs[0], vars, v));
    EXPECT_EQ(v, static_cast<long double>(1.5) * 0.5L * 0.5L);
    // The second takes the defaults: the ranges [-2, 2], the start at
    // their centre, its formula for its caption.
    const LabEquation& b = lab.equations[1];
    EXPECT_TRUE(b.rhs.pair);
    EXPECT_FALSE(b.has_exact);
    EXPECT_EQ(b.max_x, 2);
    EXPECT_EQ(b.start_x, 0);
    EXPECT_EQ(b.step, 0.1f);
    EXPECT_EQ(b.tol, 0.05f);
    ASSERT_EQ(b.caption.size(), 1u);
    EXPECT_EQ(b.caption[0], "x' = y; y' = -sin(x)");
}

TEST(LabFile, ShippedLabsRead)
{
    for (const char* name : { "logistic", "pendulum", "stiff", "limit_cycle" }) {
        SCOPED_TRACE(name);
        Lab lab;
        std::string error;
        EXPECT_TRUE(read_lab_file(
            std::string(ODELAB_SOURCE_DIR) + "/data/labs/" + name + ".toml", lab, error))
            << error;
        EXPECT_FALSE(lab.equations.empty());
    }
}

// What a lab may hold at the limits of its rules reads: the most equations,
// starts on the edges of the ranges (the textbook's y(0) = 1 on [0, 1]), the
// narrowest ranges float holds, exact formulas that solve their equations,
// and the UTF-8 toml++ takes (a byte-order mark, any plane in a comment).
TEST(LabFile, WhatFitsTheRulesReads)
{
    const std::string eq = "[[equation]]\nname = \"e\"\nrhs = \"y' = y\"\n";
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += eq;
    const struct {
        std::string text;
        size_t equations;
    } cases[] = {
        { twelve, 12 },
        { eq + "start = [2, 2]\n", 1 },
        { eq + "start = [-2.0, -2.0]\n", 1 },
        { eq + "x = [0.0, 1.0]\ny = [0, 3]\nstart = [0.0, 1.0]\nexact = \"y = y0*exp(x - x0)\"\n",
            1 },
        { eq + "x = [1, 1.0001]\nstart = [1, 0]\nstep = { value = 0.001, min = 0.001 }\n", 1 },
        { "[[equation]]\nname = \"e\"\nrhs = \"x' = y; y' = -x\"\nstart = [1, 0.5]\n"
          "exact = \"x = x0*cos(t) + y0*sin(t); y = y0*cos(t) - x0*sin(t)\"\n",
            1 },
        { "[[equation]]\nname = \"e\"\nrhs = \"y' = -k*(y - cos(x))\"\nparameters = { k = 1e4 }\n"
          "start = [0.1, 1.5]\nexact = \"y = (k^2*cos(x) + k*sin(x))/(k^2 + 1) + (y0 - "
          "(k^2*cos(x0) + k*sin(x0))/(k^2 + 1))*exp(-k*(x - x0))\"\n",
            1 },
        // Each limit of the rules reached: a name of 60 characters, five caption
        // lines of 21, a step and a tolerance at the top of their bounds.
        { "[[equation]]\nname = \"" + std::string(60, 'n') + "\"\nrhs = \"y' = 1\"\ncaption = [\""
                + std::string(21, 'a') + "\", \"b\", \"c\", \"d\", \"e\"]\nstep = { value = 1 }\n"
                + "tolerance = { value = 0.5 }\n",
            1 },
        { eq + "step = { value = 0.01 }\ntolerance = { value = 0.001 }\n", 1 },
        { "\xEF\xBB\xBF" + eq, 1 },
        { "# 😀 漢字 \xD0\x96\n" + eq, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Lab lab;
        std::string error;
        EXPECT_TRUE(read_lab(c.text, "lab.toml", lab, error)) << error;
        EXPECT_EQ(lab.equations.size(), c.equations);
    }
}

struct BadCase {
    std::string text;
    std::string message;
};

TEST(LabFile, EachProblemIsOneLineWithItsPlace)
{
    const std::string eq = "[[equation]]\nname = \"e\"\n";
    std::string thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen += eq + "rhs = \"y' = 1\"\n";
    const BadCase cases[] = {
        { "title = ", "lab.toml:1:9: " },
        { "title = \"t\"\n", "lab.toml:1:1: the lab has no [[equation]]" },
        // Letters beyond ASCII outside a string, which once reached an
        // unreachable branch of the TOML parser; text that is not UTF-8.
        { "title =-\"Логистический\"\n", "lab.toml:1:8: " },
        { "title = \"t\" Ж\n", "lab.toml:1:13: " },
        { "title = \"\xC3\"\n", "lab.toml:1:10: the file is not UTF-8 text" },
        { "title = \"😀\"\n", "lab.toml:1:9: title: the character U+1F600 cannot be shown" },
        { "colour = 1\n" + eq, "lab.toml:1:1: unknown key \"colour\" (known: title, equation)" },
        { "equation = 1\n", "lab.toml:1:12: equation: expected [[equation]] tables" },
        { thirteen, "lab.toml:37:1: a lab has at most 12 equations" },
        { "[[equation]]\nrhs = \"y' = 1\"\n", "lab.toml:1:1: the equation has no name" },
        { eq, "lab.toml:1:1: the equation has no rhs" },
        { eq + "rhs = 5\n", "lab.toml:3:7: rhs: expected a string" },
        { eq + "rhs = \"y' = z + 1\"\n",
            "lab.toml:3:13: rhs: unknown name \"z\" (known: x, y, pi)" },
        { eq + "rhs = \"y' = (x\"\n",
            "lab.toml:3:15: rhs: expected \")\" to close the \"(\" at column 6" },
        { eq + "rhs = \"y' = a\"\nparameters = { a = \"one\" }\n",
            "lab.toml:4:20: parameters: a: expected a number" },
        { eq + "rhs = \"y' = 1\"\nparameters = { sin = 1 }\n",
            "lab.toml:4:16: parameters: \"sin\" is a name of the language" },
        { eq + "rhs = \"y' = 1\"\nx = [1]\n", "lab.toml:4:5: x: expected two numbers [A, B]" },
        { eq + "rhs = \"y' = 1\"\ny = [1, \"2\"]\n", "lab.toml:4:9: y: expected a number" },
        { eq + "rhs = \"y' = 1\"\nx = [2, -2]\n",
            "lab.toml:4:5: x: the range [2, -2] needs min < max" },
        { eq + "rhs = \"y' = 1\"\nstart = [3, 0]\n",
            "lab.toml:4:9: start: (3, 0) is not inside the ranges" },
        { eq + "rhs = \"y' = 1\"\nstart = [1e300, 0]\n",
            "lab.toml:4:9: start: (1e+300, 0) is not inside the ranges" },
        { eq + "rhs = \"y' = 1/y\"\n",
            "lab.toml:3:7: start: the right-hand side is undefined at (0, 0)" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 2 }\n",
            "lab.toml:4:8: step: 2 is outside [0.01, 1]" },
        { eq + "rhs = \"y' = 1\"\nstep = { min = 0.5, max = 0.1, value = 0.2 }\n",
            "lab.toml:4:8: step: the bounds [0.5, 0.1] need 0 < min <= max" },
        { eq + "rhs = \"y' = 1\"\nstep = { by = 0 }\n",
            "lab.toml:4:8: step: the increment 0 must be above zero" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1, by = 0.1 }\n",
            "lab.toml:4:26: tolerance: unknown key \"by\" (known: value, min, max)" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1 }\n",
            "lab.toml:4:13: tolerance: 1 is outside [0.001, 0.5]" },
        { eq + "rhs = \"y' = 1\"\nexact = \"x = t; y = t\"\n",
            "lab.toml:4:9: exact: the solution is \"y = ...\" in x, x0, y0" },
        { eq + "rhs = \"y' = 1\"\nexact = \"y = x + t\"\n",
            "lab.toml:4:18: exact: unknown name \"t\" (known: x, x0, y0, pi)" },
        { eq + "rhs = \"y' = 1\"\ncaption = []\n",
            "lab.toml:4:11: caption: expected an array of lines" },
        { eq + "rhs = \"y' = 1\"\ncaption = [\"1\", \"2\", \"3\", \"4\", \"5\", \"6\"]\n",
            "lab.toml:4:11: caption: more than 5 lines" },
        { eq + "rhs = \"y' = 1\"\ncaption = [\"a line far too long for it\"]\n",
            "lab.toml:4:12: caption: longer than 21 characters" },
        { eq + "rhs = \"y' = 1 + 2*x + 3*x*x + 4*x*x*x\"\n",
            "lab.toml:3:7: rhs: too long to be its own caption (21 characters): give a caption" },
        { "[[equation]]\nname = \"" + std::string(61, 'n') + "\"\nrhs = \"y' = 1\"\n",
            "lab.toml:2:8: name: longer than 60 characters" },
        { "[[equation]]\nname = \"Ω\"\nrhs = \"y' = 1\"\n",
            "lab.toml:2:8: name: the character U+03A9 cannot be shown" },
        // Ranges, steps and tolerances as the screen holds them, in float,
        // each blamed on its own line.
        { eq + "rhs = \"y' = 1\"\nx = [1e-50, 2e-50]\nstart = [1e-50, 0]\n",
            "lab.toml:4:5: x: the range [1e-50, 2e-50] is too narrow for float" },
        { eq + "rhs = \"y' = 1\"\nx = [1.0, 1.0000000001]\nstart = [1.0, 0]\n",
            "lab.toml:4:5: x: the range [1, 1.0000000001] is too narrow for float" },
        { eq + "rhs = \"y' = 1\"\ny = [-1e39, 1e39]\n",
            "lab.toml:4:5: y: the range [-1e+39, 1e+39] is beyond the range of float" },
        { eq + "rhs = \"y' = 1\"\nx = [-3e38, 3e38]\n",
            "lab.toml:4:5: x: the range [-3e+38, 3e+38] is wider than float holds" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 1e300 }\n",
            "lab.toml:4:18: step.value: 1e+300 is beyond the range of float" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 0.5, max = 1e300 }\n",
            "lab.toml:4:29: step.max: 1e+300 is beyond the range of float" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1e300 }\n",
            "lab.toml:4:23: tolerance.value: 1e+300 is beyond the range of float" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 1.4e-45, min = 1e-45 }\n",
            "lab.toml:4:8: step: the smallest 1e-45 is below the smallest normal float" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1e-40, min = 1e-40 }\n",
            "lab.toml:4:13: tolerance: the smallest 1e-40 is below the smallest normal float" },
        { eq + "rhs = \"y' = 1\"\nx = [-1e6, 1e6]\n",
            "lab.toml:4:5: step: the smallest step 0.01 cannot move x at 1e+06 in float" },
        // The start is checked as the screen computes its slope: a value
        // beyond float is undefined there, as is one beyond double.
        { eq + "rhs = \"y' = a\"\nparameters = { a = 1e300 }\n",
            "lab.toml:3:7: start: the right-hand side is undefined at (0, 0)" },
        { eq + "rhs = \"y' = exp(y)\"\ny = [0, 1000]\nstart = [0, 800]\n",
            "lab.toml:5:9: start: the right-hand side is undefined at (0, 800)" },
        // An exact formula must solve its equation through the start point.
        { eq + "rhs = \"y' = y\"\nstart = [0, 1]\nexact = \"y = y0*exp(2*(x - x0))\"\n",
            "lab.toml:5:9: exact: at x = 0 its y' is 2 but the right-hand side gives 1" },
        { eq + "rhs = \"y' = y\"\nstart = [0.5, 1]\nexact = \"y = exp(x)\"\n",
            "lab.toml:5:9: exact: at x = 0.5 the solution gives y = 1.6487212707001282, not the "
            "start's 1" },
        { eq
                + "rhs = \"x' = y; y' = -x\"\nstart = [1, 1]\nexact = \"x = x0*cos(t); y = "
                  "y0*cos(t)\"\n",
            "lab.toml:5:9: exact: at t = 0 its x' is 0 but the right-hand side gives 1" },
        { eq + "rhs = \"y' = y\"\nstart = [0, 1]\nexact = \"y = sqrt(-y0)\"\n",
            "lab.toml:5:9: exact: the solution is undefined at its start" },
        // UTF-8 read strictly, with the place of what is not; the file's own
        // characters in the messages, control characters escaped.
        { "# \xC0\xAF\n" + eq, "lab.toml:1:3: the file is not UTF-8 text" },
        { "# \xED\xA0\x80\n" + eq, "lab.toml:1:3: the file is not UTF-8 text" },
        { "# \xF4\x90\x80\x80\n" + eq, "lab.toml:1:3: the file is not UTF-8 text" },
        { "# \xF4\x80\x90\x96\n" + eq,
            "lab.toml:1:3: the character U+100416 (private use) is not taken" },
        { "[[equation]]\nname = \"\\U00100416Ж\"\nrhs = \"y' = 1\"\n",
            "lab.toml:2:8: name: the character U+100416 cannot be shown" },
        { eq + "rhs = \"y' = 1\"\nparameters = { \"Жa\" = 1 }\n",
            "lab.toml:4:16: parameters: \"Жa\" is not a name" },
        { "\"a\\nb\" = 1\n" + eq, "lab.toml:1:1: unknown key \"a\\nb\" (known: title, equation)" },
        { "\"\\u001b[31m\" = 1\n" + eq,
            "lab.toml:1:1: unknown key \"\\x1b[31m\" (known: title, equation)" },
        { eq + "rhs = \"y' = 1\"\ncolour = 2\n",
            "lab.toml:4:1: unknown key \"colour\" (known: name, rhs, parameters, x, y, start, "
            "step, tolerance, exact, caption)" },
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        Lab lab;
        std::string error;
        ASSERT_FALSE(read_lab(c.text, "lab.toml", lab, error));
        for (const char ch : error)
            ASSERT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << error;
        EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    }
}

// Only a regular file of at most max_lab_file bytes is read: anything else
// is refused at once (a FIFO without a writer too), in one line.
TEST(LabFile, OnlyARegularFileWithinTheLimitIsRead)
{
    testing_support::TempDir dir;
    // A comment fills the file to the byte: what is read is then parsed.
    const std::string head = "# ";
    dir.write("full.toml", head + std::string(max_lab_file - head.size() - 1, 'x') + "\n");
    dir.write("over.toml", head + std::string(max_lab_file - head.size(), 'x') + "\n");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        { dir.file("full.toml"), dir.file("full.toml") + ":1:1: the lab has no [[equation]]" },
        { dir.file("over.toml"),
            dir.file("over.toml") + ": cannot read the lab file: larger than 1 MB" },
        { "/no/such/lab.toml",
            "/no/such/lab.toml: cannot read the lab file: No such file or "
            "directory" },
        { dir.file("fifo"),
            dir.file("fifo") + ": cannot read the lab file: it is a FIFO, not a regular file" },
        { dir.file("dir"), dir.file("dir") + ": cannot read the lab file: it is a directory" },
        { "/dev/null", "/dev/null: cannot read the lab file: it is a device, not a regular file" },
        { "", "cannot read the lab file: the file name is empty" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Lab lab;
        std::string error;
        EXPECT_FALSE(read_lab_file(c.path, lab, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(lab.equations.empty());
    }
}

} // namespace
