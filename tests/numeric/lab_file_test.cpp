// Lab files: a good one read whole (texts in code page 866, defaults, the
// formulas), the shipped example labs, and each kind of problem with its
// one-line message naming the file, line and column.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "numeric/lab_file.h"
#include "platform/cp866.h"
#include "platform/texts.h"
#include "tests/support/test_support.h"

namespace {

// The raw string needs its lab delimiter: the exact formula ends in )" and would close a plain R"(
// literal there. The first equation sets every key so that each can be compared with what is read,
// and writes the y range as [-1, 2.0] to mix an integer with a decimal. The second gives only name
// and rhs, so whatever else it holds after reading is a default.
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
    // Stops the test on failure, since the lines below index into lab.equations; the size is
    // asserted before the indexing for the same reason.
    ASSERT_TRUE(read_lab(good, "lab.toml", lab, error)) << error;
    // Lab texts are held in code page 866 while this source is UTF-8, so a Cyrillic literal goes
    // through _cp866 before it is compared. Plain ASCII, as in the captions below, has the same
    // bytes in both and needs no conversion.
    EXPECT_EQ(lab.title, std::string("Лабораторная работа 3"_cp866));
    ASSERT_EQ(lab.equations.size(), 2u);
    const LabEquation& a = lab.equations[0];
    EXPECT_EQ(a.name, std::string("Логистический рост"_cp866));
    EXPECT_FALSE(a.rhs.pair);
    EXPECT_TRUE(a.has_exact);
    EXPECT_EQ(a.min_y, -1);
    EXPECT_EQ(a.start_x, -1.5);
    // The f suffix matters: the value read has been rounded to float, and 0.1f widened to double
    // differs from 0.1, so a comparison with a double literal would fail. The numbers -1 and -1.5
    // above are exact in binary and need no such care.
    EXPECT_EQ(a.step, 0.1f);
    EXPECT_EQ(a.step_max, 0.5f);
    EXPECT_EQ(a.tol_min, 0.001f);
    ASSERT_EQ(a.caption.size(), 2u);
    EXPECT_EQ(a.caption[1], "a = 1.5");
    // The parameter is in the formula: y' at y = 0.5 is 1.5 * 0.25.
    const long double vars[2] = { 0, 0.5L };
    // The variables are passed by position, x = 0 and then y = 0.5; the parameter a has no slot,
    // because its value was bound when the lab was read.
    long double v = 0;
    ASSERT_TRUE(formula::evaluate(a.rhs.exprs[0], vars, v));
    // Exact equality holds because each factor and product is a short binary fraction: 1.5 * 0.5 *
    // (1 - 0.5) = 0.375, with nothing rounded on the way.
    EXPECT_EQ(v, static_cast<long double>(1.5) * 0.5L * 0.5L);
    // The second takes the defaults: the ranges [-2, 2], the start at
    // their centre, its formula for its caption.
    const LabEquation& b = lab.equations[1];
    // The second right-hand side holds two formulas, x' and y', which sets pair; the first has y'
    // alone.
    EXPECT_TRUE(b.rhs.pair);
    EXPECT_FALSE(b.has_exact);
    EXPECT_EQ(b.max_x, 2);
    EXPECT_EQ(b.start_x, 0);
    EXPECT_EQ(b.step, 0.1f);
    EXPECT_EQ(b.tol, 0.05f);
    // The formula can stand as its own caption because its 20 characters fit the 21 allowed in a
    // caption line. A longer one without a caption is refused, as a case in
    // EachProblemIsOneLineWithItsPlace shows.
    ASSERT_EQ(b.caption.size(), 1u);
    EXPECT_EQ(b.caption[0], "x' = y; y' = -sin(x)");
}

TEST(LabFile, ShippedLabsRead)
{
    // The names are listed by hand, so a lab added to data/labs is covered here only once its name
    // is added. The checks are EXPECT, so one broken file does not hide the state of the rest, and
    // the trace tells which name failed.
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
    // The smallest equation that reads. It ends in a newline, so a key appended to it starts its
    // own line and, by TOML's rules, belongs to this last [[equation]] table.
    const std::string eq = "[[equation]]\nname = \"e\"\nrhs = \"y' = y\"\n";
    std::string twelve;
    // Twelve is the last count accepted; thirteen is refused in EachProblemIsOneLineWithItsPlace.
    // All twelve share the name "e", so names need not be unique.
    for (int i = 0; i < 12; ++i)
        twelve += eq;
    // Some numbers behind the cases: floats just above 1 lie about 1.19e-7 apart, so [1, 1.0001]
    // holds some 839 of them, over the 640 a range needs. Its step of 0.001 comes with a min
    // because the default lower bound is 0.01. In the case with k = 1e4 the term exp(-k*(x - x0))
    // reaches exp(21000) at x = -2, beyond even long double, so a reader that demanded a finite
    // exact solution over the whole range would wrongly refuse that lab.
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
    // Each case reads into a fresh Lab, so the equation count cannot include any left from the
    // case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Lab lab;
        std::string error;
        EXPECT_TRUE(read_lab(c.text, "lab.toml", lab, error)) << error;
        EXPECT_EQ(lab.equations.size(), c.equations);
    }
}

// A lab text with the expected start of its message in English and then Russian. Only the start is
// compared, so the tail of a message may go unchecked, and an empty string would match any
// message. The tables fill the members by position, so their order matters.
struct BadCase {
    std::string text;
    std::string en, ru; // the message's beginning in each language
};

// The lab `c.text` refused in both languages with its message, in one line
// of printable characters and in none of the TOML library's words.
void expect_refused(const BadCase& c)
{
    SCOPED_TRACE(c.text);
    // read_lab takes no language; it follows the one chosen by set_language, which stays in force
    // after this function returns. A full pass ends in Russian, but a failed ASSERT in the English
    // round returns early and leaves English on, which is why the callers set Russian again after
    // their loops.
    for (const Language l : { Language::en, Language::ru }) {
        set_language(l);
        Lab lab;
        std::string error;
        // An ASSERT in a helper returns from the helper alone, so the calling loop goes on with
        // its next case. It also needs the function to return void.
        ASSERT_FALSE(read_lab(c.text, "lab.toml", lab, error));
        // The cast is needed where char is signed: the bytes of Cyrillic letters in UTF-8 are 0x80
        // and above, would come out negative and so pass for control characters below 0x20.
        for (const char ch : error)
            ASSERT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << error;
        const std::string& want = l == Language::en ? c.en : c.ru;
        // Position 0 is valid for any string, so substr cannot throw; a message shorter than
        // expected just compares unequal and both are printed. The Russian literals are compared
        // as UTF-8, without _cp866: messages are in UTF-8, unlike the texts stored in a Lab.
        EXPECT_EQ(error.substr(0, want.size()), want);
        // The phrase "expected '" carries its single quote on purpose: the lab's own messages also
        // say "expected", but put double quotes around symbols. A new message, or a case whose
        // quoted key contains one of these words, would trip this check.
        for (const char* theirs :
            { "Error while parsing", "expected '", "saw", "prohibited", "encountered", "TOML 1.0" })
            EXPECT_EQ(error.find(theirs), std::string::npos) << error;
    }
}

// The cases also fix which place gets the blame. A missing name or rhs points at the [[equation]]
// header. A slope undefined at the start points at the start key if there is one (5:9 for
// exp(800)), otherwise at rhs (3:7 for 1/y at the default start). A single number beyond float
// points at that number, while bounds that disagree point at the whole { } table.
TEST(LabFile, EachProblemIsOneLineWithItsPlace)
{
    const std::string eq = "[[equation]]\nname = \"e\"\n";
    std::string thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen += eq + "rhs = \"y' = 1\"\n";
    // The float cases rest on these sums. 1e-50 and 2e-50 both round to 0, and 1 and 1.0000000001
    // both to 1, leaving no distinct values for the pixels. Each end of [-3e38, 3e38] fits, but
    // the width 6e38 exceeds float's largest, about 3.4e38. Near 1e6 floats are 0.0625 apart, so
    // adding 0.01, less than half of that, rounds back to the same x. For the exact formulas,
    // y0*exp(2*(x - x0)) from (0, 1) has slope 2 at its start where y' = y gives 1.
    const BadCase cases[] = {
        { "title = ",
            "lab.toml:1:9: title: the file ends too soon: a value, a quote, ] or } is missing",
            "lab.toml:1:9: title: файл кончается раньше времени: не хватает значения, кавычки, ] "
            "или }" },
        { "title = \"t\"\n", "lab.toml:1:1: the lab has no [[equation]]",
            "lab.toml:1:1: в работе нет ни одного [[equation]]" },
        // Letters beyond ASCII outside a string, which once reached an
        // unreachable branch of the TOML parser; text that is not UTF-8.
        { "title =-\"Логистический\"\n",
            "lab.toml:1:8: title: expected a value: a number, a \"string\", [an array] or { a "
            "table }",
            "lab.toml:1:8: title: ожидается значение: число, \"строка\", [массив] или { таблица "
            "}" },
        { "title = \"t\" Ж\n",
            "lab.toml:1:13: title: only a comment (# ...) may follow the value on its line",
            "lab.toml:1:13: title: после значения в строке может стоять только комментарий (# "
            "...)" },
        { "title = \"\xC3\"\n", "lab.toml:1:10: the file is not UTF-8 text",
            "lab.toml:1:10: файл - не текст в UTF-8" },
        { "title = \"😀\"\n", "lab.toml:1:9: title: the character U+1F600 cannot be shown",
            "lab.toml:1:9: title: символ U+1F600 нельзя показать на экране" },
        { "colour = 1\n" + eq, "lab.toml:1:1: unknown key \"colour\" (known: title, equation)",
            "lab.toml:1:1: неизвестный ключ \"colour\" (известны: title, equation)" },
        { "equation = 1\n", "lab.toml:1:12: equation: expected [[equation]] tables",
            "lab.toml:1:12: equation: ожидаются таблицы [[equation]]" },
        { thirteen, "lab.toml:37:1: a lab has at most 12 equations",
            "lab.toml:37:1: в работе не больше 12 уравнений" },
        { "[[equation]]\nrhs = \"y' = 1\"\n", "lab.toml:1:1: the equation has no name",
            "lab.toml:1:1: у уравнения нет name" },
        { eq, "lab.toml:1:1: the equation has no rhs", "lab.toml:1:1: у уравнения нет rhs" },
        { eq + "rhs = 5\n", "lab.toml:3:7: rhs: expected a string",
            "lab.toml:3:7: rhs: ожидается строка" },
        { eq + "rhs = \"y' = z + 1\"\n",
            "lab.toml:3:13: rhs: unknown name \"z\" (known: x, y, pi and the functions sqrt, exp, "
            "log, sin, cos, tan, atan, asin, acos, abs)",
            "lab.toml:3:13: rhs: неизвестное имя \"z\" (известны: x, y, pi и функции sqrt, exp, "
            "log, sin, cos, tan, atan, asin, acos, abs)" },
        { eq + "rhs = \"y' = (x\"\n",
            "lab.toml:3:15: rhs: expected \")\" to close the \"(\" at column 6",
            "lab.toml:3:15: rhs: ожидается \")\", закрывающая \"(\" из столбца 6" },
        { eq + "rhs = \"y' = a\"\nparameters = { a = \"one\" }\n",
            "lab.toml:4:20: parameters: a: expected a number",
            "lab.toml:4:20: parameters: a: ожидается число" },
        { eq + "rhs = \"y' = 1\"\nparameters = { sin = 1 }\n",
            "lab.toml:4:16: parameters: \"sin\" is a name of the language",
            "lab.toml:4:16: parameters: \"sin\" - имя языка формул" },
        { eq + "rhs = \"y' = 1\"\nx = [1]\n", "lab.toml:4:5: x: expected two numbers [A, B]",
            "lab.toml:4:5: x: ожидаются два числа [A, B]" },
        { eq + "rhs = \"y' = 1\"\ny = [1, \"2\"]\n", "lab.toml:4:9: y: expected a number",
            "lab.toml:4:9: y: ожидается число" },
        { eq + "rhs = \"y' = 1\"\nx = [2, -2]\n",
            "lab.toml:4:5: x: the range [2, -2] needs min < max",
            "lab.toml:4:5: x: в диапазоне [2, -2] нужно min < max" },
        { eq + "rhs = \"y' = 1\"\nstart = [3, 0]\n",
            "lab.toml:4:9: start: (3, 0) is not inside the ranges",
            "lab.toml:4:9: start: точка (3, 0) вне диапазонов" },
        { eq + "rhs = \"y' = 1\"\nstart = [1e300, 0]\n",
            "lab.toml:4:9: start: (1e+300, 0) is not inside the ranges",
            "lab.toml:4:9: start: точка (1e+300, 0) вне диапазонов" },
        { eq + "rhs = \"y' = 1/y\"\n",
            "lab.toml:3:7: start: the right-hand side is undefined at (0, 0)",
            "lab.toml:3:7: start: правая часть не определена в точке (0, 0)" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 2 }\n",
            "lab.toml:4:8: step: 2 is outside [0.01, 1]", "lab.toml:4:8: step: 2 вне [0.01, 1]" },
        { eq + "rhs = \"y' = 1\"\nstep = { min = 0.5, max = 0.1, value = 0.2 }\n",
            "lab.toml:4:8: step: the bounds [0.5, 0.1] need 0 < min <= max",
            "lab.toml:4:8: step: для границ [0.5, 0.1] нужно 0 < min <= max" },
        { eq + "rhs = \"y' = 1\"\nstep = { by = 0 }\n",
            "lab.toml:4:8: step: the increment 0 must be above zero",
            "lab.toml:4:8: step: приращение 0 должно быть больше нуля" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1, by = 0.1 }\n",
            "lab.toml:4:26: tolerance: unknown key \"by\" (known: value, min, max)",
            "lab.toml:4:26: tolerance: неизвестный ключ \"by\" (известны: value, min, max)" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1 }\n",
            "lab.toml:4:13: tolerance: 1 is outside [0.001, 0.5]",
            "lab.toml:4:13: tolerance: 1 вне [0.001, 0.5]" },
        { eq + "rhs = \"y' = 1\"\nexact = \"x = t; y = t\"\n",
            "lab.toml:4:9: exact: the solution is \"y = ...\" in x, x0, y0",
            "lab.toml:4:9: exact: решение пишется \"y = ...\" через x, x0, y0" },
        { eq + "rhs = \"y' = 1\"\nexact = \"y = x + t\"\n",
            "lab.toml:4:18: exact: unknown name \"t\" (known: x, x0, y0, pi and the functions "
            "sqrt, exp, log, sin, cos, tan, atan, asin, acos, abs)",
            "lab.toml:4:18: exact: неизвестное имя \"t\" (известны: x, x0, y0, pi и функции sqrt, "
            "exp, log, sin, cos, tan, atan, asin, acos, abs)" },
        { eq + "rhs = \"y' = 1\"\ncaption = []\n",
            "lab.toml:4:11: caption: expected an array of lines",
            "lab.toml:4:11: caption: ожидается массив строк" },
        { eq + "rhs = \"y' = 1\"\ncaption = [\"1\", \"2\", \"3\", \"4\", \"5\", \"6\"]\n",
            "lab.toml:4:11: caption: more than 5 lines", "lab.toml:4:11: caption: больше 5 строк" },
        { eq + "rhs = \"y' = 1\"\ncaption = [\"a line far too long for it\"]\n",
            "lab.toml:4:12: caption: longer than 21 characters",
            "lab.toml:4:12: caption: число символов больше 21" },
        { eq + "rhs = \"y' = 1 + 2*x + 3*x*x + 4*x*x*x\"\n",
            "lab.toml:3:7: rhs: too long to be its own caption (21 characters): give a caption",
            "lab.toml:3:7: rhs: слишком длинна для подписи (строка подписи не длиннее 21): задайте "
            "caption" },
        { "[[equation]]\nname = \"" + std::string(61, 'n') + "\"\nrhs = \"y' = 1\"\n",
            "lab.toml:2:8: name: longer than 60 characters",
            "lab.toml:2:8: name: число символов больше 60" },
        { "[[equation]]\nname = \"Ω\"\nrhs = \"y' = 1\"\n",
            "lab.toml:2:8: name: the character U+03A9 cannot be shown",
            "lab.toml:2:8: name: символ U+03A9 нельзя показать на экране" },
        // Ranges, steps and tolerances as the screen holds them, in float,
        // each blamed on its own line.
        { eq + "rhs = \"y' = 1\"\nx = [1e-50, 2e-50]\nstart = [1e-50, 0]\n",
            "lab.toml:4:5: x: the range [1e-50, 2e-50] is too narrow for float",
            "lab.toml:4:5: x: диапазон [1e-50, 2e-50] слишком узок для float: в нём нужно 640 "
            "различных чисел float, по одному на пиксел" },
        { eq + "rhs = \"y' = 1\"\nx = [1.0, 1.0000000001]\nstart = [1.0, 0]\n",
            "lab.toml:4:5: x: the range [1, 1.0000000001] is too narrow for float",
            "lab.toml:4:5: x: диапазон [1, 1.0000000001] слишком узок для float: в нём нужно 640 "
            "различных чисел float, по одному на пиксел" },
        { eq + "rhs = \"y' = 1\"\ny = [-1e39, 1e39]\n",
            "lab.toml:4:5: y: the range [-1e+39, 1e+39] is beyond the range of float",
            "lab.toml:4:5: y: диапазон [-1e+39, 1e+39] выходит за пределы float" },
        { eq + "rhs = \"y' = 1\"\nx = [-3e38, 3e38]\n",
            "lab.toml:4:5: x: the range [-3e+38, 3e+38] is wider than float holds",
            "lab.toml:4:5: x: диапазон [-3e+38, 3e+38] шире, чем вмещает float" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 1e300 }\n",
            "lab.toml:4:18: step.value: 1e+300 is beyond the range of float",
            "lab.toml:4:18: step.value: 1e+300 вне пределов float" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 0.5, max = 1e300 }\n",
            "lab.toml:4:29: step.max: 1e+300 is beyond the range of float",
            "lab.toml:4:29: step.max: 1e+300 вне пределов float" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1e300 }\n",
            "lab.toml:4:23: tolerance.value: 1e+300 is beyond the range of float",
            "lab.toml:4:23: tolerance.value: 1e+300 вне пределов float" },
        { eq + "rhs = \"y' = 1\"\nstep = { value = 1.4e-45, min = 1e-45 }\n",
            "lab.toml:4:8: step: the smallest 1e-45 is below the smallest normal float",
            "lab.toml:4:8: step: наименьшее 1e-45 меньше наименьшего нормального float, "
            "1.17549435e-38" },
        { eq + "rhs = \"y' = 1\"\ntolerance = { value = 1e-40, min = 1e-40 }\n",
            "lab.toml:4:13: tolerance: the smallest 1e-40 is below the smallest normal float",
            "lab.toml:4:13: tolerance: наименьшее 1e-40 меньше наименьшего нормального float, "
            "1.17549435e-38" },
        { eq + "rhs = \"y' = 1\"\nx = [-1e6, 1e6]\n",
            "lab.toml:4:5: step: the smallest step 0.01 cannot move x at 1e+06 in float",
            "lab.toml:4:5: step: наименьший шаг 0.01 не сдвигает x в точке 1e+06 во float" },
        // The start is checked as the screen computes its slope: a value
        // beyond float is undefined there, as is one beyond double.
        { eq + "rhs = \"y' = a\"\nparameters = { a = 1e300 }\n",
            "lab.toml:3:7: start: the right-hand side is undefined at (0, 0)",
            "lab.toml:3:7: start: правая часть не определена в точке (0, 0)" },
        { eq + "rhs = \"y' = exp(y)\"\ny = [0, 1000]\nstart = [0, 800]\n",
            "lab.toml:5:9: start: the right-hand side is undefined at (0, 800)",
            "lab.toml:5:9: start: правая часть не определена в точке (0, 800)" },
        // An exact formula must solve its equation through the start point.
        { eq + "rhs = \"y' = y\"\nstart = [0, 1]\nexact = \"y = y0*exp(2*(x - x0))\"\n",
            "lab.toml:5:9: exact: at x = 0 its y' is 2 but the right-hand side gives 1",
            "lab.toml:5:9: exact: при x = 0 у решения y' = 2, а правая часть даёт 1" },
        { eq + "rhs = \"y' = y\"\nstart = [0.5, 1]\nexact = \"y = exp(x)\"\n",
            "lab.toml:5:9: exact: at x = 0.5 the solution gives y = 1.6487212707001282, not the "
            "start's 1",
            "lab.toml:5:9: exact: при x = 0.5 решение даёт y = 1.6487212707001282, а в начальной "
            "точке 1" },
        { eq
                + "rhs = \"x' = y; y' = -x\"\nstart = [1, 1]\nexact = \"x = x0*cos(t); y = "
                  "y0*cos(t)\"\n",
            "lab.toml:5:9: exact: at t = 0 its x' is 0 but the right-hand side gives 1",
            "lab.toml:5:9: exact: при t = 0 у решения x' = 0, а правая часть даёт 1" },
        { eq + "rhs = \"y' = y\"\nstart = [0, 1]\nexact = \"y = sqrt(-y0)\"\n",
            "lab.toml:5:9: exact: the solution is undefined at its start",
            "lab.toml:5:9: exact: решение не определено в начальной точке" },
        // UTF-8 read strictly, with the place of what is not; the file's own
        // characters in the messages, control characters escaped.
        { "# \xC0\xAF\n" + eq, "lab.toml:1:3: the file is not UTF-8 text",
            "lab.toml:1:3: файл - не текст в UTF-8" },
        { "# \xED\xA0\x80\n" + eq, "lab.toml:1:3: the file is not UTF-8 text",
            "lab.toml:1:3: файл - не текст в UTF-8" },
        { "# \xF4\x90\x80\x80\n" + eq, "lab.toml:1:3: the file is not UTF-8 text",
            "lab.toml:1:3: файл - не текст в UTF-8" },
        { "# \xF4\x80\x90\x96\n" + eq,
            "lab.toml:1:3: the character U+100416 (private use) is not taken",
            "lab.toml:1:3: символ U+100416 (для частного использования) не принимается" },
        { "[[equation]]\nname = \"\\U00100416Ж\"\nrhs = \"y' = 1\"\n",
            "lab.toml:2:8: name: the character U+100416 cannot be shown",
            "lab.toml:2:8: name: символ U+100416 нельзя показать на экране" },
        { eq + "rhs = \"y' = 1\"\nparameters = { \"Жa\" = 1 }\n",
            "lab.toml:4:16: parameters: \"Жa\" is not a name",
            "lab.toml:4:16: parameters: \"Жa\" - не имя (латинские буквы, цифры и _)" },
        { "\"a\\nb\" = 1\n" + eq, "lab.toml:1:1: unknown key \"a\\nb\" (known: title, equation)",
            "lab.toml:1:1: неизвестный ключ \"a\\nb\" (известны: title, equation)" },
        { "\"\\u001b[31m\" = 1\n" + eq,
            "lab.toml:1:1: unknown key \"\\x1b[31m\" (known: title, equation)",
            "lab.toml:1:1: неизвестный ключ \"\\x1b[31m\" (известны: title, equation)" },
        { eq + "rhs = \"y' = 1\"\ncolour = 2\n",
            "lab.toml:4:1: unknown key \"colour\" (known: name, rhs, parameters, x, y, start, "
            "step, tolerance, exact, caption)",
            "lab.toml:4:1: неизвестный ключ \"colour\" (известны: name, rhs, parameters, x, y, "
            "start, step, tolerance, exact, caption)" },
    };
    for (const BadCase& c : cases)
        expect_refused(c);
    // The language outlives the test, so it is put back to Russian, as the other tests that change
    // it do; tests that set none, such as ReadsAGoodLabWhole, run under whatever was left.
    set_language(Language::ru);
}

// Only a regular file of at most max_lab_file bytes is read: anything else
// is refused at once (a FIFO without a writer too), in one line.
TEST(LabFile, OnlyARegularFileWithinTheLimitIsRead)
{
    // The messages in the table below are compared whole and in English, so the language is fixed
    // before any file is read.
    set_language(Language::en);
    testing_support::TempDir dir;
    // A comment fills the file to the byte: what is read is then parsed.
    const std::string head = "# ";
    // The two sizes sit on either side of the limit. With the head of 2 bytes, full.toml is 2 +
    // (max_lab_file - 3) + 1 = max_lab_file bytes, and over.toml is one byte more. A comment is
    // valid TOML of any length, so the full file gets through parsing and fails only for having no
    // equation, which shows that the limit itself is allowed.
    dir.write("full.toml", head + std::string(max_lab_file - head.size() - 1, 'x') + "\n");
    dir.write("over.toml", head + std::string(max_lab_file - head.size(), 'x') + "\n");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A reader that opened it that way would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    // A refusal to read names only the path, while a parse error adds line and column, so the form
    // of the message tells which stage a file reached. /dev/null would read as an empty file and
    // report a missing [[equation]] if its type were not checked first. An empty path has no name
    // to put in front, so its message starts with the reason.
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
    set_language(Language::ru);
    Lab lab;
    std::string error;
    EXPECT_FALSE(read_lab_file(dir.file("full.toml"), lab, error));
    EXPECT_EQ(error, dir.file("full.toml") + ":1:1: в работе нет ни одного [[equation]]");
    // lab and error are reused from the call before on purpose or not, the effect is that the old
    // message must be replaced: text appended to it would begin with the path of full.toml and
    // fail the next check.
    EXPECT_FALSE(read_lab_file(dir.file("dir"), lab, error));
    // rfind with position 0 can match only at the very start, so this tests a prefix; the reason
    // that follows it is left unchecked.
    EXPECT_EQ(error.rfind(dir.file("dir") + ": файл работы не прочитан: ", 0), 0u) << error;
}

} // namespace

namespace {

// What the TOML reader finds wrong is said in the lab's words, with its
// place and key, in both languages: none of the reader's own words.
TEST(LabFile, TomlMistakesAreSaidInTheLabsWords)
{
    const std::string eq = "[[equation]]\nname = \"e\"\nrhs = \"y' = 1\"\n";
    // A decimal comma shows up in two ways. In step = { value = 0,05 } it breaks the syntax, but x
    // = [-1,5, 1,5] is valid TOML, an array of four integers, so the reader has to recognise it
    // after parsing; it points at the first comma, column 8, and suggests -1.5 from the pair
    // around it. Where the text breaks off, the place stays on the last line written: x = [1, 2
    // with its newline is reported at 4:11, not at 5:1.
    const BadCase cases[] = {
        { eq + "step = { value = 0,05 }\n",
            "lab.toml:4:19: step: write a decimal point, not a comma: 0.05",
            "lab.toml:4:19: step: дробную часть отделяет точка, а не запятая: 0.05" },
        { eq + "tolerance = 0,5\n",
            "lab.toml:4:14: tolerance: write a decimal point, not a comma: 0.5",
            "lab.toml:4:14: tolerance: дробную часть отделяет точка, а не запятая: 0.5" },
        { eq + "x = [-1,5, 1,5]\n", "lab.toml:4:8: x: write a decimal point, not a comma: -1.5",
            "lab.toml:4:8: x: дробную часть отделяет точка, а не запятая: -1.5" },
        { eq + "name = \"f\"\n", "lab.toml:4:8: \"name\" is given twice",
            "lab.toml:4:8: \"name\" задан дважды" },
        { eq + "caption = [\"a\" \"b\"]\n",
            "lab.toml:4:16: caption: expected a value, \",\" or \"]\" in the array",
            "lab.toml:4:16: caption: в массиве ожидается значение, \",\" или \"]\"" },
        { eq + "x = [1, 2\n", "lab.toml:4:11: x: the file ends too soon",
            "lab.toml:4:11: x: файл кончается раньше времени" },
        { eq + "step = { value = 0.1,\n min = 0.01 }\n",
            "lab.toml:4:22: step: a table { ... } is written on one line",
            "lab.toml:4:22: step: таблица { ... } пишется в одной строке" },
        { eq + "step = { value = 0.1 max = 1 }\n",
            "lab.toml:4:22: step: expected \"key = value\", \",\" or \"}\" in the table { }",
            "lab.toml:4:22: step: в таблице { } ожидается \"ключ = значение\"" },
        { "[[equation]]\nname \"e\"\n", "lab.toml:2:6: name: expected \"=\" after the key",
            "lab.toml:2:6: name: после ключа ожидается \"=\"" },
        { "[[equation]]\nname = \"e\n", "lab.toml:2:10: name: the string has no closing quote",
            "lab.toml:2:10: name: строка не закрыта кавычкой" },
        { "[[equation]]\nname = \"a\\qb\"\n", "lab.toml:2:11: name: an unknown escape after \\",
            "lab.toml:2:11: name: неизвестная последовательность после \\" },
        { eq + "start = [01, 0]\n", "lab.toml:4:12: start: the number is written wrongly",
            "lab.toml:4:12: start: число записано неверно" },
        { eq + "= 1\n", "lab.toml:4:1: expected a key (a name such as rhs) or [[equation]]",
            "lab.toml:4:1: ожидается ключ (имя, например rhs) или [[equation]]" },
        { "[[equation]\n", "lab.toml:1:12: the table header is written wrongly",
            "lab.toml:1:12: заголовок таблицы записан неверно" },
        { eq + "x = tru\n", "lab.toml:4:8: x: expected a value",
            "lab.toml:4:8: x: ожидается значение" },
    };
    for (const BadCase& c : cases)
        expect_refused(c);
    set_language(Language::ru);
}

// A name, a title and a caption may be given in each language: the
// edition's is taken, the other one where it is missing; a plain string
// stands for every language. Each language given is checked.
TEST(LabFile, TextsInLanguagesFollowTheEdition)
{
    // The order of the languages differs between the tables, so a reader that took the first entry
    // would fail. The captions have two lines in Russian and one in English: the counts need not
    // agree. The second equation has a name in Russian only and a plain caption, for the fallback
    // and for the text shared by both languages.
    const std::string text
        = "title = { ru = \"Маятник\", en = \"Pendulum\" }\n"
          "[[equation]]\nname = { en = \"Without friction\", ru = \"Без трения\" }\n"
          "rhs = \"x' = y; y' = -sin(x)\"\n"
          "caption = { ru = [\"Маятник\", \"x' = y\"], en = [\"Pendulum\"] }\n"
          "[[equation]]\nname = { ru = \"Только по-русски\" }\nrhs = \"y' = 1\"\n"
          "caption = [\"y' = 1\"]\n";
    const struct {
        Language language;
        const char *title, *first, *second;
        std::vector<std::string> caption;
    } cases[] = {
        { Language::ru, "Маятник"_cp866, "Без трения"_cp866, "Только по-русски"_cp866,
            { "Маятник"_cp866, "x' = y" } },
        { Language::en, "Pendulum", "Without friction", "Только по-русски"_cp866, { "Pendulum" } },
    };
    for (const auto& c : cases) {
        // The language has to be set before read_lab, because the choice is made while reading: a
        // Lab keeps one title, one name and one caption per equation, so showing another language
        // means reading the text again.
        set_language(c.language);
        Lab lab;
        std::string error;
        ASSERT_TRUE(read_lab(text, "lab.toml", lab, error)) << error;
        EXPECT_EQ(lab.title, c.title);
        ASSERT_EQ(lab.equations.size(), 2u);
        EXPECT_EQ(lab.equations[0].name, c.first);
        EXPECT_EQ(lab.equations[1].name, c.second);
        EXPECT_EQ(lab.equations[0].caption, c.caption);
        EXPECT_EQ(lab.equations[1].caption, std::vector<std::string> { "y' = 1" });
    }
    // The language not shown is checked too.
    const BadCase bad[] = {
        { "[[equation]]\nname = { ru = \"e\", de = \"e\" }\nrhs = \"y' = 1\"\n",
            "lab.toml:2:20: name: unknown language \"de\" (known: ru, en)",
            "lab.toml:2:20: name: неизвестный язык \"de\" (известны: ru, en)" },
        { "[[equation]]\nname = { ru = \"e\", en = \"Ω\" }\nrhs = \"y' = 1\"\n",
            "lab.toml:2:25: name.en: the character U+03A9 cannot be shown",
            "lab.toml:2:25: name.en: символ U+03A9 нельзя показать на экране" },
        { "[[equation]]\nname = {}\nrhs = \"y' = 1\"\n",
            "lab.toml:2:8: name: expected a string or a table of languages",
            "lab.toml:2:8: name: ожидается строка или таблица языков" },
        { "[[equation]]\nname = \"e\"\nrhs = \"y' = 1\"\ncaption = { en = [\"a\"], ru = [] }\n",
            "lab.toml:4:30: caption.ru: expected an array of lines",
            "lab.toml:4:30: caption.ru: ожидается массив строк" },
        { "title = { en = \"" + std::string(61, 't') + "\" }\n",
            "lab.toml:1:16: title.en: longer than 60 characters",
            "lab.toml:1:16: title.en: число символов больше 60" },
    };
    // Each case runs in both languages, so a fault in the English text is also met while Russian
    // is current, and the other way round. The key in the message gains the language, as in
    // name.en or caption.ru. The last case has no equation either, yet the overlong title is what
    // gets reported, so the title is checked before the lack of equations.
    for (const BadCase& c : bad)
        expect_refused(c);
    set_language(Language::ru);
}

} // namespace
