// The open lab (numeric/lab.h says what a lab is). While a lab is open, the equation
// choice lists its equations and the experiment screen works on them through
// the same method, field, region and exact code as on the catalogue's.
#pragma once

#include <string>
#include <vector>

#include "numeric/formula.h"
#include "numeric/lab.h"

// The open lab; no equations while the catalogue is used.
extern Lab current_lab;
// The index of its current equation.
extern int current_lab_equation;

inline bool lab_open()
{
    return !current_lab.equations.empty();
}

// Makes equation k of the open lab current: N_prim, the formula of the
// right-hand side, and `origin` with the equation's ranges, start point,
// step, tolerance and their bounds.
void take_lab_equation(int k);

// The exact solution of the current lab equation, or null where it has
// none (its trace is then the reference solution).
const formula::Formula* lab_exact();

// The equation choice (menu 4) lists the open lab's equations in place of
// the catalogue's: its items become their names, and its heading the lab's
// title when it has one.
void lab_menu_items();
// The caption of the current lab equation, centred in window numWind as the
// catalogue's captions are: 0, or the error of UseWind.
int write_lab_caption(int numWind);

// No lab: the catalogue again, for tests.
void lab_reset();
