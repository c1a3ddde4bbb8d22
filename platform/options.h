// The program's command line: the back end, the key script, the data
// directory and the pace of the window.
#pragma once

#include <string>
#include <vector>

#include "platform/command_line.h"

struct Options {
    bool headless = false;
    std::string keys; // --keys
    std::string keys_file; // --keys-file (the check reads it into `keys`)
    std::string out; // --out
    std::string text_log; // --text-log
    std::string data; // --data, which the sub-commands take too
    int pace = 1000; // --pace: kbhit polls per second in the window, 0 = unpaced
    bool version = false;
    // A lab in place of the catalogue's equations: a lab file (--lab), or one
    // typed equation (--rhs) with its ranges, start, step and tolerance, each
    // empty when not given.
    std::string lab;
    std::string rhs;
    std::vector<double> x, y, start, step, tol;
};

// The program's own options, writing into `options`, and the checks of the
// whole line (the scripted display's options need --headless, the key
// script must read). --data and --lang are global: a sub-command takes
// them too; --lang sets the language (platform/texts.h) as it is read.
Command program_command(Options& options);
