// The lab the program starts with: the one of --lab or --rhs, checked whole
// before anything is drawn.
#pragma once

#include <string>
#include <vector>

#include "experiment/lab_options.h"

// Opens the lab of the lab options (none: the catalogue stays). False with
// the one-line message in `error` when the lab file or the formula is
// wrong; the open lab and the catalogue are then as they were.
bool open_start_lab(const LabInput& input, std::string& error);

// Shows the lab's problem on the text screen until a key, then ends the
// program with status 1.
[[noreturn]] void show_start_lab_error(const std::string& error);

// The web page's check of a lab before it ends the program to start it
// again on it: `arguments` are lab options as the program takes them
// ("--rhs=y' = x", "--x=-1,3"), read by the same list, and the lab is built
// as open_start_lab builds it, without opening it. The problem, or "" for a
// good lab.
std::string check_lab_arguments(const std::vector<std::string>& arguments);
// The same for the text of a lab file, named lab.toml in the messages.
std::string check_lab_text(const std::string& text);
