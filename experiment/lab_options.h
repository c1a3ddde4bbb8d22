// The lab options, --lab or --rhs with --param, --rhs with --x and --y,
// --start, --step and --tol: one list, read by the same rules and with the same messages for
// the program, the record commands and the web page's check of a typed
// equation; and the readers of the numbers they and the records take.
#pragma once

#include <string>
#include <vector>

#include "experiment/lab.h"
#include "platform/command_line.h"

// What the lab options gave; each value only where its flag is set.
struct LabInput {
    bool lab_given = false;
    std::string lab; // --lab: as given, or made absolute for a record command
    bool rhs_given = false;
    RhsOptions rhs; // --rhs, with --x and --y
    bool start_given = false;
    double x0 = 0, y0 = 0; // --start
    bool step_given = false;
    double step = 0; // the first --step
    std::vector<double> more_steps; // --step given again: the steps after the first
    bool tol_given = false;
    double tol = 0;
    std::vector<std::string> params; // each --param NAME=VALUE, as given
};

// Whose command line the options are on. The program's --start, --step and
// --tol belong to --rhs, and it takes one step; a record command's also set
// the run of a catalogue or lab equation, and --step again adds a run. The
// help texts and the order of the options differ with them.
enum class LabCommand { program, record };

// The options, writing into `input`, which must outlive them. A record
// command's --lab is made absolute as it is read, since the command changes
// to the data directory before it reads the file.
std::vector<CommandOption> lab_options(LabInput& input, LabCommand command);
// The checks of the options together: --lab and --rhs are one or the other,
// and --x and --y (for the program also --start, --step and --tol) belong to
// --rhs. False with the one-line message.
bool check_lab_input(const LabInput& input, LabCommand command, std::string& error);

// The program's command with the lab options after its own; their check
// comes before the command's own.
Command with_lab_options(Command program, LabInput& input);

// Builds the program's lab from `input`: the lab file, or the typed
// equation with its ranges, start, step and tolerance. Nothing else is
// touched, so that a refused lab leaves the open one and the catalogue as
// they were. No lab given: true, `lab` without equations. False with the
// one-line message.
bool build_program_lab(const LabInput& input, Lab& lab, std::string& error);

// Gives the lab's parameters the values of --param NAME=VALUE, in turn:
// each in every equation of the lab that can turn it, checked against its
// range, its formulas parsed again. False with the one-line message (a pair
// without "=", a value that is not a number, a name no equation has, a
// fixed parameter, a value outside its range).
bool apply_lab_params(const std::vector<std::string>& params, Lab& lab, std::string& error);

// The parameters of a typed equation from --param NAME=VALUE, each fixed
// (a name given again takes the later value). False with the one-line
// message.
bool typed_params(
    const std::vector<std::string>& params, formula::Parameters& out, std::string& error);

// Reads the value of option `name`: a decimal number, finite. A comma in it
// is named as the decimal comma it most likely is.
bool parse_number(
    const std::string& name, const std::string& text, double& value, std::string& error);
// The same, within the range of float (a larger value would run as inf).
bool parse_float(
    const std::string& name, const std::string& text, double& value, std::string& error);
// Two numbers "X,Y", each within the range of float.
bool parse_point(
    const std::string& name, const std::string& text, double& x, double& y, std::string& error);
// Whether the controlled method can halve and compare against tolerance
// e: finite and at least the smallest normal float.
bool usable_tolerance(float e);
