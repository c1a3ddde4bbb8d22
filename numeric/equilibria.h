// The equilibria of a system in a window: Newton's method on the dual-number
// Jacobian from a grid of seeds, the converged points merged and each
// checked by its residual, with the Jacobian's eigenvalues and the type of
// the linearisation.
#pragma once

#include <complex>
#include <vector>

#include "numeric/derivatives.h"
#include "numeric/model.h"

namespace numeric {

enum class EquilibriumType {
    saddle, // det J < 0
    stable_node, // det > 0, real eigenvalues, trace < 0
    unstable_node, // det > 0, real eigenvalues, trace > 0
    stable_focus, // complex eigenvalues, trace < 0
    unstable_focus, // complex eigenvalues, trace > 0
    centre, // purely imaginary eigenvalues: a centre of the linearisation
    degenerate, // det J = 0 (or a node's eigenvalues on the axis)
};

struct Equilibrium {
    double x = 0, y = 0;
    Jacobian j;
    std::complex<double> lambda[2]; // the larger real part (or + imaginary part) first
    double trace = 0, det = 0, discriminant = 0; // tr J, det J, tr^2 - 4 det
    EquilibriumType type = EquilibriumType::degenerate;
    double residual = 0; // |(x', y')| at the point
};

// The eigenvalues and type of a 2 x 2 Jacobian; trace and determinant count
// as zero within a relative tolerance of the matrix's size, so that an exact
// centre or degenerate point is not lost to rounding.
void classify(const Jacobian& j, Equilibrium& e);

// The equilibria of system m inside its ranges, from a seeds x seeds grid,
// sorted by x, then y. Nothing for an equation in x.
std::vector<Equilibrium> equilibria(const Model& m, int seeds = 16);

// The equilibrium solutions y = c of an equation in x: the values c in its y
// range where f(x, c) = 0 at every x of the window (sampled at `columns`
// points), sorted.
std::vector<double> equilibrium_solutions(const Model& m, int columns = 64);

} // namespace numeric
