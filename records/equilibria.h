// `odelab equilibria`: the equilibria of a system in its window with their
// eigenvalues and type, the equilibrium solutions of an equation in x, and
// the nullclines as polylines.
#pragma once

#include <cstdio>
#include <string>

#include "numeric/equilibria.h"
#include "numeric/nullclines.h"
#include "records/session.h"

struct EquilibriaRequest : RunRequest {
    std::string csv; // --csv FILE, "-" for standard output
};

// What the command finds for the current equation.
struct PhasePlane {
    int equation = 0;
    bool system = false;
    std::vector<numeric::Equilibrium> equilibria;
    std::vector<double> solutions; // y = c of an equation in x
    numeric::Nullclines nullclines;
};

// The command "equilibria": its options, writing into `request`, and its
// run, which reads the data files from `data`.
Command equilibria_command(EquilibriaRequest& request, const std::string& data);

// The current equation's phase plane, on the phase window's pixel grid.
PhasePlane find_phase_plane();
// The report: one line per equilibrium (or equilibrium solution) and the
// rule of the types.
void print_phase_plane(const PhasePlane& p, std::FILE* out);
// kind,curve,point,x,y,type,re1,im1,re2,im2,trace,det: the equilibria, then
// each nullcline's points.
void print_phase_plane_csv(const PhasePlane& p, std::FILE* out);

// The name of an equilibrium's type: saddle, stable_node, ...
const char* type_name(numeric::EquilibriumType t);

int run_equilibria(const EquilibriaRequest& request, const std::string& data);
