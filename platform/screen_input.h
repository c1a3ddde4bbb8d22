// What the program's current key loop takes, for back ends that offer more
// than a keyboard (the web page's key bar, its taps and clicks): the keys it
// acts on, the status help line's text, and what a point of the screen means
// to it, as the keys that would get there. The screens set these where they
// read keys; a back end only asks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace screen_input {

// The keys taken are the codes a status help line lists: getch codes (the
// character code, or the scan code after an extended key's 0). A loop that
// acts on every key says so with take_every_key.
void set_keys_taken(const int* codes, int count);
void take_every_key();
// Whether the current loop acts on the key with this BIOS word. A listed 0
// takes every extended key, as getch's first code of one matches it.
bool key_taken(uint16_t word);

// The status help line on the screen (code page 866), empty for none.
void set_help_line(const char* cp866_text);
const std::string& help_line();

// Changes with every change of the above, so that a back end updates what
// it shows only when something changed.
unsigned generation();

// The keys (BIOS words, in the order the keyboard would give them) that take
// the current key loop to the screen point (x, y); none when the point means
// nothing to it.
using PointHandler = std::function<std::vector<uint16_t>(int x, int y)>;

// Installs a handler for as long as it lives; the one before comes back
// after it.
class PointScope {
public:
    explicit PointScope(PointHandler handler);
    ~PointScope();
    PointScope(const PointScope&) = delete;
    PointScope& operator=(const PointScope&) = delete;

private:
    PointHandler m_previous;
};

std::vector<uint16_t> keys_for_point(int x, int y);

// Back to no keys, no help line and no handler, for tests.
void reset();

} // namespace screen_input
