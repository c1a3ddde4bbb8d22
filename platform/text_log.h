// A record of the strings on the screen, for the checks that every string
// stays inside its window and clear of the others: each string as drawn,
// with the box of pixels it covers, the filled rectangles (windows, bars,
// cleared areas) in the order they were drawn, and the pictures put from
// the data files. A string or a rectangle wholly covered by a later fill or
// picture is gone from the screen and from the record. Nothing is recorded
// until start() (the scripted display's --text-log).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace text_log {

// A box of pixels, inclusive at both corners, in screen coordinates.
struct Box {
    int x0, y0, x1, y1;
};

void start();
bool recording();

// A string drawn (code page 866, without markup) and its box. Strings of
// blanks alone are not recorded.
void note_text(const std::string& text, Box box);
// A filled rectangle; the whole screen for a cleared screen.
void note_fill(Box box);
// A picture or saved image put on the screen.
void note_picture(Box box);
// The same for an image as putimage takes it (its first two 16-bit words
// are its width and height less one), put at (left, top).
void note_image(int left, int top, const void* bitmap);

// What stands on the screen now, one line each, in drawing order:
//     F seq x0 y0 x1 y1            a filled rectangle
//     P seq x0 y0 x1 y1            a picture
//     T seq x0 y0 x1 y1 text       a string
std::string report();

// Changes with every change of the record, so that a reader (the web page's
// screen reader support) takes it again only when the screen changed.
long changes();

// What a reader of the screen is given (the web page's): the strings,
// pictures and filled rectangles (the windows the strings stand in) on it,
// one line each, in drawing order,
//     T x0 y0 x1 y1 role text
//     P x0 y0 x1 y1 role
//     F x0 y0 x1 y1
// with `role_of`'s character for each box (the page's: what a tap there
// does) and the text as `text_of` gives it (code page 866 as it is when
// none is given).
std::string reader_report(const std::function<char(const Box&)>& role_of,
    const std::function<std::string(const std::string&)>& text_of = {});

// The entries shown now, kept with a picture of the whole screen that is
// put back later (a view drawn over a screen and then left).
struct Kept {
    struct Shown {
        char kind;
        Box box;
        std::string text;
    };
    std::vector<Shown> shown;
};
Kept keep();
// After the kept picture is put back: the record is again what was shown
// when it was kept, each entry drawn anew (what stood since is hidden).
void put_back(const Kept& kept);

void reset();

} // namespace text_log
