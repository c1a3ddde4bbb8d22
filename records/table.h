// `odelab table`: the points of the methods on one equation, one CSV row a
// point, with the error against the solution through the start point.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "records/session.h"

struct TableRequest : RunRequest {
    std::vector<int> methods; // 1..4, 0 for the exact trace
    long steps = 100000;
    bool steps_given = false; // --steps: with --to too, the most points of a run
    bool to_given = false;
    double to = 0; // --to X1
    bool trials = false; // --trials: the controlled method's rejected trials as rows too
    std::string csv; // empty: standard output
};

// The command "table": its options, writing into `request`, and its run,
// which reads the data files from `data` (the program's --data).
Command table_command(TableRequest& request, const std::string& data);

// Writes the CSV table of `request` to `out` for the current session: the
// equation made current, the start point, step and tolerance applied and
// checked. With `draw`, every point is also drawn on the table picture.
bool write_table(const TableRequest& request, std::FILE* out, bool draw, CommandError& error);

// The whole command once its line is read; returns the exit status.
int run_table(const TableRequest& request, const std::string& data);
