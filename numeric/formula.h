// Typed formulas: right-hand sides "y' = EXPR" or "x' = EXPR; y' = EXPR"
// and exact solutions "y = EXPR" or "x = EXPR; y = EXPR". A formula is parsed
// once into a flat list of instructions that a loop without jumps evaluates,
// in the arithmetic of the catalogue's right-hand sides: intermediates in
// long double, numbers as the double C reads, the standard functions and
// powers on doubles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numeric/dual.h"

namespace formula {

// A formula longer than this, or nested deeper, is refused.
constexpr size_t max_length = 500;
constexpr int max_depth = 50;
// The evaluation stack; a formula within the two limits above never needs more.
constexpr int max_stack = 128;

enum class Op : uint8_t {
    number,
    variable,
    add,
    sub,
    mul,
    neg,
    // From here on, the operations that take finite operands only.
    div,
    pow,
    sqrt,
    exp,
    log,
    sin,
    cos,
    tan,
    atan,
    asin,
    acos,
    abs,
};

// Where a binary operation finds its right operand: on the stack, or in
// the instruction itself (a number, a variable), as the parser puts it
// when the operand is one of those.
enum class Src : uint8_t { stack, number, variable };

struct Instr {
    Op op;
    Src src; // a binary operation's right operand
    uint8_t index; // the variable's slot (Op::variable, Src::variable)
    long double value; // Op::number, Src::number
};

// One expression: its instructions in postfix order.
struct Expr {
    std::vector<Instr> code;
    int stack = 0; // the deepest the stack gets
};

// Where a formula is wrong: the column (1-based, in characters of the
// formula's text) and what is wrong there, in the current language (UTF-8).
struct Error {
    int column = 0;
    std::string text;
};

// A lab's named constants.
using Parameters = std::vector<std::pair<std::string, double>>;

// The statements a formula may have: one "single = EXPR", or two,
// "pair[0] = EXPR; pair[1] = EXPR", each form with its own variable names
// (their slots in that order).
struct Form {
    std::vector<std::string_view> single;
    std::vector<std::string_view> single_vars;
    std::vector<std::string_view> pair;
    std::vector<std::string_view> pair_vars;
};

// "y' = EXPR" or "x' = EXPR; y' = EXPR", both in x and y.
const Form& rhs_form();
// "y = EXPR" in x, x0, y0, or "x = EXPR; y = EXPR" in t, x0, y0.
const Form& exact_form();

// A parsed formula: one expression, or two for the pair form.
struct Formula {
    bool pair = false;
    std::vector<Expr> exprs;
};

// `text` with the signs a word processor puts for minus and times (U+2212
// MINUS SIGN, U+2013 EN DASH; U+00D7 MULTIPLICATION SIGN, U+22C5 DOT OPERATOR,
// U+00B7 MIDDLE DOT) as the ASCII "-" and "*" they stand for.
std::string normalized(std::string_view text);

// Parses `text` in `form`, its signs normalized; names are the form's variables, pi and the
// parameters. False with `error` set when the text is not such a formula.
bool parse(std::string_view text, const Form& form, const Parameters& parameters, Formula& out,
    Error& error);

// Evaluates e with the variables' values in `vars`; false when it is
// undefined there (a square root or a logarithm out of its domain, a
// division by zero, a power of a negative base to a fractional exponent or of
// zero to a negative one, an arcsine or arccosine beyond [-1, 1], or any value
// on the way that is not finite as a double).
bool evaluate(const Expr& e, const long double* vars, long double& value);
// The same with its derivatives by the variables the duals carry.
bool evaluate(
    const Expr& e, const numeric::Dual<long double>* vars, numeric::Dual<long double>& value);

} // namespace formula
