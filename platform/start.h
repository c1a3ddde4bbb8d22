// The start of the program's back end: the one place that knows every back
// end (platform/scripted/, platform/sdl/, platform/web/, platform/keyless/)
// and picks among them.
#pragma once

#include <string>

#include "platform/options.h"

class RunFiles;

// Checks the options of the scripted display (--headless given): that this
// build has one, that --out is given and can be written (tried before the
// script runs, as is --text-log), that --keys-file is a regular file of at
// most 1 MB, and that the key script (read into `keys` first) parses. False
// with a message.
bool check_scripted_display_options(Options& options, std::string& error);

// The scripted display's inputs and outputs, to be compared before anything
// is written: --keys-file, the data directory's files, --out and --text-log.
void add_scripted_display_files(const Options& options, RunFiles& files);

// Starts the back end the options and the build choose (changes to --data
// first): the web page in a WebAssembly build, else the scripted display
// (--headless) or the window. Returns false with a message when the window
// cannot be opened or the script cannot be read.
bool platform_start(const Options& options, std::string& error);

// Starts the display of the record commands: pictures are drawn, shown
// nowhere, and no key ever comes. A blocking read ends the program with
// status 1 after the line `message` on standard error (unless an error
// report has named the problem already).
void platform_start_keyless(std::string message);
