// Step and tolerance entry: the value is edited as a double, held one
// increment inside its bounds, and stored back as a float after every key.
#include "experiment/param_entry.h"

#include "demo/plot_window.h"
#include "experiment/catalogue.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

using ld = long double;

namespace {

constexpr int scan_left = 75;
constexpr int scan_right = 77;
constexpr int scan_ctrl_left = 115;
constexpr int scan_ctrl_right = 116;
constexpr int scan_grey_plus = 78;
constexpr int char_enter = 13;
constexpr int char_esc = 27;

// A value within eps of a bound counts as on it.
constexpr double eps = 0.00001;

// Puts a value that is on or beyond a bound of its magnitude one increment
// inside; both signs are bounded, the bound itself is never kept.
double bounded(double v, float lo, float hi, float d)
{
    if (v >= 0) {
        if (static_cast<ld>(lo) + eps > v)
            v = static_cast<double>(static_cast<ld>(lo) + d);
        if (static_cast<ld>(hi) - eps < v)
            v = static_cast<double>(static_cast<ld>(hi) - d);
    }
    if (v < 0) {
        if (-static_cast<ld>(hi) + eps > v)
            v = static_cast<double>(-static_cast<ld>(hi) + d);
        if (-static_cast<ld>(lo) - eps < v)
            v = static_cast<double>(-static_cast<ld>(lo) - d);
    }
    return v;
}

struct Key {
    int character;
    int scan;
};

Key read_key()
{
    inkey k;
    k.i = get_che();
    return { k.ch[0], static_cast<unsigned char>(k.ch[1]) };
}

} // namespace

void paramets(int num)
{
    const bool is_step = num == 23;
    double v = is_step ? origin.H0 : origin.E0;
    const float lo = is_step ? origin.hmin : origin.emin;
    const float hi = is_step ? origin.hmax : origin.emax;
    const float d = origin.step;

    for (;;) {
        const Key key = read_key();
        switch (key.scan) {
        case scan_left:
            v = static_cast<double>(static_cast<ld>(v) - d);
            break;
        case scan_right:
            v = static_cast<double>(static_cast<ld>(v) + d);
            break;
        case scan_ctrl_left:
            v = v >= 0 ? v / 2 : v * 2;
            break;
        case scan_ctrl_right:
            v = v >= 0 ? v * 2 : v / 2;
            break;
        case scan_grey_plus:
            v = -v;
            break;
        default:
            break;
        }
        v = bounded(v, lo, hi, d);
        const float value = static_cast<float>(v);
        if (is_step)
            origin.H0 = value;
        else
            origin.E0 = value;
        display_digit(num - 2, 7, 7, value);

        if (key.character == char_enter) {
            UseFont(1, frame[num].cr2);
            display_digit(num - 2, 7, 7, value);
            return;
        }
    }
}

void step()
{
    OutStHelp(25);
    double v = origin.H0;
    const float lo = origin.hmin;
    const float hi = origin.hmax;
    const float d = origin.step;

    for (;;) {
        const Key key = read_key();
        if (key.scan == scan_grey_plus) {
            v = bounded(-v, lo, hi, d);
            origin.H0 = static_cast<float>(v);
            display_digit(21, 7, 7, origin.H0);
        }
        if (key.character == char_esc)
            return;
        if (key.character == char_enter) {
            UseFont(1, frame[23].cr2);
            display_digit(21, 7, 7, origin.H0);
            return;
        }
    }
}
