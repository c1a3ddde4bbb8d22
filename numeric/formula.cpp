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
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <type_traits>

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
                "the formula is longer than " + std::to_string(max_length) + " characters");
        out = Formula {};
        skip_space();
        const size_t lhs_at = m_pos;
        std::string lhs;
        if (!left_side(lhs))
            return false;
        const bool single = lhs == form.single[0];
        const bool pair = lhs == form.pair[0];
        if (!single && !pair)
            return fail_at(lhs_at, "expected " + expected(form));
        out.pair = pair;
        m_vars = pair ? &form.pair_vars : &form.single_vars;
        const size_t count = pair ? form.pair.size() : form.single.size();
        const auto& names = pair ? form.pair : form.single;
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) {
                skip_space();
                if (!take(';'))
                    return fail_at(m_pos,
                        "expected \"; " + std::string(names[i]) + " = ...\" after the first part");
                skip_space();
                const size_t at = m_pos;
                if (!left_side(lhs))
                    return false;
                if (lhs != names[i])
                    return fail_at(at, "expected " + std::string(names[i]) + " = ...");
            }
            skip_space();
            if (!take('='))
                return fail_at(m_pos, "expected \"=\" after " + lhs);
            out.exprs.emplace_back();
            m_expr = &out.exprs.back();
            m_height = 0;
            if (!expr())
                return false;
        }
        skip_space();
        const bool semicolon = take(';');
        skip_space();
        if (m_pos < m_text.size()) {
            if (semicolon)
                return fail_at(m_pos, "expected the end of the formula: " + expected(form));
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

    static std::string expected(const Form& form)
    {
        std::string s = std::string(form.single[0]) + " = ... or ";
        for (size_t i = 0; i < form.pair.size(); ++i)
            s += (i > 0 ? "; " : "") + std::string(form.pair[i]) + " = ...";
        return s;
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
        return fail_at(
            m_pos, "unexpected \"" + std::string(m_text.substr(m_pos, end - m_pos)) + "\"");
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
                m_pos >= m_text.size() ? "the formula is empty" : "expected a name, such as y'");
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
            return fail_at(m_pos, "the formula is nested deeper than " + std::to_string(max_depth));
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
            return fail_at(m_pos, "the formula is too long to evaluate");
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
            return fail_at(start, "expected a number");
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            size_t at = m_pos + 1;
            if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-'))
                ++at;
            if (at >= m_text.size() || !is_digit(m_text[at]))
                return fail_at(at, "expected the digits of an exponent");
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
            return fail_at(start, "the number " + digits + " is too large");
        emit({ Op::number, Src::stack, 0, static_cast<ld>(v) });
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
            if (peek() != ')')
                return fail_at(m_pos,
                    "expected \")\" to close the \"(\" at column " + std::to_string(column(at)));
            ++m_pos;
            return true;
        }
        if (!is_letter(c)) {
            if (c == '\0')
                return fail_at(m_pos, "the formula ends where a value is expected");
            return unexpected();
        }
        const std::string_view n = name();
        for (const Function& f : functions) {
            if (n != f.name)
                continue;
            if (peek() != '(')
                return fail_at(m_pos, "expected \"(\" after " + std::string(n));
            ++m_pos;
            if (!expr())
                return false;
            if (peek() != ')')
                return fail_at(m_pos, "expected \")\" to close " + std::string(n) + "(");
            ++m_pos;
            emit({ f.op, Src::stack, 0, 0 });
            return true;
        }
        for (size_t i = 0; i < m_vars->size(); ++i) {
            if (n == (*m_vars)[i]) {
                emit({ Op::variable, Src::stack, static_cast<uint8_t>(i), 0 });
                return true;
            }
        }
        for (const auto& [pname, value] : m_parameters) {
            if (n == pname) {
                emit({ Op::number, Src::stack, 0, static_cast<ld>(value) });
                return true;
            }
        }
        if (n == "pi") {
            emit({ Op::number, Src::stack, 0, static_cast<ld>(std::numbers::pi) });
            return true;
        }
        std::string known;
        for (std::string_view v : *m_vars)
            known += (known.empty() ? "" : ", ") + std::string(v);
        for (const auto& p : m_parameters)
            known += ", " + p.first;
        return fail_at(at, "unknown name \"" + std::string(n) + "\" (known: " + known + ", pi)");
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

bool parse(std::string_view text, const Form& form, const Parameters& parameters, Formula& out,
    Error& error)
{
    Parser p(text, parameters, error);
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
