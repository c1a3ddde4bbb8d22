// The formula language: restated catalogue equations give the catalogue's
// floats, the grammar's precedence, the undefined cases, the errors with
// their columns and the limits.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "numeric/equations.h"
#include "numeric/formula.h"
#include "numeric/model.h"
#include "platform/texts.h"
#include "plot/catalogue.h"

namespace {

using ld = long double;

// A failed parse is recorded with its column and message, but the formula is still returned:
// gtest's ASSERT macros can't be used in a function that returns a value. Tests that index exprs
// therefore depend on this check having passed, and several assert exprs.size() first.
formula::Formula parse_rhs(const std::string& text, const formula::Parameters& params = {})
{
    formula::Formula f;
    formula::Error e;
    EXPECT_TRUE(formula::parse(text, formula::rhs_form(), params, f, e))
        << text << ": " << e.column << ": " << e.text;
    return f;
}

// Compares the representation, not the number. Unlike ==, this tells 0 from -0 and lets two NaNs
// with the same bits match, so a change in sign handling shows even where the values compare
// equal.
bool same_bits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The catalogue's slope and the restated formula's slope at every point of
// a grid, bit for bit; the systems' components too.
template <int N> void expect_restated(const char* text)
{
    // The trace puts the formula's text in every failure below. N is a template argument because
    // rf_n, funcx_n and funcy_n are chosen by equation number at compile time.
    SCOPED_TRACE(text);
    const formula::Formula f = parse_rhs(text);
    const numeric::Model catalogue { N };
    // The model is given the address of f, so f must stay alive and unmoved as long as typed is in
    // use.
    const numeric::Model typed { is_system_equation(N) ? lab_system : lab_equation, &f };
    int checked = 0;
    // The grid runs over about -2.15 to 2.15 in x and -1.96 to 1.96 in y. Index 0 gives exactly 0,
    // so both axes and the origin are among the points. The products are formed in double and
    // rounded once to float, so both models get identical inputs.
    for (int i = -40; i <= 40; ++i) {
        for (int j = -40; j <= 40; ++j) {
            const float x = static_cast<float>(i * 0.0537);
            const float y = static_cast<float>(j * 0.0491);
            bool want_undefined = false, got_undefined = false;
            const float want = rhs::rf_n<N>(catalogue, x, y, want_undefined);
            const float got = is_system_equation(N)
                ? rhs::rf_n<lab_system>(typed, x, y, got_undefined)
                : rhs::rf_n<lab_equation>(typed, x, y, got_undefined);
            ASSERT_TRUE(same_bits(want, got)) << x << ", " << y << ": " << want << " " << got;
            // The flag is compared apart from the slope, since the slope alone can't tell an
            // undefined point from a vertical direction: both give the same marker.
            ASSERT_EQ(want_undefined, got_undefined);
            // A slope could agree while both components are off by a common factor, so a system's
            // x' and y' are compared separately as well. The constexpr branch keeps funcx_n and
            // funcy_n from being instantiated for an equation in x.
            if constexpr (is_system_equation(N)) {
                float fx = 0, fy = 0;
                ASSERT_TRUE(rhs::system_n<lab_system>(typed, x, y, fx, fy));
                ASSERT_TRUE(same_bits(rhs::funcx_n<N>(catalogue, x, y), fx));
                ASSERT_TRUE(same_bits(rhs::funcy_n<N>(catalogue, x, y), fy));
            }
            ++checked;
        }
    }
    // An ASSERT above leaves the function at the first mismatch, so this line is reached only
    // after a full pass, and the count shows that the loops really visited all 6561 points.
    EXPECT_EQ(checked, 81 * 81);
}

// The grouping in these texts is part of the test. Each operation rounds, so an algebraically
// equal formula evaluated in another order may differ in the last bit. A fatal failure ends only
// its own call of expect_restated, and the remaining formulas are still checked.
TEST(Formula, RestatedCatalogueEquationsGiveItsFloats)
{
    expect_restated<4>("y' = (y*y - 1)*0.5");
    expect_restated<8>("y' = 1 - y^4");
    expect_restated<13>("y' = (-x*y)*(1 - x*x)");
    expect_restated<9>("x' = 1 - y*y; y' = (x*y)*(2*y + 1)");
    expect_restated<10>("x' = y - 0.1*x; y' = -x - 0.1*y");
    expect_restated<11>("x' = y - (x*x + y*y)*x; y' = -x - (x*x + y*y)*y");
    expect_restated<12>("x' = -x + 2*y; y' = -2*x + y");
}

struct ValueCase {
    const char* text;
    float x, y;
    ld want; // computed here in the language's arithmetic
};

TEST(Formula, PrecedenceFunctionsAndParameters)
{
    const float x = 0.7f, y = -1.3f;
    // Widening a float to long double is exact, so X and Y are the very values the evaluation
    // starts from. X is the float nearest to 0.7, not 0.7 itself.
    const ld X = x, Y = y;
    // The expected values spell out the arithmetic: literals are read as doubles and then widened,
    // + - * / work in long double, and powers and functions go through double. Powers group from
    // the right, so 2^3^2 is 2^9 = 512 and not 8^2 = 64, and they bind tighter than a leading
    // minus. Minus and division group from the left: 1 - 2 - 3 is -4 and 8/4/2 is 1. As 0^0 is 1,
    // (-2)^3 + 0^0 is -8 + 1 = -7.
    const ValueCase cases[] = {
        { "y' = -x^2", x, y, -static_cast<ld>(std::pow(double(X), 2.0)) },
        { "y' = 2^3^2", x, y, 512 },
        { "y' = 2^-1", x, y, 0.5 },
        { "y' = 1 - 2 - 3", x, y, -4 },
        { "y' = 8/4/2", x, y, 1 },
        { "y' = 1 + 2*3", x, y, 7 },
        { "y' = (1 + 2)*3", x, y, 9 },
        { "y' = --x", x, y, X },
        { "y' = +y", x, y, Y },
        { "y' = a*y*(1 - y)", x, y, static_cast<ld>(1.5) * Y * (1 - Y) },
        { "y' = x*0.1", x, y, X * static_cast<ld>(0.1) },
        { "y' = 1e-3 + 2.5E2", x, y, static_cast<ld>(1e-3) + static_cast<ld>(250.0) },
        { "y' = .5 + 5. + 1.e2", x, y, static_cast<ld>(0.5) + 5 + 100 },
        { "y' = pi", x, y, static_cast<ld>(3.141592653589793) },
        { "y' = sqrt(x) + exp(y) + log(x)", x, y,
            static_cast<ld>(std::sqrt(double(X))) + static_cast<ld>(std::exp(double(Y)))
                + static_cast<ld>(std::log(double(X))) },
        { "y' = sin(x)*cos(y)/tan(x)", x, y,
            static_cast<ld>(std::sin(double(X))) * static_cast<ld>(std::cos(double(Y)))
                / static_cast<ld>(std::tan(double(X))) },
        { "y' = atan(y) - asin(x) + acos(x) + abs(y)", x, y,
            static_cast<ld>(std::atan(double(Y))) - static_cast<ld>(std::asin(double(X)))
                + static_cast<ld>(std::acos(double(X))) + static_cast<ld>(std::fabs(double(Y))) },
        { "y' = (-2)^3 + 0^0", x, y, -7 },
        { "  y'=x  ;  ", x, y, X },
    };
    // The parameter is passed to the parser only. The evaluation below receives just x and y, so
    // the value of a is fixed in the formula when it is parsed.
    const formula::Parameters params { { "a", 1.5 } };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        const formula::Formula f = parse_rhs(c.text, params);
        ASSERT_EQ(f.exprs.size(), 1u);
        // Variables are found by position: x first, then y.
        const ld vars[2] = { c.x, c.y };
        ld got = 0;
        ASSERT_TRUE(formula::evaluate(f.exprs[0], vars, got));
        // The comparison is exact on purpose. With a tolerance, a literal or function taken at
        // another precision would go unnoticed.
        EXPECT_EQ(got, c.want);
    }
}

TEST(Formula, UndefinedWhereTheCatalogueFlagsIt)
{
    struct Case {
        const char* text;
        float x, y;
        bool defined;
    };
    // An undefined step can't be rescued by what follows: (-8)^(1/3)*0 and exp(1000)*0 stay
    // undefined despite the factor 0. For a system, one undefined component is enough. The row
    // with exp(88), about 1.7e38, lies just under the largest float, about 3.4e38.
    const Case cases[] = {
        { "y' = sqrt(y)", 0, -0.5f, false },
        { "y' = sqrt(y)", 0, 0, true },
        { "y' = log(y)", 0, 0, false },
        { "y' = log(y)", 0, -1, false },
        { "y' = log(y)", 0, 1e-30f, true },
        { "y' = 1/x", 0, 1, false },
        { "y' = 1/(x - x)", 2, 1, false },
        { "y' = x^0.5", -1, 0, false },
        { "y' = x^2", -1, 0, true },
        { "y' = (-8)^(1/3)*0", 0, 0, false },
        { "y' = x^-1", 0, 0, false },
        { "y' = x^0", 0, 0, true },
        { "y' = asin(y)", 0, 1.5f, false },
        { "y' = acos(y)", 0, -1.01f, false },
        { "y' = asin(y)", 0, -1, true },
        { "y' = exp(y)", 0, 1000, false },
        { "y' = exp(y)*0", 0, 1000, false },
        { "y' = exp(y)", 0, 88, true },
        // Finite in long double, too large for the float it is stored as.
        { "y' = 1e300", 0, 0, false },
        { "x' = 1; y' = 1/y", 0, 0, false },
        { "x' = sqrt(x); y' = 1", -1, 0, false },
        { "x' = 0; y' = 1", 3, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.text) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        const formula::Formula f = parse_rhs(c.text);
        // The formula's own shape picks the equation number, and the call below must use the
        // matching instance of rf_n.
        const numeric::Model m { f.pair ? lab_system : lab_equation, &f };
        bool undefined = false;
        const float slope = f.pair ? rhs::rf_n<lab_system>(m, c.x, c.y, undefined)
                                   : rhs::rf_n<lab_equation>(m, c.x, c.y, undefined);
        // The flag carries the distinction that the returned slope loses. In the last row x' = 0
        // and y' = 1 give the vertical marker, yet the point is defined.
        EXPECT_EQ(undefined, !c.defined);
        // Undefined, and a vertical direction x' = 0, give the marker.
        if (!c.defined || std::strncmp(c.text, "x' = 0", 6) == 0) {
            EXPECT_EQ(slope, rhs::vertical_slope);
        }
    }
}

// The evaluation itself, in long double and in duals: every value on the
// way must be finite as a double, whatever the float a slope is stored in
// would make of the result.
TEST(Formula, ValuesBeyondDoubleAreUndefined)
{
    constexpr ld inf = std::numeric_limits<ld>::infinity();
    // Rows come in pairs around the limit. The logarithm of the largest double is about 709.8, so
    // exp(700) is defined here, although it is far too large for a float, and exp(800) is not.
    // Several rows would end in a harmless number if only the result were checked: atan of 1e600
    // is near pi/2, and anything to the power 0 is 1.
    const struct {
        const char* text;
        ld x, y;
        bool defined;
    } cases[] = {
        { "y' = exp(y)", 0, 800, false },
        { "y' = exp(y)", 0, 700, true },
        // Finite in long double, beyond double: a function, a division, a
        // difference and a product that would bring it back.
        { "y' = atan(1e300*1e300)", 0, 0, false },
        { "y' = atan(x*1e300*1e300)", 1, 0, false },
        { "y' = 1e300*1e300/1e300", 0, 0, false },
        { "y' = x*1e300*1e300 - x*1e300*1e300", 1, 0, false },
        { "y' = y*1e300*1e300*1e-300", 1, 1, false },
        { "y' = (y + 1e300*1e300)^0", 1, 1, false },
        { "y' = y*1e300*10", 0, 1, true },
        // A variable that is not finite, alone or negated.
        { "y' = y", 0, inf, false },
        { "y' = -y", 0, inf, false },
        { "y' = x", std::numeric_limits<ld>::quiet_NaN(), 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const formula::Formula f = parse_rhs(c.text);
        const ld vars[2] = { c.x, c.y };
        ld v = 0;
        EXPECT_EQ(formula::evaluate(f.exprs[0], vars, v), c.defined) << v;
        // The same instructions run on dual numbers, which carry the derivatives by x and y along
        // with the value. Both evaluations must accept and refuse the same inputs, or a slope
        // could exist at a point where its derivatives are reported as undefined, or the reverse.
        const numeric::Dual<ld> duals[2] = { numeric::variable_x(c.x), numeric::variable_y(c.y) };
        numeric::Dual<ld> d;
        EXPECT_EQ(formula::evaluate(f.exprs[0], duals, d), c.defined) << d.v;
    }
}

struct ErrorCase {
    std::string text;
    // Counted from 1, and it may lie one past the end: "y' = " has five characters and its missing
    // value is reported at column 6.
    int column;
    // Only a part of the message is needed, since it is looked up with find. The text around it
    // may change without touching the row.
    const char *en, *ru; // what the message says, in each language
};

TEST(Formula, ErrorsNameTheirColumn)
{
    // The rows for the limits can be counted out. After the five characters of "y' = ", 496 digits
    // make 501 characters, and column 501 is the first one too many. In both nesting rows the
    // error falls on the 51st character after the prefix, 5 + 51 = 56: the last parenthesis in
    // one, the x behind 50 minus signs in the other.
    const ErrorCase cases[] = {
        { "", 1, "the formula is empty", "формула пуста" },
        { "y = x", 1, "expected y' = ... or x' = ...; y' = ...",
            "ожидается y' = ... или x' = ...; y' = ..." },
        { "y' x", 4, "expected \"=\" after y'", "после y' ожидается \"=\"" },
        { "y' = ", 6, "the formula ends where a value is expected",
            "формула кончается там, где ожидается значение" },
        { "y' = x +", 9, "ends where a value is expected", "кончается там, где ожидается" },
        { "y' = (x + 1", 12, "expected \")\" to close the \"(\" at column 6",
            "ожидается \")\", закрывающая \"(\" из столбца 6" },
        { "y' = sin x", 10, "expected \"(\" after sin", "после sin ожидается \"(\"" },
        { "y' = sin(x", 11, "expected \")\" to close sin(", "ожидается \")\", закрывающая sin(" },
        { "y' = z*2", 6,
            "unknown name \"z\" (known: x, y, a, pi and the functions sqrt, exp, log, sin, cos, "
            "tan, atan, asin, acos, abs)",
            "неизвестное имя \"z\" (известны: x, y, a, pi и функции sqrt, exp, log, sin, cos, tan, "
            "atan, asin, acos, abs)" },
        { "y' = x $ 2", 8, "unexpected \"$\"", "лишний знак \"$\"" },
        { "y' = 1e+", 9, "expected the digits of an exponent", "ожидаются цифры порядка" },
        { "y' = 1e999", 6, "the number 1e999 is too large", "число 1e999 слишком велико" },
        // Numbers as C reads them: a digit before or after the point.
        { "y' = .e5", 6, "expected a number", "ожидается число" },
        { "y' = x + .E-3", 10, "expected a number", "ожидается число" },
        { "y' = .", 6, "expected a number", "ожидается число" },
        { "y' = x; y' = y", 9, "expected the end of the formula: y' = ...",
            "ожидается конец формулы: y' = ..." },
        { "x' = y", 7, "expected \"; y' = ...\" after the first part",
            "после первой части ожидается \"; y' = ...\"" },
        { "x' = y; x' = 1", 9, "expected y' = ...", "ожидается y' = ..." },
        { "y' = x)", 7, "unexpected \")\"", "лишний знак \")\"" },
        { "y' = «x»", 6, "unexpected \"«\"", "лишний знак \"«\"" },
        { "y' = a + «", 10, "unexpected", "лишний знак" },
        { "y' = " + std::string(496, '1'), 501, "longer than 500 characters",
            "длиннее 500 символов" },
        { "y' = " + std::string(51, '(') + "x" + std::string(51, ')'), 56, "nested deeper than 50",
            "глубже 50" },
        { "y' = " + std::string(50, '-') + "x", 56, "nested deeper than 50", "глубже 50" },
        // A name close to a known one is named.
        { "y' = ln(x)", 6, "unknown name \"ln\"; did you mean log?",
            "неизвестное имя \"ln\"; может быть, log?" },
        { "y' = arctan(y)", 6, "did you mean atan?", "может быть, atan?" },
        { "y' = Sin(x)", 6, "did you mean sin?", "может быть, sin?" },
        { "y' = PI*x", 6, "did you mean pi?", "может быть, pi?" },
        { "y' = sqr(x)", 6, "did you mean sqrt?", "может быть, sqrt?" },
        { "y' = exp(x) + aa", 15, "unknown name \"aa\" (known",
            "неизвестное имя \"aa\" (известны" },
        // A missing "*" between two operands.
        { "y' = a x y", 8, "write * between a and x", "между a и x нужен знак *" },
        { "y' = 2x", 7, "write * between 2 and x", "между 2 и x нужен знак *" },
        { "y' = 0.5 (x + 1)", 10, "write * between 0.5 and (", "между 0.5 и ( нужен знак *" },
        { "y' = (x + 1)(x - 1)", 13, "write * between ) and (", "между ) и ( нужен знак *" },
        // A comma: between two equations, or a decimal one.
        { "x' = y, y' = -x", 7, "separate the two equations with ;",
            "разделите два уравнения знаком ;" },
        { "x' = y; y' = 0,5*x", 15, "write a decimal point, not a comma: 0.5",
            "дробную часть отделяет точка, а не запятая: 0.5" },
        { "y' = sin(2,25*x)", 11, "not a comma: 2.25", "а не запятая: 2.25" },
        { "y' = (x, y)", 8, "unexpected \",\"", "лишний знак \",\"" },
        { "y' = x ∓ 1", 8, "unexpected \"∓\"", "лишний знак \"∓\"" },
    };
    const formula::Parameters params { { "a", 2 } };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        for (const Language l : { Language::en, Language::ru }) {
            // The language must be set before the parse, because the parser writes the finished
            // message into e. The column has to be the same in both languages.
            set_language(l);
            // A fresh formula and error for each parse, so that a column or message left from the
            // previous one can't satisfy the checks.
            formula::Formula f;
            formula::Error e;
            ASSERT_FALSE(formula::parse(c.text, formula::rhs_form(), params, f, e));
            EXPECT_EQ(e.column, c.column) << e.text;
            const char* says = l == Language::en ? c.en : c.ru;
            EXPECT_NE(e.text.find(says), std::string::npos) << e.text;
        }
    }
    // The language is shared state that outlives the test, so it is left at a stated value for the
    // tests that run afterwards.
    set_language(Language::ru);
}

// The signs a word processor puts for minus and times are read as "-" and
// "*": the same instructions as the ASCII formula, the same columns.
TEST(Formula, PastedSignsReadAsTheirAscii)
{
    const struct {
        std::string pasted, ascii;
    } cases[] = {
        { "y' = \u2212x\u00D7y", "y' = -x*y" },
        { "y' = 2\u22C5x \u2013 1", "y' = 2*x - 1" },
        { "x' = y; y' = \u2212sin(x) \u2212 0.1\u00B7y", "x' = y; y' = -sin(x) - 0.1*y" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(formula::normalized(c.pasted), c.ascii);
        // The parser gets the pasted text as it is, not the result of normalized, so this also
        // checks that parsing accepts the signs by itself.
        const formula::Formula pasted = parse_rhs(c.pasted), ascii = parse_rhs(c.ascii);
        // Equal sizes are required before the loop, which indexes both lists with one counter.
        ASSERT_EQ(pasted.exprs.size(), ascii.exprs.size());
        for (size_t i = 0; i < ascii.exprs.size(); ++i) {
            // The two formulas are compared by their exact values at one point. Both coordinates
            // are nonzero and differ in sign, so a lost minus or a product read as something else
            // changes the result.
            const long double vars[2] = { 0.3L, -1.7L };
            long double a = 0, b = 0;
            ASSERT_TRUE(formula::evaluate(pasted.exprs[i], vars, a));
            ASSERT_TRUE(formula::evaluate(ascii.exprs[i], vars, b));
            EXPECT_EQ(a, b);
        }
    }
    // A column after a pasted sign counts it as one character.
    formula::Formula f;
    formula::Error e;
    ASSERT_FALSE(formula::parse("y' = \u2212x $", formula::rhs_form(), {}, f, e));
    // The $ is the ninth character. The minus sign takes three bytes in UTF-8, so a count of bytes
    // would give 11.
    EXPECT_EQ(e.column, 9);
}

TEST(Formula, LimitsAcceptWhatFitsThem)
{
    const std::string texts[] = {
        [] {
            std::string t = "y' = x"; // 500 characters
            // The start has 6 characters and each round adds 2, so 247 rounds land on exactly 500.
            // A start of odd length would overshoot to 501 and be refused.
            while (t.size() < 500)
                t += "+x";
            return t;
        }(),
        "y' = " + std::string(49, '(') + "x" + std::string(49, ')'),
        "y' = " + std::string(49, '-') + "x",
    };
    for (const std::string& t : texts) {
        ASSERT_LE(t.size(), 500u);
        SCOPED_TRACE(t.size());
        formula::Formula f = parse_rhs(t);
        ASSERT_EQ(f.exprs.size(), 1u);
        // Each expression records the stack depth it needs. Even the deepest nesting the parser
        // accepts must stay within max_stack.
        EXPECT_LE(f.exprs[0].stack, formula::max_stack);
    }
}

TEST(Formula, ExactFormsTakeTheirOwnVariables)
{
    formula::Formula f;
    formula::Error e;
    ASSERT_TRUE(formula::parse("y = y0*exp(x - x0)", formula::exact_form(), {}, f, e)) << e.text;
    EXPECT_FALSE(f.pair);
    // The same f is parsed into again: pair changes from false to true, so nothing of the earlier
    // formula may remain in it.
    ASSERT_TRUE(formula::parse("x = x0*cos(t); y = y0 - t", formula::exact_form(), {}, f, e))
        << e.text;
    EXPECT_TRUE(f.pair);
    // The slots of this form are t, x0, y0. The second expression, y0 - t, is then 5 - 2 = 3.
    const ld vars[3] = { 2, 3, 5 };
    ld v = 0;
    ASSERT_TRUE(formula::evaluate(f.exprs[1], vars, v));
    EXPECT_EQ(v, 3);
    // The variable t belongs to the form with a pair of equations. In a single y = ... it is an
    // unknown name, reported where it stands, at column 5.
    EXPECT_FALSE(formula::parse("y = t", formula::exact_form(), {}, f, e));
    EXPECT_EQ(e.column, 5);
}

TEST(Formula, NumbersAloneAreFoldedOnce)
{
    const formula::Formula f = parse_rhs("y' = 2*(3 + 4)*y - 1/0");
    // 2*(3+4) folds to 14, y goes into the multiplication, and 1/0, which is
    // undefined, stays to be evaluated, its 0 inside the division.
    ASSERT_EQ(f.exprs.size(), 1u);
    const auto& code = f.exprs[0].code;
    // A fatal check, since the lines below index the instructions directly. The five are: 14,
    // times y, 1, divided by 0, subtract.
    ASSERT_EQ(code.size(), 5u);
    EXPECT_EQ(code[0].op, formula::Op::number);
    EXPECT_EQ(code[0].value, 14);
    EXPECT_EQ(code[1].op, formula::Op::mul);
    // The source says where an instruction takes its right operand from. A plain variable or
    // number is used directly and needs no instruction of its own to load it.
    EXPECT_EQ(code[1].src, formula::Src::variable);
    EXPECT_EQ(code[2].op, formula::Op::number);
    EXPECT_EQ(code[3].op, formula::Op::div);
    EXPECT_EQ(code[3].src, formula::Src::number);
    EXPECT_EQ(code[4].op, formula::Op::sub);
    // Here the right operand is the result of 1/0, computed by earlier instructions, so it has to
    // come from the stack.
    EXPECT_EQ(code[4].src, formula::Src::stack);
    const long double vars[2] = { 0, 1 };
    long double v = 0;
    // The formula parses, and the division by zero is reported only on evaluation, whatever x and
    // y are.
    EXPECT_FALSE(formula::evaluate(f.exprs[0], vars, v));
}

} // namespace
