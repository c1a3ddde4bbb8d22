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
        { "title = \"😀\"\n", "lab.toml:1:10: the file is not UTF-8 text" },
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
        { eq + "rhs = \"y' = 1\"\ncolour = 2\n",
            "lab.toml:4:1: unknown key \"colour\" (known: name, rhs, parameters, x, y, start, "
            "step, tolerance, exact, caption)" },
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        Lab lab;
        std::string error;
        ASSERT_FALSE(read_lab(c.text, "lab.toml", lab, error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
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
