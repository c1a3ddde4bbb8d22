// `odelab stability`: per point of an explicit Euler, Heun, Runge-Kutta
// and implicit Euler run, the lambdas of the equation there (df/dy, or the
// two eigenvalues of a system's Jacobian), h lambda and |R(h lambda)| of
// each method of the stability view; --png draws the view's picture. The
// computation is the view's (numeric/stability_run.h).
#pragma once

#include <cstdio>
#include <string>

#include "records/session.h"

struct StabilityRequest : RunRequest {
    long steps = 1000;
    bool to_given = false;
    double to = 0; // --to X1
    std::string csv; // empty: standard output
};

// The command "stability": its options, writing into `request`, and its
// run, which reads the data files from `data` (the program's --data).
Command stability_command(StabilityRequest& request, const std::string& data);

// Writes the CSV table of `request` to `out` for the current session, and
// with `draw` the view's picture on the screen in memory.
bool write_stability(
    const StabilityRequest& request, std::FILE* out, bool draw, CommandError& error);

// The whole command once its line is read; returns the exit status.
int run_stability(const StabilityRequest& request, const std::string& data);
