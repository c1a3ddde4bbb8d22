// The whole command line of the program: its own options and the lab-record
// commands, `odelab table` and `odelab order`.
#pragma once

#include "experiment/lab_options.h"
#include "platform/options.h"
#include "records/order.h"
#include "records/table.h"

// What the record commands are asked for.
struct RecordRequests {
    TableRequest table;
    OrderRequest order;
};

// The program's command line, writing into `options`, the program's lab
// options into `lab`, and `records`; all must outlive it.
CommandLine odelab_command_line(Options& options, LabInput& lab, RecordRequests& records);
