// A reference solution of high accuracy for any right-hand side: an embedded
// Runge-Kutta pair (Dormand-Prince 5(4)) in long double at a tight
// tolerance, apart from the four methods' float arithmetic. It serves where
// no closed form is known.
#pragma once

// The derivative of the state (x, y) at time t into d; false where the
// right-hand side is undefined.
using ReferenceRhs
    = bool (*)(const void* context, long double t, const long double* s, long double* d);

// Integrates the state s from time t to t_end (either direction), keeping
// each step's estimated error within tol relative to the state (and tol
// absolutely). t and s are left at the last point reached; false when the
// right-hand side became undefined on the way, or the step could not be
// made small enough.
bool reference_integrate(ReferenceRhs f, const void* context, long double& t, long double s[2],
    long double t_end, long double tol = 1e-14L);

// The derivative of the current lab formula (rhs::lab while N_prim is
// lab_equation or lab_system), for reference_integrate: a first-order
// equation y' = f(x, y) has the state (x, y) stepped in x, d = (1, f); a
// system d = (x', y'). Its context is unused. Evaluated in long double,
// without the float rounding of rf.
bool reference_rhs(const void* context, long double t, const long double* s, long double* d);
