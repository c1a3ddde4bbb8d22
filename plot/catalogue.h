// The equation catalogue read from "data_eq.dat" and the current equation
// record that every numerical unit reads.
#pragma once

#include <cstdint>

// The current conditions: the shown phase-plane rectangle, the start point,
// the two head words, the step and tolerance with their bounds.
struct equation {
    double minX, maxX, minY, maxY;
    double currentX, currentY;
    char text1[50];
    char text2[50];
    float H0, E0;
    float hmin, hmax;
    float emin, emax;
    float step;
};

// A catalogue entry is the same record.
using equations = equation;

// Entries 1..13; entry 0 is never filled.
extern equations origins[14];
extern equation origin;
// Number of the current equation, 1..13.
extern int16_t N_prim;

// The numbers N_prim takes for a typed right-hand side of a lab (its
// formula is in experiment/rhs.h): a first-order equation, a system.
constexpr int16_t lab_equation = 15;
constexpr int16_t lab_system = 16;

// Equations 9-12 are two-dimensional systems, stepped in time; the others
// (13 included) are first-order equations y' = f(x, y).
constexpr bool is_system_equation(int n)
{
    return (n >= 9 && n <= 12) || n == lab_system;
}

// Reads the two head words and `number_equation` groups of numbers from
// "data_eq.dat". A missing file is reported as error 100 (through Error);
// the catalogue then stays zero.
void origin_conditions(int16_t number_equation);
// Copies entry `number_equation` (1..13) into `origin`, leaving the start
// point and the head words as they are.
void init_current_conditions(int16_t number_equation);

// Everything back to zero, for tests.
void catalogue_reset();
