// The strings of a screen as the scripted display records them
// (--text-log, platform/text_log.h), and the checks of their layout: every
// string lies inside its window (the last filled rectangle drawn before it
// under its first pixel) and clear of every other string.
#pragma once

#include <string>
#include <vector>

#include "tests/support/picture_compare.h"

namespace testing_support {

struct ScreenEntry {
    char kind = 0; // 'F' a filled rectangle, 'P' a picture, 'T' a string
    long seq = 0; // drawing order
    Rect box {};
    std::string text; // code page 866, for 'T'
};

// Reads a record; false with the bad line in `error`.
bool parse_screen_texts(
    const std::string& log, std::vector<ScreenEntry>& entries, std::string& error);

// One line for every string that leaves its window, stands on no window,
// or overlaps another string; empty when the layout is clean.
std::vector<std::string> layout_faults(const std::vector<ScreenEntry>& entries);

// Whether (x, y) lies in a string's or a picture's box.
bool under_text_or_picture(const std::vector<ScreenEntry>& entries, int x, int y);

// The strings on the screen after the program ran headless on `keys` with
// the data files of `data_dir` (`extra` added to its command line), in the
// order drawn; a run that does not end with status 0 fails the test.
std::vector<std::string> screen_strings(
    const std::string& keys, const std::string& data_dir, const std::string& extra = "");

} // namespace testing_support
