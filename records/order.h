// `odelab order`: each method's global error at X1 for the step H, H/2, ...
// against the exact solution, and the observed order of the method.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "records/session.h"

// The most steps of all the runs of one `order` command together (a few
// seconds); the rows beyond it are left out, and the table says so.
constexpr long order_work_cap = 100'000'000;

struct OrderRequest : RunRequest {
    double to = 0;
    long halvings = 6;
    long work_cap = order_work_cap;
};

// One run's result at X1.
struct OrderCell {
    bool reached = false; // the run got to X1
    float x = 0, y = 0; // its point there
    double error = 0; // distance from the exact point
    long steps = 0;
    bool floor = false; // the error is at the float-rounding floor
    bool has_order = false; // log2(e(h) / e(h/2)) against the row before
    double order = 0;
    bool capped = false; // stopped by the cap on the work of one order run
};

// The fixed-step methods in their columns: Euler, Heun, Runge-Kutta.
constexpr std::array<int, 3> order_methods { 1, 2, 4 };

// A least-squares line of lg e against lg h: its slope, the centre of the
// points it was fitted to and their range of lg h.
struct SlopeFit {
    bool fitted = false;
    double slope = 0;
    double cx = 0, cy = 0;
    double lo = 0, hi = 0;
};

struct OrderTable {
    int equation = 0;
    float x0 = 0, y0 = 0;
    double to = 0;
    bool system = false;
    std::vector<double> steps; // h, h/2, ...
    std::array<std::vector<OrderCell>, 3> cells; // [method column][row]
    std::array<SlopeFit, 3> fit {}; // fitted to the rows above the floor
    std::vector<double> tolerances; // E, E/2, ... for the controlled method
    std::vector<OrderCell> controlled;
    bool capped = false; // rows of smaller steps left out by the work cap
    long work_cap = order_work_cap;
};

// The command "order": its options, writing into `request`, and its run,
// which reads the data files from `data` (the program's --data).
Command order_command(OrderRequest& request, const std::string& data);

// Runs every method for every step of the current session. False with the
// problem for bad input (no exact solution, an undefined start, X1 not
// ahead of the start in the direction of the step).
bool compute_orders(const OrderRequest& request, OrderTable& table, CommandError& error);
void print_orders(const OrderTable& table, std::FILE* out);

// The whole command once its line is read; returns the exit status.
int run_order(const OrderRequest& request, const std::string& data);
