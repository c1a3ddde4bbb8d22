#include "records/decimal.h"

#include <charconv>

namespace {

// The longest "%.9g" text: a sign, nine digits, the point and "e-308".
constexpr int room = 16;

template <typename T> char* write(char* at, T v)
{
    // General format with a precision is printf's %g in the C locale.
    return std::to_chars(at, at + room, v, std::chars_format::general, 9).ptr;
}

} // namespace

char* write_g9(char* at, float v)
{
    return write(at, v);
}

char* write_g9(char* at, double v)
{
    return write(at, v);
}
