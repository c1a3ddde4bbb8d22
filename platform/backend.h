// What a back end is: the screen's display and the keyboard's source (the
// SDL2 window, the scripted display, the web page, the record commands'
// display without keys), and the program's end through it. platform/start.cpp
// picks and starts one; the back end shows the framebuffer and feeds keys
// into the key buffer (kbd::push_key).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/keyboard.h"

class Backend : public kbd::KeySource {
public:
    // The program ends normally (or through an error exit): final output.
    virtual void finish() { }
    // Plays a sequence of tones (platform/audio.h) in place of the one
    // playing, and returns at once; without sound, nothing.
    virtual void play_tones(const std::vector<audio::Tone>&) { }
};

// Ends the program: lets the back end write its final output, then exits
// with `status` (the scripted display writes the PNG here).
[[noreturn]] void platform_exit(int status);
// The program is ending on an error, or the back end's final output failed
// (message already printed): the exit status becomes 1 whatever status
// platform_exit is given, also when the scripted display ends the program
// at the key an error report waits for.
void platform_set_failed();

// The active back end, also the key buffer's source; null before one is
// started (the keyboard layer then sees no keys and a blocking read ends the
// program).
Backend* backend();
// Whether platform_set_failed was called (its message is out).
bool platform_failed();
void set_backend(std::unique_ptr<Backend> b);
