// Step and tolerance entry: the value is edited as a double, held one
// increment inside its bounds, and stored back as a float after every key.
#include "experiment/param_entry.h"

#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

using ld = long double;

namespace {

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
    const int word = get_che();
    return { key_character(word), key_scan(word) };
}

// The sign key: the grey "+" (scan code 78, also with Alt) or any other key
// giving the character "+", such as the main row's Shift+"=" on keyboards
// without a keypad.
bool is_plus(const Key& key)
{
    return key.scan == kGreyPlus || key.character == kPlus;
}

} // namespace

void paramets(int num)
{
    const bool is_step = num == kStepPanel;
    double v = is_step ? origin.H0 : origin.E0;
    const float lo = is_step ? origin.hmin : origin.emin;
    const float hi = is_step ? origin.hmax : origin.emax;
    const float d = origin.step;

    for (;;) {
        const Key key = read_key();
        if (is_plus(key))
            v = -v;
        switch (key.scan) {
        case kLeft:
            v = static_cast<double>(static_cast<ld>(v) - d);
            break;
        case kRight:
            v = static_cast<double>(static_cast<ld>(v) + d);
            break;
        case kCtrlLeft:
            v = v >= 0 ? v / 2 : v * 2;
            break;
        case kCtrlRight:
            v = v >= 0 ? v * 2 : v / 2;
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

        if (key.character == kEnter) {
            UseFont(1, frame[num].cr2);
            display_digit(num - 2, 7, 7, value);
            return;
        }
    }
}

void step()
{
    OutStHelp(kHelpStepSign);
    double v = origin.H0;
    const float lo = origin.hmin;
    const float hi = origin.hmax;
    const float d = origin.step;

    for (;;) {
        const Key key = read_key();
        if (is_plus(key)) {
            v = bounded(-v, lo, hi, d);
            origin.H0 = static_cast<float>(v);
            display_digit(21, 7, 7, origin.H0);
        }
        if (key.character == kEsc)
            return;
        if (key.character == kEnter) {
            UseFont(1, frame[kStepPanel].cr2);
            display_digit(21, 7, 7, origin.H0);
            return;
        }
    }
}
