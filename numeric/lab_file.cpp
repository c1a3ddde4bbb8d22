#include "numeric/lab_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "platform/cp866.h"
#include "platform/regular_file.h"

// The parser is compiled here, whole, and reports problems as values.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace {

// Names a parameter cannot take: the variables, the constant and the functions.
constexpr std::string_view reserved[] = { "x", "y", "t", "x0", "y0", "pi", "sqrt", "exp", "log",
    "sin", "cos", "tan", "atan", "asin", "acos", "abs" };

// toml++ 3.3 must not see most of U+00A1..U+0499, the Cyrillic letters
// among them: its test for Unicode blanks reaches an unreachable branch
// there. Every character beyond ASCII is handed to it moved up into plane 16
// (U+100000 + c), where its tables answer plainly, and moved back in the
// strings read; the file must be UTF-8 of the Basic Multilingual Plane.
constexpr char32_t shift = 0x100000;

void put_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text with its characters beyond ASCII moved up; false with the place
// of the first that is not UTF-8 of the Basic Multilingual Plane.
bool shifted(const std::string& text, std::string& out, toml::source_position& bad)
{
    out.clear();
    toml::source_index line = 1, column = 1;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = cp866::decode_utf8(text.data(), text.size(), i);
        if (c == 0xFFFFFFFF || c >= 0x10000 || (c >= 0xD800 && c <= 0xDFFF)) {
            bad = { line, column };
            return false;
        }
        put_utf8(out, c < 0x80 ? c : c + shift);
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return true;
}

// A string read from the shifted text, its characters moved back.
std::string unshifted(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const char32_t c = cp866::decode_utf8(s.data(), s.size(), i);
        put_utf8(out, c >= shift && c != 0xFFFFFFFF ? c - shift : c);
    }
    return out;
}

class Reader {
public:
    Reader(const std::string& name, std::string& error)
        : m_name(name)
        , m_error(error)
    { }

    bool fail(toml::source_position at, const std::string& text)
    {
        m_error = m_name + ":" + std::to_string(at.line ? at.line : 1) + ":"
            + std::to_string(at.column ? at.column : 1) + ": " + text;
        return false;
    }
    bool fail(const toml::node& n, const std::string& text) { return fail(n.source().begin, text); }

    bool lab(const toml::table& top, Lab& out)
    {
        out = Lab {};
        const toml::array* equations = nullptr;
        for (auto&& [key, value] : top) {
            if (key.str() == "title") {
                if (!text(value, "title", max_lab_name, out.title))
                    return false;
            } else if (key.str() == "equation") {
                equations = value.as_array();
                if (equations == nullptr || !equations->is_array_of_tables())
                    return fail(value, "equation: expected [[equation]] tables");
            } else {
                return fail(key.source().begin,
                    "unknown key \"" + std::string(key.str()) + "\" (known: title, equation)");
            }
        }
        if (equations == nullptr || equations->empty())
            return fail(toml::source_position { 1, 1 }, "the lab has no [[equation]]");
        if (equations->size() > max_lab_equations)
            return fail((*equations)[max_lab_equations],
                "a lab has at most " + std::to_string(max_lab_equations) + " equations");
        for (const toml::node& e : *equations) {
            LabEquation eq;
            if (!equation(*e.as_table(), eq))
                return false;
            out.equations.push_back(std::move(eq));
        }
        return true;
    }

private:
    const std::string& m_name;
    std::string& m_error;

    bool number(const toml::node& n, const std::string& what, double& v)
    {
        if (n.is_integer())
            v = static_cast<double>(n.as_integer()->get());
        else if (n.is_floating_point())
            v = n.as_floating_point()->get();
        else
            return fail(n, what + ": expected a number");
        if (!std::isfinite(v))
            return fail(n, what + ": expected a finite number");
        return true;
    }

    bool pair(const toml::node& n, const std::string& what, double& a, double& b)
    {
        const toml::array* arr = n.as_array();
        if (arr == nullptr || arr->size() != 2)
            return fail(n, what + ": expected two numbers [A, B]");
        return number((*arr)[0], what, a) && number((*arr)[1], what, b);
    }

    // A string of at most `limit` characters, into code page 866.
    bool text(const toml::node& n, const std::string& what, size_t limit, std::string& out)
    {
        const toml::value<std::string>* s = n.as_string();
        if (s == nullptr)
            return fail(n, what + ": expected a string");
        const std::string utf8 = unshifted(s->get());
        out.clear();
        for (size_t i = 0; i < utf8.size();) {
            const char32_t c = cp866::decode_utf8(utf8.data(), utf8.size(), i);
            const int byte = c == 0xFFFFFFFF ? -1 : cp866::from_unicode(c);
            if (byte < 0 || c < 0x20 || c == 0x7F) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                return fail(n, what + ": the character " + code + " cannot be shown");
            }
            out += static_cast<char>(byte);
        }
        if (out.size() > limit)
            return fail(n, what + ": longer than " + std::to_string(limit) + " characters");
        return true;
    }

    // A formula of `form`; its problem's column counted from the string's
    // opening quote, as in a one-line string without escapes.
    bool formula_of(const toml::node& n, const std::string& what, const formula::Form& form,
        const formula::Parameters& params, std::string& source, formula::Formula& out)
    {
        const toml::value<std::string>* s = n.as_string();
        if (s == nullptr)
            return fail(n, what + ": expected a string");
        source = unshifted(s->get());
        formula::Error e;
        if (formula::parse(source, form, params, out, e))
            return true;
        toml::source_position at = n.source().begin;
        at.column = static_cast<toml::source_index>(at.column + e.column);
        return fail(at, what + ": " + e.text);
    }

    bool equation(const toml::table& t, LabEquation& e)
    {
        const toml::node* rhs = nullptr;
        const toml::node* exact = nullptr;
        const toml::node* caption = nullptr;
        const toml::node* nodes[5] = {}; // x, y, start, step, tolerance: where problems point
        bool named = false;
        bool start_given = false;
        for (auto&& [key, value] : t) {
            const std::string_view k = key.str();
            if (k == "name") {
                if (!text(value, "name", max_lab_name, e.name))
                    return false;
                named = true;
            } else if (k == "rhs") {
                rhs = &value;
            } else if (k == "exact") {
                exact = &value;
            } else if (k == "caption") {
                caption = &value;
            } else if (k == "parameters") {
                if (!parameters(value, e.parameters, e.ranges))
                    return false;
            } else if (k == "x") {
                nodes[0] = &value;
                if (!pair(value, "x", e.min_x, e.max_x))
                    return false;
            } else if (k == "y") {
                nodes[1] = &value;
                if (!pair(value, "y", e.min_y, e.max_y))
                    return false;
            } else if (k == "start") {
                nodes[2] = &value;
                if (!pair(value, "start", e.start_x, e.start_y))
                    return false;
                start_given = true;
            } else if (k == "step") {
                nodes[3] = &value;
                if (!bounds(value, "step", { "value", "min", "max", "by" }, e.step, e.step_min,
                        e.step_max, &e.step_by))
                    return false;
            } else if (k == "tolerance") {
                nodes[4] = &value;
                if (!bounds(value, "tolerance", { "value", "min", "max" }, e.tol, e.tol_min,
                        e.tol_max, nullptr))
                    return false;
            } else {
                return fail(key.source().begin,
                    "unknown key \"" + std::string(k)
                        + "\" (known: name, rhs, parameters, x, y, start, step, tolerance, "
                          "exact, caption)");
            }
        }
        if (!named)
            return fail(t, "the equation has no name");
        if (rhs == nullptr)
            return fail(t, "the equation has no rhs");
        if (!formula_of(*rhs, "rhs", formula::rhs_form(), e.parameters, e.rhs_text, e.rhs))
            return false;
        if (exact != nullptr) {
            if (!formula_of(
                    *exact, "exact", formula::exact_form(), e.parameters, e.exact_text, e.exact))
                return false;
            if (e.exact.pair != e.rhs.pair)
                return fail(*exact,
                    e.rhs.pair ? "exact: a system's solution is \"x = ...; y = ...\" in t, x0, y0"
                               : "exact: the solution is \"y = ...\" in x, x0, y0");
            e.has_exact = true;
        }
        if (caption != nullptr) {
            const toml::array* lines = caption->as_array();
            if (lines == nullptr || lines->empty())
                return fail(*caption, "caption: expected an array of lines");
            if (lines->size() > max_caption_lines)
                return fail(
                    *caption, "caption: more than " + std::to_string(max_caption_lines) + " lines");
            for (const toml::node& line : *lines) {
                std::string s;
                if (!text(line, "caption", max_caption_line, s))
                    return false;
                e.caption.push_back(s);
            }
        } else {
            std::string s;
            if (!text(*rhs, "rhs", std::string::npos, s))
                return false;
            if (s.size() > max_caption_line)
                return fail(*rhs,
                    "rhs: too long to be its own caption (" + std::to_string(max_caption_line)
                        + " characters): give a caption");
            e.caption = { s };
        }
        if (!start_given) {
            e.start_x = (e.min_x + e.max_x) / 2;
            e.start_y = (e.min_y + e.max_y) / 2;
        }
        const std::string problem = lab_equation_problem(e);
        if (!problem.empty()) {
            const std::string field = problem.substr(0, problem.find(':'));
            const char* fields[] = { "x", "y", "start", "step", "tolerance" };
            for (int i = 0; i < 5; ++i)
                if (field == fields[i] && nodes[i] != nullptr)
                    return fail(*nodes[i], problem);
            return fail(t, problem);
        }
        // The start point must lie where the right-hand side is defined.
        const long double vars[2] = { e.start_x, e.start_y };
        for (const formula::Expr& expr : e.rhs.exprs) {
            long double v;
            if (!formula::evaluate(expr, vars, v)) {
                char where[80];
                std::snprintf(where, sizeof where, "(%g, %g)", e.start_x, e.start_y);
                return fail(nodes[2] != nullptr ? *nodes[2] : *rhs,
                    std::string("start: the right-hand side is undefined at ") + where);
            }
        }
        return true;
    }

    bool parameters(
        const toml::node& n, formula::Parameters& out, std::vector<ParameterRange>& ranges)
    {
        const toml::table* t = n.as_table();
        if (t == nullptr)
            return fail(n, "parameters: expected a table { name = number, ... }");
        for (auto&& [key, value] : *t) {
            const std::string k(key.str());
            bool identifier = !k.empty() && !(k[0] >= '0' && k[0] <= '9');
            for (char c : k)
                identifier = identifier
                    && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || c == '_');
            if (!identifier)
                return fail(key.source().begin,
                    "parameters: \"" + k + "\" is not a name (letters, digits and _)");
            for (std::string_view r : reserved)
                if (k == r)
                    return fail(
                        key.source().begin, "parameters: \"" + k + "\" is a name of the language");
            double v = 0;
            ParameterRange range;
            if (value.is_table()) {
                if (!turnable(*value.as_table(), k, v, range))
                    return false;
            } else if (!number(value, "parameters: " + k, v)) {
                return false;
            }
            out.emplace_back(k, v);
            ranges.push_back(range);
        }
        return true;
    }

    // A parameter that can be turned: { value, min, max, by }, all four,
    // min < max, the value within them and the increment above zero.
    bool turnable(const toml::table& t, const std::string& name, double& v, ParameterRange& r)
    {
        const std::string what = "parameters: " + name;
        double* targets[] = { &v, &r.min, &r.max, &r.by };
        const char* keys[] = { "value", "min", "max", "by" };
        bool given[4] = {};
        for (auto&& [key, value] : t) {
            int i = 0;
            while (i < 4 && key.str() != keys[i])
                ++i;
            if (i == 4)
                return fail(key.source().begin,
                    what + ": unknown key \"" + std::string(key.str())
                        + "\" (known: value, min, max, by)");
            if (!number(value, what + "." + keys[i], *targets[i]))
                return false;
            given[i] = true;
        }
        for (int i = 0; i < 4; ++i)
            if (!given[i])
                return fail(t,
                    what + ": no " + keys[i] + " (a parameter to turn has value, min, max and by)");
        if (!(r.min < r.max))
            return fail(t, what + ": the range needs min < max");
        if (!(r.min <= v && v <= r.max))
            return fail(t, what + ": the value is outside [min, max]");
        if (!(r.by > 0))
            return fail(t, what + ": the increment by must be above zero");
        r.turnable = true;
        return true;
    }

    // { value, min, max[, by] }, each optional, into floats.
    bool bounds(const toml::node& n, const std::string& what,
        std::initializer_list<std::string_view> keys, float& value, float& lo, float& hi, float* by)
    {
        const toml::table* t = n.as_table();
        if (t == nullptr)
            return fail(n, what + ": expected a table { value = ..., min = ..., max = ... }");
        for (auto&& [key, v] : *t) {
            double d = 0;
            float* target = nullptr;
            if (key.str() == "value")
                target = &value;
            else if (key.str() == "min")
                target = &lo;
            else if (key.str() == "max")
                target = &hi;
            else if (key.str() == "by" && by != nullptr)
                target = by;
            if (target == nullptr) {
                std::string known;
                for (std::string_view k : keys)
                    known += (known.empty() ? "" : ", ") + std::string(k);
                return fail(key.source().begin,
                    what + ": unknown key \"" + std::string(key.str()) + "\" (known: " + known
                        + ")");
            }
            if (!number(v, what + "." + std::string(key.str()), d))
                return false;
            *target = static_cast<float>(d);
        }
        return true;
    }
};

} // namespace

bool read_lab(const std::string& text, const std::string& name, Lab& lab, std::string& error)
{
    Reader reader(name, error);
    std::string safe;
    toml::source_position bad {};
    if (!shifted(text, safe, bad))
        return reader.fail(bad, "the file is not UTF-8 text (of the Basic Multilingual Plane)");
    toml::parse_result parsed = toml::parse(std::string_view(safe), std::string_view(name));
    if (!parsed) {
        // The parser's own words, on one line, its characters moved back.
        std::string text;
        for (char c : unshifted(std::string(parsed.error().description()))) {
            if (c == '\n')
                text += "\\n";
            else if (static_cast<unsigned char>(c) < 0x20)
                text += ' ';
            else
                text += c;
        }
        return reader.fail(parsed.error().source().begin, text);
    }
    return reader.lab(parsed.table(), lab);
}

bool read_lab_file(const std::string& path, Lab& lab, std::string& error)
{
    std::string text;
    if (!read_regular_file(path, max_lab_file, text, error)) {
        error = (path.empty() ? "" : path + ": ") + "cannot read the lab file: " + error;
        return false;
    }
    return read_lab(text, path, lab, error);
}
