// The solution of a model equation through a start point, evaluated in long
// double: the closed form straight from the start point where there is one
// (1, 2, 3, 4, 6, 10, 11, 12, 13), the implicit solution solved for y at x
// (8), and a high-accuracy integration of the right-hand side elsewhere (5,
// 7, 9). It is what the lab records measure every error against; the
// screen's exact-solution trace is a drawing of it in float steps.
#pragma once

#include "numeric/model.h"
#include "plot/catalogue.h"

// Where a solution has a value and where it has none.
class true_solution {
public:
    // The solution of equation m through (x0, y0), followed forwards (to
    // larger x, or later time) or backwards. A lab's formulas are m's,
    // which must outlive the solution.
    true_solution(const numeric::Model& m, long double x0, long double y0, bool forwards);

    // The point at x = to (a system: at the time to from the start). False
    // where the solution has no value: it left the domain of the equation
    // or ran off to infinity on the way. The integrated equations advance
    // from the last point asked for, so they are asked in order along the
    // run; asking behind it starts again from the start point.
    bool at(long double to, long double& x, long double& y);

    // Whether equation n has a solution here at all (1..13, and a lab's:
    // its exact formula from the start point, else the integration of its
    // formula).
    static bool known(int n) { return (n >= 1 && n <= 13) || n == lab_equation || n == lab_system; }

private:
    bool closed(long double to, long double& x, long double& y) const;
    bool integrated(long double to, long double& x, long double& y);
    // The derivative (dx, dy) of the integrated equations, per unit of
    // the independent variable (x, or the time of system 9).
    bool slope(long double s, long double x, long double y, long double& dx, long double& dy) const;

    int m_n;
    const formula::Formula* m_rhs;
    const formula::Formula* m_exact;
    long double m_x0, m_y0;
    bool m_forwards;
    // The integration's last point: at s (x, or the time) the point (x, y).
    long double m_s = 0, m_x = 0, m_y = 0, m_h = 0;
    bool m_failed = false;
};
