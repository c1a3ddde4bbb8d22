#include "numeric/lab.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::string number_text(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string range_problem(const char* what, double lo, double hi)
{
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi))
        return std::string(what) + ": the range [" + number_text(lo) + ", " + number_text(hi)
            + "] needs min < max";
    return {};
}

std::string bounds_problem(const char* what, float v, float lo, float hi)
{
    if (!(lo > 0) || !(lo <= hi))
        return std::string(what) + ": the bounds [" + number_text(lo) + ", " + number_text(hi)
            + "] need 0 < min <= max";
    if (!(lo <= v && v <= hi))
        return std::string(what) + ": " + number_text(v) + " is outside [" + number_text(lo) + ", "
            + number_text(hi) + "]";
    return {};
}

} // namespace

std::string lab_equation_problem(const LabEquation& e)
{
    std::string p = range_problem("x", e.min_x, e.max_x);
    if (p.empty())
        p = range_problem("y", e.min_y, e.max_y);
    if (p.empty()
        && !(e.min_x <= e.start_x && e.start_x <= e.max_x && e.min_y <= e.start_y
            && e.start_y <= e.max_y))
        p = "start: (" + number_text(e.start_x) + ", " + number_text(e.start_y)
            + ") is not inside the ranges";
    if (p.empty())
        p = bounds_problem("step", e.step, e.step_min, e.step_max);
    if (p.empty() && !(e.step_by > 0))
        p = "step: the increment " + number_text(e.step_by) + " must be above zero";
    if (p.empty())
        p = bounds_problem("tolerance", e.tol, e.tol_min, e.tol_max);
    return p;
}

bool rhs_lab(const RhsOptions& o, Lab& lab, std::string& error)
{
    LabEquation e;
    formula::Error fe;
    if (!formula::parse(o.rhs, formula::rhs_form(), {}, e.rhs, fe)) {
        error = "--rhs: column " + std::to_string(fe.column) + ": " + fe.text;
        return false;
    }
    e.rhs_text = o.rhs;
    // The formula's text stands for its name and caption: ASCII, the same
    // bytes in code page 866.
    e.name = o.rhs;
    e.caption = { o.rhs };
    e.min_x = o.x[0];
    e.max_x = o.x[1];
    e.min_y = o.y[0];
    e.max_y = o.y[1];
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
        error = std::string(option) + p.substr(p.find(':'));
        return false;
    }
    lab = Lab {};
    lab.title = o.rhs;
    lab.equations.push_back(std::move(e));
    return true;
}

std::string with_parameter_values(const std::string& text, const formula::Parameters& parameters)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        bool replaced = false;
        if (close != std::string::npos) {
            const std::string name = text.substr(i + 1, close - i - 1);
            for (const auto& [n, v] : parameters)
                if (n == name) {
                    out += number_text(v);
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

std::string parameter_problem(const LabEquation& e, size_t k, double v)
{
    if (k >= e.parameters.size())
        return "no such parameter";
    const std::string& name = e.parameters[k].first;
    if (k >= e.ranges.size() || !e.ranges[k].turnable)
        return name + " is fixed in the lab (give it { value, min, max, by } to turn it)";
    const ParameterRange& r = e.ranges[k];
    if (!(r.min <= v && v <= r.max))
        return name + ": " + number_text(v) + " is outside [" + number_text(r.min) + ", "
            + number_text(r.max) + "]";
    return {};
}

bool set_lab_parameter(LabEquation& e, size_t k, double v, std::string& error)
{
    if (k >= e.parameters.size()) {
        error = "no such parameter";
        return false;
    }
    formula::Parameters p = e.parameters;
    p[k].second = v;
    // The value is folded into the instructions as the parser reads it: the
    // formulas are parsed again, as from a lab file that gives v.
    formula::Formula rhs, exact;
    formula::Error fe;
    if (!formula::parse(e.rhs_text, formula::rhs_form(), p, rhs, fe)
        || (e.has_exact && !formula::parse(e.exact_text, formula::exact_form(), p, exact, fe))) {
        error = p[k].first + ": column " + std::to_string(fe.column) + ": " + fe.text;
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
    double t
        = static_cast<double>(static_cast<long double>(v) + steps * static_cast<long double>(by));
    if (t < lo)
        t = lo;
    if (t > hi)
        t = hi;
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", t);
    return std::strtod(text, nullptr);
}
