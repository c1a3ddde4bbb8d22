// `odelab order`: each method's global error at the grid point nearest X1
// for the step H, H/2, ... against the solution, and the observed order of
// the method.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "experiment/orders.h"
#include "numeric/order_table.h"
#include "numeric/run.h"
#include "records/session.h"

struct OrderRequest : RunRequest {
    double to = 0;
    long halvings = 6;
    // --method: 1..4 of the methods to run (empty: all four; the exact
    // trace has no order and is not among them).
    std::vector<int> methods;
    std::string csv; // --csv FILE, "-" for standard output
    long work_cap = order_work_cap;
};

// The command "order": its options, writing into `request`, and its run,
// which reads the data files from `data` (the program's --data).
Command order_command(OrderRequest& request, const std::string& data);

// Runs every method for every step of the current session. False with the
// problem for bad input (an undefined start, X1 not ahead of the start in
// the direction of the step).
bool compute_orders(const OrderRequest& request, OrderTable& table, CommandError& error);
void print_orders(const OrderTable& table, std::FILE* out);
// The same as CSV: method,h,steps,x_end,error,max_error,richardson,order,
// floor,estimate_floor,y_end,end, one row per method and step (the
// controlled method's h is E).
void print_orders_csv(const OrderTable& table, std::FILE* out);

// The whole command once its line is read; returns the exit status.
int run_order(const OrderRequest& request, const std::string& data);
