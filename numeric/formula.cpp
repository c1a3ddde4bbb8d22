// The formula language: a recursive-descent parser that emits postfix
// instructions as it goes (folding operations on two numbers at once), and
// the loop that evaluates them.
//
//   formula   := statement [';' statement] [';']
//   statement := NAME ['\''] '=' expr
//   expr      := term (('+' | '-') term)*
//   term      := unary (('*' | '/') unary)*
//   unary     := ('-' | '+') unary | power
//   power     := primary ['^' unary]        (so -x^2 is -(x^2), 2^3^2 is 2^9)
//   primary   := NUMBER | NAME | FUNCTION '(' expr ')' | '(' expr ')'
#include "numeric/formula.h"

#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <type_traits>

#include "numeric/lab_texts.h"

namespace formula {

namespace {

using ld = long double;

struct Function {
    std::string_view name;
    Op op;
};

constexpr Function functions[] = {
    { "sqrt", Op::sqrt },
    { "exp", Op::exp },
    { "log", Op::log },
    { "sin", Op::sin },
    { "cos", Op::cos },
    { "tan", Op::tan },
    { "atan", Op::atan },
    { "asin", Op::asin },
    { "acos", Op::acos },
    { "abs", Op::abs },
};

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The undefined cases and the functions: the functions and the power take
// their arguments rounded to double and give the double result, as the
// catalogue's formulas call them. Each is false where it is undefined. V is
// the number type of the evaluation: long double, or a long double dual
// that carries the derivatives along (its comparisons see the value alone).
//
// Every value on the way must be finite as a double, the type the functions
// and the power take: a long double beyond double's range (1e300*1e300)
// would reach them as an infinity and give a finite answer (atan(inf) =
// pi/2). Each result of +, - and * is tested; the division, the power and
// the functions test their operands (a variable among them) and their
// results; negation keeps a value's size.
using numeric::value_of;

template <typename V> bool finite(const V& a)
{
    return std::isfinite(static_cast<double>(value_of(a)));
}

template <typename V> inline bool divide(const V& a, const V& b, V& r)
{
    if (!finite(a) || !finite(b) || value_of(b) == 0)
        return false;
    r = a / b;
    return finite(r);
}

template <typename V> inline bool power(const V& a, const V& b, V& r)
{
    if (!finite(a) || !finite(b))
        return false;
    const double base = static_cast<double>(value_of(a));
    const double exponent = static_cast<double>(value_of(b));
    if (base < 0 && exponent != std::trunc(exponent))
        return false;
    if (base == 0 && exponent < 0)
        return false;
    if constexpr (std::is_same_v<V, ld>)
        r = std::pow(base, exponent);
    else
        r = numeric::pow(a, b);
    return finite(r);
}

// The function of op at v: double's for long double, the dual's (the same
// double function with its derivative) for a dual.
inline ld apply(Op op, double v, ld)
{
    switch (op) {
    case Op::sqrt:
        return std::sqrt(v);
    case Op::exp:
        return std::exp(v);
    case Op::log:
        return std::log(v);
    case Op::sin:
        return std::sin(v);
    case Op::cos:
        return std::cos(v);
    case Op::tan:
        return std::tan(v);
    case Op::atan:
        return std::atan(v);
    case Op::asin:
        return std::asin(v);
    case Op::acos:
        return std::acos(v);
    default:
        return std::fabs(v);
    }
}
inline numeric::Dual<ld> apply(Op op, double, const numeric::Dual<ld>& a)
{
    switch (op) {
    case Op::sqrt:
        return numeric::sqrt(a);
    case Op::exp:
        return numeric::exp(a);
    case Op::log:
        return numeric::log(a);
    case Op::sin:
        return numeric::sin(a);
    case Op::cos:
        return numeric::cos(a);
    case Op::tan:
        return numeric::tan(a);
    case Op::atan:
        return numeric::atan(a);
    case Op::asin:
        return numeric::asin(a);
    case Op::acos:
        return numeric::acos(a);
    default:
        return numeric::fabs(a);
    }
}

template <typename V> inline bool function(Op op, const V& a, V& r)
{
    if (!finite(a))
        return false;
    const double v = static_cast<double>(value_of(a));
    switch (op) {
    case Op::sqrt:
        if (v < 0)
            return false;
        break;
    case Op::log:
        if (!(v > 0))
            return false;
        break;
    case Op::asin:
    case Op::acos:
        if (!(v >= -1 && v <= 1))
            return false;
        break;
    case Op::exp:
    case Op::sin:
    case Op::cos:
    case Op::tan:
    case Op::atan:
    case Op::abs:
        break;
    default:
        return false;
    }
    r = apply(op, v, a);
    return finite(r);
}

// Binary operation op on a and b; false where undefined.
inline bool binary(Op op, ld a, ld b, ld& r)
{
    switch (op) {
    case Op::add:
        r = a + b;
        return finite(r);
    case Op::sub:
        r = a - b;
        return finite(r);
    case Op::mul:
        r = a * b;
        return finite(r);
    case Op::div:
        return divide(a, b, r);
    case Op::pow:
        return power(a, b, r);
    default:
        return false;
    }
}

constexpr bool is_binary(Op op)
{
    return op == Op::add || op == Op::sub || op == Op::mul || op == Op::div || op == Op::pow;
}

class Parser {
public:
    Parser(std::string_view text, const Parameters& parameters, Error& error)
        : m_text(text)
        , m_parameters(parameters)
        , m_error(error)
    { }

    bool formula(const Form& form, Formula& out)
    {
        if (m_text.size() > max_length)
            return fail(static_cast<int>(max_length) + 1,
                lab_text(LabText::formula_too_long, { std::to_string(max_length) }));
        out = Formula {};
        skip_space();
        const size_t lhs_at = m_pos;
        std::string lhs;
        if (!left_side(lhs))
            return false;
        const bool single = lhs == form.single[0];
        const bool pair = lhs == form.pair[0];
        if (!single && !pair)
            return fail_at(lhs_at, lab_text(LabText::expected, { expected(form) }));
        out.pair = pair;
        m_vars = pair ? &form.pair_vars : &form.single_vars;
        const size_t count = pair ? form.pair.size() : form.single.size();
        const auto& names = pair ? form.pair : form.single;
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) {
                skip_space();
                if (m_pos < m_text.size() && m_text[m_pos] == ',')
                    return comma();
                if (!take(';'))
                    return fail_at(
                        m_pos, lab_text(LabText::expected_second_part, { std::string(names[i]) }));
                skip_space();
                const size_t at = m_pos;
                if (!left_side(lhs))
                    return false;
                if (lhs != names[i])
                    return fail_at(
                        at, lab_text(LabText::expected, { std::string(names[i]) + " = ..." }));
            }
            skip_space();
            if (!take('='))
                return fail_at(m_pos, lab_text(LabText::expected_equals_after, { lhs }));
            out.exprs.emplace_back();
            m_expr = &out.exprs.back();
            m_height = 0;
            if (!expr())
                return false;
        }
        skip_space();
        if (m_pos < m_text.size() && m_text[m_pos] == ',')
            return comma();
        const bool semicolon = take(';');
        skip_space();
        if (m_pos < m_text.size()) {
            if (semicolon)
                return fail_at(m_pos, lab_text(LabText::expected_end, { expected(form) }));
            return unexpected();
        }
        return true;
    }

private:
    std::string_view m_text;
    const Parameters& m_parameters;
    Error& m_error;
    size_t m_pos = 0;
    int m_depth = 0;
    int m_height = 0;
    const std::vector<std::string_view>* m_vars = nullptr;
    Expr* m_expr = nullptr;
    std::string_view m_last; // the text of the last operand read, for the messages

    static std::string expected(const Form& form)
    {
        std::string pair;
        for (size_t i = 0; i < form.pair.size(); ++i)
            pair += (i > 0 ? "; " : "") + std::string(form.pair[i]) + " = ...";
        return lab_text(LabText::forms_either, { std::string(form.single[0]) + " = ...", pair });
    }

    // The column of byte `at`: characters, a UTF-8 sequence counting once.
    int column(size_t at) const
    {
        int c = 1;
        for (size_t i = 0; i < at && i < m_text.size(); ++i)
            if ((static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80)
                ++c;
        return c;
    }
    bool fail(int col, std::string text)
    {
        m_error = { col, std::move(text) };
        return false;
    }
    bool fail_at(size_t at, std::string text) { return fail(column(at), std::move(text)); }
    // The character at the current place, a whole UTF-8 sequence.
    bool unexpected()
    {
        size_t end = m_pos + 1;
        while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
            ++end;
        return fail_at(m_pos, lab_text(LabText::unexpected, { m_text.substr(m_pos, end - m_pos) }));
    }

    // A comma at the current place: a decimal comma between digits, or one
    // between two equations (a name with its "=" after it), or neither.
    bool comma()
    {
        const size_t at = m_pos;
        if (at > 0 && is_digit(m_text[at - 1]) && at + 1 < m_text.size()
            && is_digit(m_text[at + 1])) {
            size_t begin = at, end = at + 1;
            while (begin > 0 && is_digit(m_text[begin - 1]))
                --begin;
            while (end < m_text.size() && is_digit(m_text[end]))
                ++end;
            std::string number(m_text.substr(begin, end - begin));
            number[at - begin] = '.';
            return fail_at(at, lab_text(LabText::decimal_comma, { number }));
        }
        ++m_pos;
        skip_space();
        if (m_pos < m_text.size() && is_letter(m_text[m_pos])) {
            name();
            take('\'');
            skip_space();
            if (m_pos < m_text.size() && m_text[m_pos] == '=')
                return fail_at(at, lab_text(LabText::separate_equations));
        }
        m_pos = at;
        return unexpected();
    }

    void skip_space()
    {
        while (m_pos < m_text.size()
            && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n'
                || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool take(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    char peek()
    {
        skip_space();
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }

    std::string_view name()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && (is_letter(m_text[m_pos]) || is_digit(m_text[m_pos])))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    bool left_side(std::string& lhs)
    {
        if (m_pos >= m_text.size() || !is_letter(m_text[m_pos]))
            return fail_at(m_pos,
                lab_text(m_pos >= m_text.size() ? LabText::formula_empty : LabText::expected_name));
        lhs = name();
        if (take('\''))
            lhs += '\'';
        return true;
    }

    void emit(Instr in)
    {
        std::vector<Instr>& code = m_expr->code;
        if (in.op == Op::number || in.op == Op::variable) {
            ++m_height;
            if (m_height > m_expr->stack)
                m_expr->stack = m_height;
            code.push_back(in);
            return;
        }
        const size_t n = code.size();
        if (is_binary(in.op)) {
            --m_height;
            // Operations on numbers alone are done once, here, unless undefined.
            ld r;
            if (n >= 2 && code[n - 2].op == Op::number && code[n - 1].op == Op::number
                && code[n - 2].src == Src::stack && code[n - 1].src == Src::stack
                && binary(in.op, code[n - 2].value, code[n - 1].value, r)) {
                code.resize(n - 2);
                code.push_back({ Op::number, Src::stack, 0, r });
                return;
            }
            // A number or a variable as the right operand goes into the
            // operation itself.
            if (n >= 1 && code[n - 1].src == Src::stack
                && (code[n - 1].op == Op::number || code[n - 1].op == Op::variable)) {
                const Instr operand = code[n - 1];
                in.src = operand.op == Op::number ? Src::number : Src::variable;
                in.index = operand.index;
                in.value = operand.value;
                code.back() = in;
                return;
            }
            code.push_back(in);
            return;
        }
        ld r;
        if (n >= 1 && code[n - 1].op == Op::number && code[n - 1].src == Src::stack) {
            const ld a = code[n - 1].value;
            const bool folded = in.op == Op::neg ? (r = -a, true) : function(in.op, a, r);
            if (folded) {
                code.back() = { Op::number, Src::stack, 0, r };
                return;
            }
        }
        code.push_back(in);
    }

    // An operand right after another, as in "b x" or "2(x + 1)": a missing
    // "*", unless what follows begins the next statement ("y' = ...").
    bool juxtaposed()
    {
        const size_t at = m_pos;
        size_t end = at + 1;
        if (is_letter(m_text[at])) {
            name();
            end = m_pos;
            take('\'');
            skip_space();
            const bool statement = m_pos < m_text.size() && m_text[m_pos] == '=';
            m_pos = at;
            if (statement)
                return true;
        } else if (m_text[at] != '(') {
            while (end < m_text.size() && (is_digit(m_text[end]) || m_text[end] == '.'))
                ++end;
        }
        return fail_at(at, lab_text(LabText::write_times, { m_last, m_text.substr(at, end - at) }));
    }

    // The known name a mistyped one most likely means: another common
    // spelling of a function (ln for log), the name in other letter case,
    // or, for names of three letters or more, one a letter away (changed,
    // added, dropped, or two neighbours swapped). Empty when none is close.
    std::string closest_name(std::string_view n) const
    {
        static constexpr std::pair<std::string_view, std::string_view> spellings[] = {
            { "ln", "log" },
            { "tg", "tan" },
            { "arctg", "atan" },
            { "arctan", "atan" },
            { "arcsin", "asin" },
            { "arccos", "acos" },
            { "fabs", "abs" },
        };
        for (const auto& [other, known] : spellings)
            if (n == other)
                return std::string(known);
        std::vector<std::string_view> names(m_vars->begin(), m_vars->end());
        for (const auto& p : m_parameters)
            names.push_back(p.first);
        names.push_back("pi");
        for (const Function& f : functions)
            names.push_back(f.name);
        for (std::string_view k : names) {
            bool same = k.size() == n.size();
            for (size_t i = 0; same && i < k.size(); ++i)
                same = std::tolower(static_cast<unsigned char>(k[i]))
                    == std::tolower(static_cast<unsigned char>(n[i]));
            if (same)
                return std::string(k);
        }
        if (n.size() < 3)
            return {};
        for (std::string_view k : names)
            if (k.size() >= 3 && one_edit_apart(n, k))
                return std::string(k);
        return {};
    }

    // Whether one change of a letter, one letter added or dropped, or two
    // neighbours swapped turns a into b.
    static bool one_edit_apart(std::string_view a, std::string_view b)
    {
        if (a.size() > b.size())
            std::swap(a, b);
        if (b.size() - a.size() > 1)
            return false;
        size_t i = 0;
        while (i < a.size() && a[i] == b[i])
            ++i;
        if (a.size() == b.size()) {
            if (i == a.size())
                return false;
            if (a.substr(i + 1) == b.substr(i + 1))
                return true;
            return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i]
                && a.substr(i + 2) == b.substr(i + 2);
        }
        return a.substr(i) == b.substr(i + 1);
    }

    bool expr()
    {
        if (!term())
            return false;
        for (;;) {
            const char c = peek();
            if (c != '+' && c != '-')
                return true;
            ++m_pos;
            if (!term())
                return false;
            emit({ c == '+' ? Op::add : Op::sub, Src::stack, 0, 0 });
        }
    }

    bool term()
    {
        if (!unary())
            return false;
        for (;;) {
            const char c = peek();
            if (is_letter(c) || is_digit(c) || c == '.' || c == '(')
                return juxtaposed();
            if (c != '*' && c != '/')
                return true;
            ++m_pos;
            if (!unary())
                return false;
            emit({ c == '*' ? Op::mul : Op::div, Src::stack, 0, 0 });
        }
    }

    bool unary()
    {
        if (++m_depth > max_depth)
            return fail_at(
                m_pos, lab_text(LabText::nested_too_deep, { std::to_string(max_depth) }));
        bool ok;
        const char c = peek();
        if (c == '-' || c == '+') {
            ++m_pos;
            ok = unary();
            if (ok && c == '-')
                emit({ Op::neg, Src::stack, 0, 0 });
        } else {
            ok = power();
        }
        --m_depth;
        if (ok && m_height > max_stack)
            return fail_at(m_pos, lab_text(LabText::too_long_to_evaluate));
        return ok;
    }

    bool power()
    {
        if (!primary())
            return false;
        if (peek() != '^')
            return true;
        ++m_pos;
        if (!unary())
            return false;
        emit({ Op::pow, Src::stack, 0, 0 });
        return true;
    }

    // A decimal number as C writes one: digits with an optional point (at
    // least one digit before or after it), then an optional exponent.
    bool number()
    {
        const size_t start = m_pos;
        size_t mantissa_digits = 0;
        for (; m_pos < m_text.size() && is_digit(m_text[m_pos]); ++m_pos)
            ++mantissa_digits;
        if (take('.'))
            for (; m_pos < m_text.size() && is_digit(m_text[m_pos]); ++m_pos)
                ++mantissa_digits;
        if (mantissa_digits == 0)
            return fail_at(start, lab_text(LabText::expected_number));
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            size_t at = m_pos + 1;
            if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-'))
                ++at;
            if (at >= m_text.size() || !is_digit(m_text[at]))
                return fail_at(at, lab_text(LabText::expected_exponent));
            m_pos = at;
            while (m_pos < m_text.size() && is_digit(m_text[m_pos]))
                ++m_pos;
        }
        const std::string digits(m_text.substr(start, m_pos - start));
        // The number as C reads it, a double; C reads all of it.
        char* end = nullptr;
        const double v = std::strtod(digits.c_str(), &end);
        assert(end == digits.c_str() + digits.size());
        if (!std::isfinite(v))
            return fail_at(start, lab_text(LabText::number_too_large, { digits }));
        emit({ Op::number, Src::stack, 0, static_cast<ld>(v) });
        m_last = m_text.substr(start, m_pos - start);
        return true;
    }

    bool primary()
    {
        const char c = peek();
        const size_t at = m_pos;
        if (is_digit(c) || c == '.')
            return number();
        if (c == '(') {
            ++m_pos;
            if (!expr())
                return false;
            if (peek() == ',')
                return comma();
            if (peek() != ')')
                return fail_at(
                    m_pos, lab_text(LabText::expected_close_paren, { std::to_string(column(at)) }));
            ++m_pos;
            m_last = ")";
            return true;
        }
        if (!is_letter(c)) {
            if (c == '\0')
                return fail_at(m_pos, lab_text(LabText::formula_ends));
            return unexpected();
        }
        const std::string_view n = name();
        for (const Function& f : functions) {
            if (n != f.name)
                continue;
            if (peek() != '(')
                return fail_at(m_pos, lab_text(LabText::expected_open_after, { n }));
            ++m_pos;
            if (!expr())
                return false;
            if (peek() == ',')
                return comma();
            if (peek() != ')')
                return fail_at(m_pos, lab_text(LabText::expected_close_function, { n }));
            ++m_pos;
            m_last = ")";
            emit({ f.op, Src::stack, 0, 0 });
            return true;
        }
        for (size_t i = 0; i < m_vars->size(); ++i) {
            if (n == (*m_vars)[i]) {
                m_last = n;
                emit({ Op::variable, Src::stack, static_cast<uint8_t>(i), 0 });
                return true;
            }
        }
        for (const auto& [pname, value] : m_parameters) {
            if (n == pname) {
                m_last = n;
                emit({ Op::number, Src::stack, 0, static_cast<ld>(value) });
                return true;
            }
        }
        if (n == "pi") {
            m_last = n;
            emit({ Op::number, Src::stack, 0, static_cast<ld>(std::numbers::pi) });
            return true;
        }
        const std::string close = closest_name(n);
        if (!close.empty())
            return fail_at(at, lab_text(LabText::did_you_mean, { n, close }));
        std::string known;
        for (std::string_view v : *m_vars)
            known += (known.empty() ? "" : ", ") + std::string(v);
        for (const auto& p : m_parameters)
            known += ", " + p.first;
        known += ", pi";
        std::string names;
        for (const Function& f : functions)
            names += (names.empty() ? "" : ", ") + std::string(f.name);
        return fail_at(at, lab_text(LabText::unknown_name, { n, known, names }));
    }
};

} // namespace

const Form& rhs_form()
{
    static const Form form { { "y'" }, { "x", "y" }, { "x'", "y'" }, { "x", "y" } };
    return form;
}

const Form& exact_form()
{
    static const Form form { { "y" }, { "x", "x0", "y0" }, { "x", "y" }, { "t", "x0", "y0" } };
    return form;
}

std::string normalized(std::string_view text)
{
    // The signs as UTF-8 sequences, and the ASCII each stands for.
    static constexpr std::pair<std::string_view, char> signs[] = {
        { "\xE2\x88\x92", '-' }, // U+2212 MINUS SIGN
        { "\xE2\x80\x93", '-' }, // U+2013 EN DASH, a word processor's minus
        { "\xC3\x97", '*' }, // U+00D7 MULTIPLICATION SIGN
        { "\xE2\x8B\x85", '*' }, // U+22C5 DOT OPERATOR
        { "\xC2\xB7", '*' }, // U+00B7 MIDDLE DOT
    };
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [sign, ascii] : signs)
            if (text.substr(i, sign.size()) == sign) {
                out += ascii;
                i += sign.size();
                replaced = true;
                break;
            }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

bool parse(std::string_view text, const Form& form, const Parameters& parameters, Formula& out,
    Error& error)
{
    // Each sign is one character, as its ASCII is: the columns stay.
    const std::string own = normalized(text);
    Parser p(own, parameters, error);
    return p.formula(form, out);
}

namespace {

template <typename V> bool evaluate_in(const Expr& e, const V* vars, V& value)
{
    // The top of the stack is held apart, below it the rest.
    V st[max_stack];
    int sp = 0;
    V top = 0;
    for (const Instr& in : e.code) {
        if (in.op == Op::number) {
            st[sp++] = top;
            top = in.value;
            continue;
        }
        if (in.op == Op::variable) {
            st[sp++] = top;
            top = vars[in.index];
            continue;
        }
        if (in.op == Op::neg) {
            top = -top;
            continue;
        }
        if (!is_binary(in.op)) {
            if (!function(in.op, top, top))
                return false;
            continue;
        }
        V a, b;
        switch (in.src) {
        case Src::stack:
            a = st[--sp];
            b = top;
            break;
        case Src::number:
            a = top;
            b = in.value;
            break;
        default:
            a = top;
            b = vars[in.index];
            break;
        }
        switch (in.op) {
        case Op::add:
            top = a + b;
            if (!finite(top))
                return false;
            break;
        case Op::sub:
            top = a - b;
            if (!finite(top))
                return false;
            break;
        case Op::mul:
            top = a * b;
            if (!finite(top))
                return false;
            break;
        case Op::div:
            if (!divide(a, b, top))
                return false;
            break;
        default:
            if (!power(a, b, top))
                return false;
            break;
        }
    }
    value = top;
    return finite(value);
}

} // namespace

bool evaluate(const Expr& e, const long double* vars, long double& value)
{
    return evaluate_in(e, vars, value);
}

bool evaluate(
    const Expr& e, const numeric::Dual<long double>* vars, numeric::Dual<long double>& value)
{
    return evaluate_in(e, vars, value);
}

} // namespace formula
