/*
 * Checks an equation's numbers, parameters and exact solution, builds a one-equation lab from
 * command-line options, and changes parameter values afterwards. The functions that look for a
 * problem return a message, empty when they find none, and stop at the first. Later checks rely on
 * earlier ones: lab_equation_problem must pass before start_defined, which converts the start to
 * float without testing it. Parsed formulas have the parameter values folded in, so the typed
 * texts and the parameter list are kept as the source from which set_lab_parameter rebuilds them.
 */
#include "numeric/lab.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "numeric/equations.h"
#include "numeric/lab_texts.h"

namespace {

using ld = long double;

// The screen holds every range in float and divides it into at most this
// many pixels (the screen's width), each of which must have an x of its own.
constexpr int range_pixels = 640;

// The spacing of floats at v.
float float_step(float v)
{
    // The magnitude is taken first, so 2 and -2 both give about 2.4e-7. At FLT_MAX nextafter has
    // nowhere to go and the step is 0.
    return std::nextafter(std::fabs(v), FLT_MAX) - std::fabs(v);
}

std::string range_problem(const char* what, double lo, double hi)
{
    const std::string range = "[" + shortest_text(lo) + ", " + shortest_text(hi) + "]";
    // The comparison is negated so that a NaN fails it, as in the checks below. An empty range, lo
    // equal to hi, is refused too.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi))
        return lab_text(LabText::range_min_max, { what, range });
    // This has to come before the casts below: a double beyond float's range has no defined
    // conversion to float.
    if (!(std::fabs(lo) <= FLT_MAX && std::fabs(hi) <= FLT_MAX))
        return lab_text(LabText::range_beyond_float, { what, range });
    const float a = static_cast<float>(lo), b = static_cast<float>(hi);
    // Ends that fit in float can still lie too far apart: -3e38 to 3e38 is 6e38 wide, above
    // FLT_MAX. The subtraction is done in long double and only its result is narrowed.
    const float width = static_cast<float>(static_cast<ld>(b) - a);
    if (!std::isfinite(width))
        return lab_text(LabText::range_too_wide, { what, range });
    const float step = std::max(float_step(a), float_step(b));
    // Floats are sparsest at the end with the larger magnitude, so the larger step decides. Near
    // 1000 the step is about 6.1e-5 and 640 of them need 0.039, so [1000, 1000.01] is refused. The
    // second condition keeps the width of one pixel a normal float.
    if (!(width >= range_pixels * static_cast<ld>(step) && width / range_pixels >= FLT_MIN))
        return lab_text(LabText::range_too_narrow, { what, range, std::to_string(range_pixels) });
    return {};
}

// A float in the fewest digits that read back as the same float.
std::string float_text(float v)
{
    char text[32];
    // Nine significant digits identify any finite float, so the last pass succeeds where shorter
    // ones fail. 0.1f stops at "0.1", though as a double it prints as 0.100000001490116.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v)
            break;
    }
    return text;
}

// Tests the bounds before the value, so a wrong bound is reported as such and not as a value
// outside it. Equal bounds are allowed and leave v one possible value.
std::string bounds_problem(const char* what, float v, float lo, float hi)
{
    if (!(lo > 0) || !(lo <= hi))
        return lab_text(
            LabText::bounds_order, { what, "[" + float_text(lo) + ", " + float_text(hi) + "]" });
    if (!(lo >= FLT_MIN))
        return lab_text(LabText::bounds_subnormal, { what, float_text(lo) });
    if (!(lo <= v && v <= hi))
        return lab_text(LabText::outside,
            { what, float_text(v), "[" + float_text(lo) + ", " + float_text(hi) + "]" });
    return {};
}

} // namespace

std::string shortest_text(double v)
{
    char text[32];
    // Seventeen digits identify any finite double. 0.1 stops at the first pass, while the sum 0.1
    // + 0.2 needs all of them: 0.30000000000000004.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v)
            break;
    }
    return text;
}

bool start_inside(double x, double y, double min_x, double max_x, double min_y, double max_y)
{
    // Beyond float no point is inside (and none can be made a float).
    for (const double v : { x, y, min_x, max_x, min_y, max_y })
        if (!(std::fabs(v) <= FLT_MAX))
            return false;
    // Rounding both sides lets a start just past an edge count as on it: with max_x = 1, x =
    // 1.00000001 becomes 1.0f and is inside.
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return static_cast<float>(min_x) <= fx && fx <= static_cast<float>(max_x)
        && static_cast<float>(min_y) <= fy && fy <= static_cast<float>(max_y);
}

// Callers read the words before the first colon as the name of the field at fault, so a message
// added here must begin with that name and a colon.
std::string lab_equation_problem(const LabEquation& e)
{
    std::string p = range_problem("x", e.min_x, e.max_x);
    if (p.empty())
        p = range_problem("y", e.min_y, e.max_y);
    if (p.empty() && !start_inside(e.start_x, e.start_y, e.min_x, e.max_x, e.min_y, e.max_y))
        p = lab_text(LabText::start_outside,
            { "(" + shortest_text(e.start_x) + ", " + shortest_text(e.start_y) + ")" });
    if (p.empty())
        p = bounds_problem("step", e.step, e.step_min, e.step_max);
    if (p.empty() && !(e.step_by > 0))
        p = lab_text(LabText::increment_zero, { float_text(e.step_by) });
    if (p.empty() && !e.rhs.pair) {
        // An equation in x steps x across its range: the smallest step must
        // move it at either end.
        const float far = std::max(
            std::fabs(static_cast<float>(e.min_x)), std::fabs(static_cast<float>(e.max_x)));
        // In float, 1000000 + 0.01 is 1000000 again, because floats there are 0.0625 apart, and x
        // would stand still. A pair is exempt since its step advances t.
        if (far + e.step_min == far)
            p = lab_text(LabText::step_cannot_move, { float_text(e.step_min), float_text(far) });
    }
    if (p.empty())
        p = bounds_problem("tolerance", e.tol, e.tol_min, e.tol_max);
    return p;
}

bool start_defined(const LabEquation& e)
{
    // The model holds a pointer to e.rhs, not a copy, so e must outlive it. The template argument
    // below has to match the kind chosen here.
    const numeric::Model m { e.rhs.pair ? lab_system : lab_equation, &e.rhs };
    const float x = static_cast<float>(e.start_x), y = static_cast<float>(e.start_y);
    bool undefined = false;
    if (e.rhs.pair)
        rhs::rf_n<lab_system>(m, x, y, undefined);
    else
        rhs::rf_n<lab_equation>(m, x, y, undefined);
    return !undefined;
}

std::string exact_problem(const LabEquation& e)
{
    if (!e.has_exact)
        return {};
    using D = numeric::Dual<ld>;
    const ld x0 = e.start_x, y0 = e.start_y;
    const bool system = e.rhs.pair;
    const char* var = system ? "t" : "x";
    // With exact_check_steps = 3, k runs from 0 to 6 and n takes 0, 1, -1, 2, -2, 3, -3.
    for (int k = 0; k <= 2 * exact_check_steps; ++k) {
        // The start first, then steps to either side.
        const int n = k == 0 ? 0 : (k % 2 == 1 ? (k + 1) / 2 : -(k / 2));
        const ld at = (system ? 0 : x0) + n * static_cast<ld>(e.step);
        const D vars[3] = { numeric::variable_x(at), x0, y0 };
        // The solution and its derivative by x (by t): y, y' or x, x', y, y'.
        D sol[2] = { numeric::variable_x(at), D() };
        bool defined = true;
        // A single formula has one expression, which goes to sol[1] because sol[0] already holds
        // x. A pair fills both slots.
        for (size_t i = 0; i < e.exact.exprs.size(); ++i)
            defined = defined && formula::evaluate(e.exact.exprs[i], vars, sol[system ? i : 1]);
        if (!defined) {
            // Only the start must be defined. Elsewhere a solution may leave its domain, as a
            // square root does on one side, and that point is skipped.
            if (n == 0)
                return lab_text(LabText::exact_undefined_at_start);
            continue;
        }
        const ld point[2] = { sol[0].v, sol[1].v };
        if (n == 0) {
            // Through the start point itself.
            for (int i = system ? 0 : 1; i < 2; ++i) {
                const ld want = i == 0 ? x0 : y0;
                // The added 1 keeps the limit from vanishing at zero: a wanted 0 allows 1e-9, a
                // wanted 100 allows 1.01e-7.
                if (std::fabs(point[i] - want) > exact_tolerance * (std::fabs(want) + 1))
                    return lab_text(LabText::exact_not_through_start,
                        { var, shortest_text(static_cast<double>(at)), i == 0 ? "x" : "y",
                            shortest_text(static_cast<double>(point[i])),
                            shortest_text(static_cast<double>(want)) });
            }
        }
        // Its derivative against the right-hand side there, within what a
        // relative rounding of the point would change the right-hand side by.
        const D duals[2] = { numeric::variable_x(point[0]), numeric::variable_y(point[1]) };
        for (size_t i = 0; i < e.rhs.exprs.size(); ++i) {
            D f;
            if (!formula::evaluate(e.rhs.exprs[i], duals, f))
                break;
            const ld slope = sol[system ? i : 1].dx;
            // The partial derivatives times the coordinates measure rounding that cancellation
            // hides. For y' = x - y at (1000, 1000), f.v is 0 but the scale is at least 2000, so a
            // slope of 1e-7 passes. If every term is 0, the strict comparison below still passes.
            const ld scale = std::fabs(f.v) + std::fabs(f.dx * point[0])
                + std::fabs(f.dy * point[1]) + std::fabs(slope);
            if (std::fabs(slope - f.v) > exact_tolerance * scale) {
                const char* name = system ? (i == 0 ? "x'" : "y'") : "y'";
                return lab_text(LabText::exact_slope,
                    { var, shortest_text(static_cast<double>(at)), name,
                        shortest_text(static_cast<double>(slope)),
                        shortest_text(static_cast<double>(f.v)) });
            }
        }
    }
    return {};
}

std::string printable(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters. As unsigned they are copied unchanged, so non-ASCII text survives.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (u < 0x20 || u == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", u);
            out += code;
        } else
            out += c;
    }
    return out;
}

bool rhs_lab(const RhsOptions& o, Lab& lab, std::string& error)
{
    LabEquation e;
    formula::Error fe;
    for (const auto& [name, value] : o.params) {
        const std::string problem = parameter_name_problem(name);
        if (!problem.empty()) {
            error = printable("--param: " + problem);
            return false;
        }
    }
    if (!formula::parse(o.rhs, formula::rhs_form(), o.params, e.rhs, fe)) {
        error = printable(
            lab_text(LabText::option_column, { "--rhs", std::to_string(fe.column), fe.text }));
        return false;
    }
    e.rhs_text = o.rhs;
    e.parameters = o.params;
    // Default ranges are not turnable, so parameter_problem reports these parameters as fixed.
    e.ranges.assign(o.params.size(), ParameterRange {});
    // The formula's text stands for its name and caption: ASCII, the same
    // bytes in code page 866.
    const std::string shown = formula::normalized(o.rhs);
    e.name = shown;
    e.caption = { shown };
    e.min_x = o.x[0];
    e.max_x = o.x[1];
    e.min_y = o.y[0];
    e.max_y = o.y[1];
    // With huge ends the sum may overflow, but lab_equation_problem tests the ranges before the
    // start, so the range is what gets reported.
    e.start_x = o.start_given ? o.start[0] : (e.min_x + e.max_x) / 2;
    e.start_y = o.start_given ? o.start[1] : (e.min_y + e.max_y) / 2;
    if (o.step_given)
        e.step = static_cast<float>(o.step);
    if (o.tol_given)
        e.tol = static_cast<float>(o.tol);
    const std::string p = lab_equation_problem(e);
    if (!p.empty()) {
        // The option that gave the value, in the option's own words.
        const char* option = p.rfind("x:", 0) == 0 ? "--x"
            : p.rfind("y:", 0) == 0                ? "--y"
            : p.rfind("start:", 0) == 0            ? "--start"
            : p.rfind("step:", 0) == 0             ? "--step"
                                                   : "--tol";
        // The message's own field name is cut off at the colon: "tolerance: ..." becomes "--tol:
        // ...". The text must contain a colon, or substr throws.
        error = std::string(option) + p.substr(p.find(':'));
        return false;
    }
    // The caller's lab is first touched here, so a failure above leaves it as it was.
    lab = Lab {};
    lab.title = shown;
    lab.equations.push_back(std::move(e));
    return true;
}

std::string with_parameter_values(const std::string& text, const formula::Parameters& parameters)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The search takes the nearest closing brace. In "{{mu}" the first try looks up "{mu",
        // finds nothing and copies one brace; the next character then starts a proper match.
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        bool replaced = false;
        if (close != std::string::npos) {
            const std::string name = text.substr(i + 1, close - i - 1);
            for (const auto& [n, v] : parameters)
                if (n == name) {
                    out += shortest_text(v);
                    // Moves to the closing brace, which the loop's increment then passes. The
                    // inserted value is not scanned again.
                    i = close;
                    replaced = true;
                    break;
                }
        }
        if (!replaced)
            out += text[i];
    }
    return out;
}

std::string parameter_name_problem(const std::string& name)
{
    // Names a parameter cannot take: the variables, the constant and the
    // functions.
    constexpr std::string_view reserved[] = { "x", "y", "t", "x0", "y0", "pi", "sqrt", "exp", "log",
        "sin", "cos", "tan", "atan", "asin", "acos", "abs" };
    // The empty test comes first so that name[0] is read only when there is one. Letters are
    // compared as ASCII ranges, independent of the locale.
    bool identifier = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name)
        identifier = identifier
            && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_');
    if (!identifier)
        return lab_text(LabText::not_a_name, { name });
    // The comparison is case-sensitive: "pi" is refused, "Pi" is accepted.
    for (std::string_view r : reserved)
        if (name == r)
            return lab_text(LabText::reserved_name, { name });
    return {};
}

std::string parameter_problem(const LabEquation& e, size_t k, double v)
{
    if (k >= e.parameters.size())
        return lab_text(LabText::no_such_parameter);
    const std::string& name = e.parameters[k].first;
    // A parameter without an entry in ranges counts as fixed, which also keeps the index below in
    // bounds.
    if (k >= e.ranges.size() || !e.ranges[k].turnable)
        return lab_text(LabText::parameter_fixed, { name });
    const ParameterRange& r = e.ranges[k];
    if (!(r.min <= v && v <= r.max))
        return lab_text(LabText::outside,
            { name, shortest_text(v),
                "[" + shortest_text(r.min) + ", " + shortest_text(r.max) + "]" });
    return {};
}

bool set_lab_parameter(LabEquation& e, size_t k, double v, std::string& error)
{
    if (k >= e.parameters.size()) {
        error = lab_text(LabText::no_such_parameter);
        return false;
    }
    // The new value goes into a copy, and both formulas are parsed into locals, so a failure
    // leaves e consistent. The range is not tested here; parameter_problem does that.
    formula::Parameters p = e.parameters;
    p[k].second = v;
    // The value is folded into the instructions as the parser reads it: the
    // formulas are parsed again, as from a lab file that gives v.
    formula::Formula rhs, exact;
    formula::Error fe;
    if (!formula::parse(e.rhs_text, formula::rhs_form(), p, rhs, fe)
        || (e.has_exact && !formula::parse(e.exact_text, formula::exact_form(), p, exact, fe))) {
        error
            = lab_text(LabText::option_column, { p[k].first, std::to_string(fe.column), fe.text });
        return false;
    }
    e.parameters = std::move(p);
    e.rhs = std::move(rhs);
    if (e.has_exact)
        e.exact = std::move(exact);
    return true;
}

double turned_parameter(double v, double by, int steps, double lo, double hi)
{
    // A negative count of steps turns the value down.
    double t
        = static_cast<double>(static_cast<long double>(v) + steps * static_cast<long double>(by));
    if (t < lo)
        t = lo;
    if (t > hi)
        t = hi;
    char text[32];
    // Twelve digits drop the binary residue of the sum: 0.7 turned up once by 0.1 gives
    // 0.7999999999999999, which prints as "0.8" and reads back as 0.8.
    std::snprintf(text, sizeof text, "%.12g", t);
    return std::strtod(text, nullptr);
}
