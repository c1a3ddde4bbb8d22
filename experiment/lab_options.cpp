// The lab options and the reading of their numbers.
#include "experiment/lab_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "numeric/lab_file.h"
#include "platform/paths.h"
#include "platform/texts.h"

namespace {

// The help of each option on the program's and on a record command's line,
// in Russian and in English.
struct LabHelp {
    // The key option() searches by, so it must match the name passed there character for
    // character.
    const char* name;
    const char* value;
    // Two texts, since one option can mean different things on the two lines: without --start the
    // program takes the centre of the ranges, a record command the catalogue's point.
    Bilingual program;
    Bilingual record;
};

// The order of rows has no effect on the order of the options, which lab_options sets; option()
// finds a row by its name. In each pair the Russian text comes first, then the English, as in the
// calls of say().
const LabHelp helps[] = {
    { "--lab", "FILE",
        { "уравнения файла работы вместо уравнений каталога",
            "the equations of a lab file in place of the catalogue's" },
        { "файл работы: --equation K - его K-е уравнение",
            "a lab file: --equation K is its K-th equation" } },
    { "--rhs", "FORMULA",
        { "работа из одного набранного уравнения: \"y' = EXPR\"\nили \"x' = EXPR; y' = EXPR\"",
            "a lab of one typed equation: \"y' = EXPR\" or\n\"x' = EXPR; y' = EXPR\"" },
        { "набранное уравнение вместо --equation:\n\"y' = EXPR\" или \"x' = EXPR; y' = EXPR\"",
            "a typed equation instead of --equation:\n\"y' = EXPR\" or \"x' = EXPR; y' = "
            "EXPR\"" } },
    { "--x", "A,B", { "его пределы по x (по умолчанию -2,2)", "its x range (default -2,2)" },
        { "пределы --rhs по x (по умолчанию -2,2)", "the x range of --rhs (default -2,2)" } },
    { "--y", "C,D", { "его пределы по y (по умолчанию -2,2)", "its y range (default -2,2)" },
        { "пределы --rhs по y (по умолчанию -2,2)", "the y range of --rhs (default -2,2)" } },
    { "--start", "X,Y",
        { "его начальная точка (по умолчанию - центр пределов)",
            "its start point (default: the centre of the ranges)" },
        { "начальная точка (по умолчанию - из каталога)",
            "the start point (default: the catalogue's)" } },
    { "--step", "H",
        { "его шаг (по умолчанию 0.1, от 0.01 до 1)", "its step (default 0.1, within 0.01..1)" },
        { "шаг (по умолчанию - из каталога); ещё раз - ещё шаги",
            "the step (default: the catalogue's); again for more steps" } },
    { "--tol", "E",
        { "его точность (по умолчанию 0.05, от 0.001 до 0.5)",
            "its tolerance (default 0.05, within 0.001..0.5)" },
        { "точность метода с контролем шага (по умолчанию -\nиз каталога)",
            "the controlled method's tolerance (default: the catalogue's)" } },
    { "--param", "NAME=V",
        { "параметр NAME из --lab равен V, в его пределах;\nпостоянная из --rhs; ещё раз - ещё "
          "параметры",
            "parameter NAME of --lab set to V, within its range;\na constant of --rhs; again for "
            "more" },
        { "параметр NAME из --lab равен V, в его пределах;\nпостоянная из --rhs; ещё раз - ещё "
          "параметры",
            "parameter NAME of --lab set to V, within its range;\na constant of --rhs; again for "
            "more" } },
};

// Joins a reader callback with its row of `helps`, choosing the help text by the command. The
// callback is moved into the result on either return, so it is used once.
CommandOption option(const char* name, LabCommand command, TakeOption take)
{
    for (const LabHelp& h : helps)
        if (std::string(h.name) == name)
            return { h.name, h.value, command == LabCommand::program ? h.program : h.record,
                std::move(take) };
    // A name without a row still gives a working option, but with an empty value name and empty
    // help; a new option therefore needs its row in the table too.
    return { name, "", {}, std::move(take) };
}

// One --param NAME=VALUE.
bool read_param(const std::string& pair, std::string& name, double& v, std::string& error)
{
    // The first "=" splits the pair: "mu=3" gives the name mu and the text 3, while "a=b=3" gives
    // a and "b=3", which parse_number then refuses.
    const size_t eq = pair.find('=');
    // Without "=" eq is npos and this takes the whole string, which is harmless because the test
    // below refuses the pair before the name is used.
    name = pair.substr(0, eq);
    if (eq == std::string::npos || name.empty()) {
        error = say("--param: \"{1}\" - не NAME=VALUE (как mu=3)",
            "--param: \"{1}\" is not NAME=VALUE (as mu=3)", { printable(pair) });
        return false;
    }
    // The name goes into the label, so a bad value is reported as "--param mu: ...". An empty
    // value, as in "mu=", is refused there as well.
    return parse_number("--param " + name, pair.substr(eq + 1), v, error);
}

} // namespace

// Each callback reads one option on its own and records it in `in` with its flag. Rules between
// options wait for check_lab_input, as the options may come in any order, and the lab itself is
// built later still, by build_program_lab for the program.
std::vector<CommandOption> lab_options(LabInput& in, LabCommand command)
{
    const bool record = command == LabCommand::record;
    CommandOption lab = option("--lab", command, [&in, record](const std::string& v, std::string&) {
        // An empty name stays empty: the reading refuses it.
        in.lab = record && !v.empty() ? absolute_path(v) : v;
        in.lab_given = true;
        return true;
    });
    // The formula is kept as typed text and always accepted here; a mistake in it can only surface
    // when the lab is built from it.
    CommandOption rhs = option("--rhs", command, [&in](const std::string& v, std::string&) {
        in.rhs.rhs = v;
        in.rhs_given = true;
        return true;
    });
    std::vector<CommandOption> options;
    // The program names its lab file first, a record command its formula,
    // which stands in for --equation.
    if (record) {
        options.push_back(std::move(rhs));
        options.push_back(std::move(lab));
    } else {
        options.push_back(std::move(lab));
        options.push_back(std::move(rhs));
    }
    // parse_point writes the two ends only when both are read, so a refused value leaves the
    // earlier range in place while the flag becomes false.
    options.push_back(option("--x", command, [&in](const std::string& v, std::string& error) {
        in.rhs.x_given = parse_point("--x", v, in.rhs.x[0], in.rhs.x[1], error);
        return in.rhs.x_given;
    }));
    options.push_back(option("--y", command, [&in](const std::string& v, std::string& error) {
        in.rhs.y_given = parse_point("--y", v, in.rhs.y[0], in.rhs.y[1], error);
        return in.rhs.y_given;
    }));
    options.push_back(option("--start", command, [&in](const std::string& v, std::string& error) {
        in.start_given = parse_point("--start", v, in.x0, in.y0, error);
        return in.start_given;
    }));
    options.push_back(
        option("--step", command, [&in, record](const std::string& v, std::string& error) {
            double h = 0;
            // Reads into a local, so that in.step changes only after all the checks below have
            // passed.
            if (!parse_float("--step", v, h, error))
                return false;
            // The test is on the float, not the double: 1e-50 is not zero as a double but rounds
            // to zero as a float, and is refused here. The sign is free, so -0.1 passes this test
            // and the next.
            if (static_cast<float>(h) == 0) {
                error = say("--step: шаг не может быть нулём", "--step: the step must not be zero");
                return false;
            }
            // A step runs in float; below the normal floats it is all rounding.
            if (!(std::fabs(static_cast<float>(h)) >= std::numeric_limits<float>::min())) {
                error = say("--step: {1} меньше наименьшего нормального float, 1.17549435e-38",
                    "--step: {1} is below the smallest normal float, 1.17549435e-38", { v });
                return false;
            }
            if (in.step_given && !record) {
                error
                    = say("--step: программа берёт один шаг", "--step: the program takes one step");
                return false;
            }
            // For a record command "--step 0.1 --step 0.05" leaves step = 0.1 and more_steps = {
            // 0.05 }. The flag, still false at the first one, tells the two cases apart, so it
            // must be set after this choice.
            if (in.step_given)
                in.more_steps.push_back(h);
            else
                in.step = h;
            in.step_given = true;
            return true;
        }));
    options.push_back(option("--tol", command, [&in](const std::string& v, std::string& error) {
        double e = 0;
        if (!parse_float("--tol", v, e, error))
            return false;
        // Tested as float: a negative number and one that rounds to zero, such as 1e-50, both stop
        // here. A value like 1e-40 is above zero but subnormal, and falls to the next test with
        // its own message.
        if (!(static_cast<float>(e) > 0)) {
            error = say("--tol: точность должна быть больше нуля",
                "--tol: the tolerance must be above zero");
            return false;
        }
        if (!usable_tolerance(static_cast<float>(e))) {
            error = say("--tol: {1} меньше наименьшего нормального float, 1.17549435e-38",
                "--tol: {1} is below the smallest normal float, 1.17549435e-38", { v });
            return false;
        }
        in.tol = e;
        in.tol_given = true;
        return true;
    }));
    options.push_back(option("--param", command, [&in](const std::string& v, std::string&) {
        // Checked against the lab once it is read.
        in.params.push_back(v);
        return true;
    }));
    return options;
}

// Judges by the flags alone, so it must run after the whole command line is read. The tests go
// from the general to the particular, and the first that fails gives the message.
bool check_lab_input(const LabInput& in, LabCommand command, std::string& error)
{
    if (in.lab_given && in.rhs_given) {
        error = say("--lab и --rhs вместе не даются", "--lab and --rhs cannot be used together");
        return false;
    }
    if (!in.params.empty() && !in.lab_given && !in.rhs_given) {
        error = say("--param - ключ --lab или --rhs: у уравнений каталога их нет",
            "--param belongs to --lab or --rhs: the catalogue's equations have none");
        return false;
    }
    // With --rhs the options listed below all have an equation to belong to, so nothing is left to
    // refuse.
    if (in.rhs_given)
        return true;
    const bool program = command == LabCommand::program;
    // For a record command the last three entries are forced to false: "--lab F --start 0,1" is
    // accepted there but refused for the program. With several misplaced options, the first in
    // this table is named.
    const std::pair<const char*, bool> given[] = {
        { "--x", in.rhs.x_given },
        { "--y", in.rhs.y_given },
        { "--start", program && in.start_given },
        { "--step", program && in.step_given },
        { "--tol", program && in.tol_given },
    };
    for (const auto& [name, is_given] : given) {
        if (is_given) {
            error = say("{1} - ключ --rhs", "{1} belongs to --rhs", { name });
            return false;
        }
    }
    return true;
}

// The returned command's callbacks and check keep a reference to `in`, so `in` must outlive the
// command, not just this call.
Command with_lab_options(Command program, LabInput& in)
{
    for (CommandOption& o : lab_options(in, LabCommand::program))
        program.options.push_back(std::move(o));
    // The old check is moved into the closure before program.check is assigned, so the new one can
    // call it without calling itself. It may be empty, hence the test of `own`; it does not run
    // when the lab options are refused.
    program.check = [&in, own = std::move(program.check)](
                        const ParsedCommand& parsed, std::string& error) {
        return check_lab_input(in, LabCommand::program, error) && (!own || own(parsed, error));
    };
    return program;
}

// Expects input that check_lab_input has passed: were both flags set, the lab file would be taken
// and the formula ignored.
bool build_program_lab(const LabInput& in, Lab& lab, std::string& error)
{
    // Cleared first, so that equations left in `lab` by an earlier call cannot pass for the result
    // when no lab is given.
    lab = Lab {};
    if (in.lab_given)
        return read_lab_file(in.lab, lab, error) && apply_lab_params(in.params, lab, error);
    if (!in.rhs_given)
        return true;
    // A copy, as `in` is const. It already has the formula and the ranges; the start, step and
    // tolerance are held outside RhsOptions in LabInput, because a record command takes them
    // without --rhs too, and are carried over here.
    RhsOptions r = in.rhs;
    r.start_given = in.start_given;
    r.start[0] = in.x0;
    r.start[1] = in.y0;
    r.step_given = in.step_given;
    r.step = in.step;
    r.tol_given = in.tol_given;
    r.tol = in.tol;
    // The order matters: the constants must be in r.params before rhs_lab builds the equation from
    // r.
    return typed_params(in.params, r.params, error) && rhs_lab(r, lab, error);
}

bool typed_params(
    const std::vector<std::string>& params, formula::Parameters& out, std::string& error)
{
    // The result comes from `params` alone. After a failure `out` holds the pairs read before the
    // bad one.
    out.clear();
    for (const std::string& pair : params) {
        std::string name;
        double v = 0;
        if (!read_param(pair, name, v, error))
            return false;
        // Given again, a name takes the later value, as for a lab.
        auto same = std::find_if(
            out.begin(), out.end(), [&name](const auto& p) { return p.first == name; });
        // A name keeps the place of its first mention: a=1, b=2, a=3 gives a=3, b=2.
        if (same == out.end())
            out.emplace_back(name, v);
        else
            same->second = v;
    }
    return true;
}

// Changes `lab` in place, pair by pair, so after false it may hold some of the new values and
// should be dropped by the caller.
bool apply_lab_params(const std::vector<std::string>& params, Lab& lab, std::string& error)
{
    for (const std::string& pair : params) {
        std::string name;
        double v = 0;
        if (!read_param(pair, name, v, error))
            return false;
        bool found = false;
        for (LabEquation& e : lab.equations)
            for (size_t k = 0; k < e.parameters.size(); ++k) {
                if (e.parameters[k].first != name)
                    continue;
                found = true;
                // An empty text means the value is allowed, and only then is the parameter set.
                // The name is put before the message of set_lab_parameter alone.
                std::string problem = parameter_problem(e, k, v);
                if (problem.empty() && !set_lab_parameter(e, k, v, problem))
                    problem = name + ": " + problem;
                if (!problem.empty()) {
                    error = "--param " + problem;
                    return false;
                }
                // The start point must stay where the right-hand side is
                // defined, as a lab file's must.
                const long double vars[2] = { e.start_x, e.start_y };
                // Runs after each pair, not once at the end: with two pairs, the right-hand side
                // must be defined at the start with the first value already in and the second
                // still old. All the expressions are tried, so both halves of a system count.
                for (const formula::Expr& expr : e.rhs.exprs) {
                    long double value;
                    if (!formula::evaluate(expr, vars, value)) {
                        char where[80];
                        std::snprintf(where, sizeof where, "(%g, %g)", e.start_x, e.start_y);
                        error = say("--param {1}: правая часть не определена в начальной точке {2}",
                            "--param {1}: the right-hand side is undefined at the start {2}",
                            { pair, where });
                        return false;
                    }
                }
            }
        // One equation with the name is enough; the others are passed over in silence. Otherwise
        // the message lists the lab's parameters, each once, in the order they are first met.
        if (!found) {
            std::vector<std::string> names;
            for (const LabEquation& e : lab.equations)
                for (const auto& p : e.parameters)
                    if (std::find(names.begin(), names.end(), p.first) == names.end())
                        names.push_back(p.first);
            std::string known;
            for (const std::string& n : names)
                known += (known.empty() ? "" : ", ") + n;
            error = known.empty()
                ? say("--param: в работе нет параметра \"{1}\" (у неё их нет)",
                    "--param: the lab has no parameter \"{1}\" (it has none)", { name })
                : say("--param: в работе нет параметра \"{1}\" (её параметры: {2})",
                    "--param: the lab has no parameter \"{1}\" (its parameters: {2})",
                    { name, known });
            return false;
        }
    }
    return true;
}

bool parse_number(
    const std::string& name, const std::string& text, double& value, std::string& error)
{
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // `end` must have moved and reached the end of the text: "abc" fails the first, "1.5x" the
    // second. ERANGE catches 1e999, and isfinite the words "inf" and "nan", which strtod accepts.
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE
        || !std::isfinite(v)) {
        error = say(
            "{1}: \"{2}\" - не число", "{1}: \"{2}\" is not a number", { name, printable(text) });
        if (text.find(',') != std::string::npos)
            error += say(" (пишите десятичную точку, а не запятую: 0.1)",
                " (write a decimal point, not a comma: 0.1)");
        return false;
    }
    value = v;
    return true;
}

bool parse_float(
    const std::string& name, const std::string& text, double& value, std::string& error)
{
    if (!parse_number(name, text, value, error))
        return false;
    // The double itself is compared, before any conversion to float. By now `value` is already
    // written, even if the number is refused; the callers here read into locals for that reason.
    if (std::fabs(value) <= std::numeric_limits<float>::max())
        return true;
    error = say("{1}: {2} - за пределами чисел float", "{1}: {2} is beyond the range of float",
        { name, text });
    return false;
}

bool parse_point(
    const std::string& name, const std::string& text, double& x, double& y, std::string& error)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        error = say("{1}: \"{2}\" - не точка X,Y", "{1}: \"{2}\" is not a point X,Y",
            { name, printable(text) });
        return false;
    }
    // A decimal comma shows itself by a further comma: "0,5,1,5" is refused with the hint. A lone
    // "0,5" cannot be told from a point and is read as 0 and 5.
    if (text.find(',', comma + 1) != std::string::npos) {
        error = say("{1}: \"{2}\" - не точка X,Y (пишите десятичную точку, а не запятую: 0.5,1.5)",
            "{1}: \"{2}\" is not a point X,Y (write a decimal point, not a comma: 0.5,1.5)",
            { name, printable(text) });
        return false;
    }
    // Both halves are read before x and y are touched, so a bad second number does not leave half
    // a point behind.
    double a = 0, b = 0;
    if (!parse_float(name, text.substr(0, comma), a, error)
        || !parse_float(name, text.substr(comma + 1), b, error))
        return false;
    x = a;
    y = b;
    return true;
}

bool usable_tolerance(float e)
{
    // Zero, negative and subnormal values fail the comparison, and so does NaN; isfinite is what
    // stops infinity.
    return std::isfinite(e) && e >= std::numeric_limits<float>::min();
}
