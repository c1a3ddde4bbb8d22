// The lab the program starts with: the one of --lab or --rhs, checked whole
// before anything is drawn.
#pragma once

#include <string>

#include "platform/options.h"

// Opens the lab of `options` (none: the catalogue stays). False with the
// one-line message in `error` when the lab file or the formula is wrong.
bool open_start_lab(const Options& options, std::string& error);

// Shows the lab's problem on the text screen until a key, then ends the
// program with status 1.
[[noreturn]] void show_start_lab_error(const std::string& error);
