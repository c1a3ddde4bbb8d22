// The back end behind the screen and the keyboard: the SDL2 window or the
// scripted display. The keyboard layer calls these hooks; the back end shows
// the framebuffer and feeds keys into the key buffer (kbd::push_key).
#pragma once

#include <memory>
#include <string>

#include "platform/options.h"

class Backend {
public:
    virtual ~Backend() = default;

    // A blocking read found the buffer empty: return only after at least
    // one key was pushed (or end the program).
    virtual void wait_key() = 0;
    // kbhit found the buffer empty: push a key if one is ready. Returns true
    // when a key was pushed.
    virtual bool poll_key() = 0;
    // kbhit was called (whether or not keys wait); lets a back end pace
    // computations and present frames now and then.
    virtual void on_kbhit() { }
    virtual void delay(unsigned ms) = 0;
    // The program ends normally (or through an error exit): final output.
    virtual void finish() { }
};

// Starts the chosen back end (changes to --data first). Returns false with
// a message when the window cannot be opened or the script cannot be read.
bool platform_start(const Options& options, std::string& error);
// Ends the program: lets the back end write its final output, then exits
// with `status` (the scripted display writes the PNG here).
[[noreturn]] void platform_exit(int status);
// The program is ending on an error, or the back end's final output failed
// (message already printed): the exit status becomes 1 whatever status
// platform_exit is given, also when the scripted display ends the program
// at the key an error report waits for.
void platform_set_failed();

// The active back end; null before platform_start (the keyboard layer then
// sees no keys and a blocking read ends the program).
Backend* backend();
void set_backend(std::unique_ptr<Backend> b);
