// The window back end lives in a module of its own (odelab_window.so, built
// from platform/sdl/module/), loaded only when a window is opened, so that the
// scripted display and the sub-commands never load SDL and the display
// libraries behind it. The program hands the module what it needs of the
// program as plain functions; the module hands back the back end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/framebuffer.h"

extern "C" {

struct WindowHost {
    // What the user sees now (the graphics screen or the text screen) and
    // which palette it takes.
    Framebuffer* (*shown_screen)(bool* monochrome);
    // The 16 colours of a picture as 0xAARRGGBB.
    void (*palette)(bool monochrome, uint32_t argb[16]);
    // Puts a BIOS key word into the key buffer; false when it is full.
    bool (*push_key)(uint16_t word);
    // Writes what the user sees to a PNG file in the 4:3 shape of the
    // window; false with a message.
    bool (*save_png)(const char* path, char* error, size_t error_size);
    // Ends the program with `status`; does not return.
    void (*exit)(int status);
    // The keys that the screen's key loop gives for a click on the screen
    // point (x, y), at most `capacity` of them into `words`; their number.
    int (*keys_for_point)(int x, int y, uint16_t* words, int capacity);
};

// The module's one entry point: opens the window with the title `title`
// (UTF-8), or returns null with one line in `error`. `pace` is the number of
// times a second the program may look for a key (0 unpaced); snapshots go to
// `snapshot_dir`. The back end is deleted through Backend's virtual
// destructor.
using OpenWindowFn = Backend* (*)(const WindowHost* host, int pace, const char* title,
    const char* snapshot_dir, char* error, size_t error_size);
}

// The entry point's name in the module.
constexpr const char* window_module_entry = "odelab_open_window";
// The module's file name.
constexpr const char* window_module_name = "odelab_window.so";

// Where the module is looked for, best first, for a program at `exe_path`:
// beside the program (the build tree), then in the installed lib/odelab/window/
// (`install_relative`, relative to the program's directory).
std::vector<std::string> window_module_candidates(
    const std::string& exe_path, const std::string& install_relative);

// Loads the module beside this program (found from /proc/self/exe) and
// opens the window, its title the program's (window_title, platform/texts.h)
// naming `subject` (code page 866) when it is not empty. Null with one line
// in `error` when the module is missing or the window cannot be opened.
std::unique_ptr<Backend> open_window(
    int pace, const std::string& subject, const std::string& snapshot_dir, std::string& error);
