// The window's saved picture (PrintScreen, F12): the screen in the 4:3
// shape it has in the window, scaled as the window scales it, as an RGB PNG.
#pragma once

#include <string>

class Framebuffer;

// Writes `fb` through the screen palette. False with a message in `error`
// when the file cannot be written.
bool write_snapshot_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error);
