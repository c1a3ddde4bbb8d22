// `odelab table`: the points of the methods on one equation, one CSV row a
// point, with the error against the exact solution where there is one.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "records/session.h"

struct TableRequest : RunRequest {
    std::vector<int> methods; // 1..4, 0 for the exact trace
    long steps = 100000;
    std::string csv; // empty: standard output
};

// Reads the options after "table". False with the problem in `error`.
bool parse_table(int argc, char** argv, TableRequest& request, CommandError& error);
const char* table_help_text();

// Writes the CSV table of `request` to `out` for the current session: the
// equation made current, the start point, step and tolerance applied and
// checked. With `draw`, every point is also drawn on the table picture.
bool write_table(const TableRequest& request, std::FILE* out, bool draw, CommandError& error);

// The whole command: arguments after "table"; returns the exit status.
int table_command(int argc, char** argv);
