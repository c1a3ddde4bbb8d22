// The runs of `odelab order` and of the accuracy view: each method from
// the start point to X1 for the step H, H/2, ... (the controlled method for
// the tolerance E, E/2, ...) on the current equation with the step and
// tolerance of `origin`, each run beside its twin in the next wider type,
// measured against the reference solution (numeric/order_table.h). The
// record command prints the table; the view draws it.
#pragma once

#include "numeric/order_table.h"

// Why a table cannot be made for the settings from a start at x0 with the
// step and tolerance of `origin`.
enum class OrderProblem {
    none,
    behind, // X1 does not lie ahead of the start in the direction of the step
    step_too_long, // the step is more than twice the way to X1
    too_many_steps, // the smallest step leaves too many steps to X1
    tolerance, // the halved tolerance falls below the smallest normal float
};
OrderProblem order_problem(const OrderSettings& settings, float x0);

// Fills `table` (its equation number aside) for the settings from (x0, y0),
// which order_problem must have found possible; origin is left as it was.
void fill_orders(const OrderSettings& settings, float x0, float y0, OrderTable& table);
