// A lab: a teacher's own equations, each a typed right-hand side with its
// ranges, start point, step and tolerance and their bounds, an optional exact
// solution and the lines of its caption; and the lab of one equation typed on
// the command line. Its formulas make the models (numeric/model.h) that the
// methods, the solutions and the records take as they take the catalogue's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "numeric/formula.h"

// How a lab's parameter may be turned: one given as
// { value, min, max, by } within [min, max] by steps of `by`; one given as a
// bare number is fixed.
struct ParameterRange {
    bool turnable = false;
    double min = 0, max = 0, by = 0;
};

struct LabEquation {
    std::string name; // its line in the equation choice, code page 866
    std::string rhs_text; // as typed
    formula::Parameters parameters;
    std::vector<ParameterRange> ranges; // beside parameters, one each
    formula::Formula rhs;
    double min_x = -2, max_x = 2, min_y = -2, max_y = 2;
    double start_x = 0, start_y = 0;
    float step = 0.1f, step_min = 0.01f, step_max = 1, step_by = 0.01f;
    float tol = 0.05f, tol_min = 0.001f, tol_max = 0.5f;
    bool has_exact = false;
    std::string exact_text;
    formula::Formula exact;
    std::vector<std::string> caption; // code page 866
};

struct Lab {
    std::string title; // code page 866
    std::vector<LabEquation> equations;
};

// A lab holds at most this many equations.
constexpr size_t max_lab_equations = 12;

// The options of a lab of one typed equation, as --rhs and its companions
// give them; a value not given keeps the default.
struct RhsOptions {
    std::string rhs;
    bool x_given = false, y_given = false, start_given = false, step_given = false,
         tol_given = false;
    double x[2] = { -2, 2 }, y[2] = { -2, 2 };
    double start[2] = { 0, 0 };
    double step = 0.1, tol = 0.05;
    // Named constants of the formula, fixed, as --param gives them.
    formula::Parameters params;
};

// Makes the lab of one equation of `o`: its name and caption the formula's
// text, the start at the centre of the ranges unless given, its parameters
// o.params, fixed. False with a
// one-line `error` ("--rhs: column 6: unknown name ...") when the formula or
// a value is wrong.
bool rhs_lab(const RhsOptions& o, Lab& lab, std::string& error);

// What is wrong with e's numbers, or empty. The screen and the runs hold
// them in float, and so they are checked: each range finite, with min < max
// and room for a float of its own for every pixel of the screen; the start
// inside the ranges, edges included; the step and the tolerance within their
// bounds, normal floats, the smallest step moving x at either end of its
// range (an equation in x).
std::string lab_equation_problem(const LabEquation& e);

// The one check of a start point against the ranges: both as floats, the
// edges inside.
bool start_inside(double x, double y, double min_x, double max_x, double min_y, double max_y);

// Whether e's right-hand side is defined at its start point, as the screen
// and the records compute it (a float slope).
bool start_defined(const LabEquation& e);

// e's exact formula against its equation at the start and this many steps
// of e's step to either side: through the start point, and its derivative
// (by forward-mode duals) the right-hand side at each point where both are
// defined, to a relative residual of exact_tolerance. What is wrong, or
// empty (also without an exact formula).
constexpr int exact_check_steps = 3;
constexpr long double exact_tolerance = 1e-9L;
std::string exact_problem(const LabEquation& e);

// `text` with its control characters written as escapes (\n, \x1b), so
// that a message stays one line and sends nothing to a terminal.
std::string printable(std::string_view text);

// v in the fewest digits that read back as the same double (%g and more).
std::string shortest_text(double v);
// The parameters' values written into a text: "{mu}" stands for the value of
// parameter mu (as %g writes it), so that a caption follows a turned
// parameter; any other brace is kept.
std::string with_parameter_values(const std::string& text, const formula::Parameters& parameters);

// What is wrong with `name` as a parameter's name ("\"2a\" is not a name
// (letters, digits and _)", a variable's, the constant's or a function's
// name), or empty.
std::string parameter_name_problem(const std::string& name);

// What is wrong with value v for parameter k of e (fixed, or outside its
// range), or empty; the words begin with the parameter's name.
std::string parameter_problem(const LabEquation& e, size_t k, double v);

// Sets parameter k of e to v and parses its formulas again with the new
// value, so that they are what a lab file giving v would make. False with a
// one-line `error` (and e unchanged) when a formula does not take it.
bool set_lab_parameter(LabEquation& e, size_t k, double v, std::string& error);

// The value `steps` increments of `by` away from v, held within [lo, hi]
// and rounded to the decimal of 12 significant digits nearest to it, as a
// lab file would write it: turning 1 up by 0.1 twenty times gives 3 exactly.
double turned_parameter(double v, double by, int steps, double lo, double hi);
