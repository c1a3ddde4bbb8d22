// The window's saved picture (PrintScreen, F12): the screen's 4:3 picture
// (platform/snapshot.h) as an RGB PNG file, written by the output rules of
// platform/output_file.h.
#pragma once

#include <string>

class Framebuffer;

// Writes `fb` through the screen palette. False with a message in `error`
// ("cannot write PATH: REASON") when the file cannot be written.
bool write_snapshot_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error);
