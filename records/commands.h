// The whole command line of the program: its own options and the lab-record
// commands, `odelab table`, `odelab order`, `odelab equilibria` and
// `odelab stability`.
#pragma once

#include "experiment/lab_options.h"
#include "platform/options.h"
#include "records/equilibria.h"
#include "records/order.h"
#include "records/stability.h"
#include "records/table.h"

// What the record commands are asked for.
struct RecordRequests {
    TableRequest table;
    OrderRequest order;
    EquilibriaRequest equilibria;
    StabilityRequest stability;
};

// The program's command line, writing into `options`, the program's lab
// options into `lab`, and `records`; all must outlive it.
CommandLine odelab_command_line(Options& options, LabInput& lab, RecordRequests& records);
