// The program's command line: the back end, the key script, the data
// directory and the pace of the window.
#pragma once

#include <string>

struct Options {
    bool headless = false;
    std::string keys; // --keys
    std::string keys_file; // --keys-file (parse_options reads it into `keys`)
    std::string out; // --out
    std::string data; // --data
    int pace = 1000; // --pace: kbhit polls per second in the window, 0 = unpaced
    bool help = false;
    bool version = false;
};

// Parses the command line. Returns false with a message in `error` on an
// unknown or incomplete option.
bool parse_options(int argc, char** argv, Options& options, std::string& error);

// The text of --help.
const char* options_help_text();
