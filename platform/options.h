// The program's command line: the back end, the key script, the data
// directory and the pace of the window. The lab options are the
// experiment's (experiment/lab_options.h), added to these by the program.
#pragma once

#include <string>

#include "platform/command_line.h"

struct Options {
    bool headless = false;
    std::string keys; // --keys
    std::string keys_file; // --keys-file (the check reads it into `keys`)
    std::string out; // --out
    std::string text_log; // --text-log
    std::string audio_log; // --audio-log
    std::string data; // --data, which the sub-commands take too
    int pace = 1000; // --pace: kbhit polls per second in the window, 0 = unpaced
    bool version = false;
    // Not an option: what the window's or the page's title names besides
    // the program (the lab's title, code page 866), or empty.
    std::string title;
};

// The program's own options, writing into `options`, and the checks of the
// whole line (the scripted display's options need --headless, the key
// script must read). --data and --lang are global: a sub-command takes
// them too; --lang sets the language (platform/texts.h) as it is read.
Command program_command(Options& options);
