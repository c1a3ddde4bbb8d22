// The model equations as code. Points and slopes are floats; each formula is
// evaluated in long double, the standard functions take doubles, and every
// stored value is rounded to float, so that the slopes match the program's
// own arithmetic bit for bit.
#include "experiment/rhs.h"

#include <cmath>

#include "app/config.h"
#include "experiment/catalogue.h"
#include "platform/graphics.h"
#include "toolkit/window.h"

using ld = long double;

int16_t FF = 0;

namespace {

// Equations 5 and 7 and the small-slope test of equation 3 use 1e-4 as a double.
constexpr double eps64 = 1e-4;

double sqrt_d(ld v)
{
    return std::sqrt(static_cast<double>(v));
}
double fabs_d(ld v)
{
    return std::fabs(static_cast<double>(v));
}

// Pixel coordinate of a model value already scaled to pixels, cut toward zero.
// Values that no int can hold (a range of almost zero width) are pinned far
// outside the screen; the line primitive clips them.
int trunc_px(ld v)
{
    constexpr ld limit = 1.0e6L;
    if (!(v > -limit))
        return -static_cast<int>(limit);
    if (!(v < limit))
        return static_cast<int>(limit);
    return static_cast<int>(v);
}

} // namespace

float abs_f(float value)
{
    return value < 0 ? -value : value;
}

float funcx(float x, float y)
{
    switch (N_prim) {
    case 9:
        return static_cast<float>(1 - static_cast<ld>(y) * y);
    case 10:
        return static_cast<float>(static_cast<ld>(y) - static_cast<ld>(0.1) * x);
    case 11:
        return static_cast<float>(
            static_cast<ld>(y) - (static_cast<ld>(x) * x + static_cast<ld>(y) * y) * x);
    case 12:
        return static_cast<float>(-static_cast<ld>(x) + 2 * static_cast<ld>(y));
    default:
        return 0;
    }
}

float funcy(float x, float y)
{
    switch (N_prim) {
    case 9:
        return static_cast<float>((static_cast<ld>(x) * y) * (2 * static_cast<ld>(y) + 1));
    case 10:
        return static_cast<float>(-static_cast<ld>(x) - static_cast<ld>(0.1) * y);
    case 11:
        return static_cast<float>(
            -static_cast<ld>(x) - (static_cast<ld>(x) * x + static_cast<ld>(y) * y) * y);
    case 12:
        return static_cast<float>(-2 * static_cast<ld>(x) + y);
    default:
        return 0;
    }
}

float rf(float x, float y)
{
    // The slope is built as a direction (f1, f2); f1 = 0 marks a vertical
    // direction, and every undefined point leaves it at 0.
    float f1 = 0;
    float f2 = 0;
    FF = 0;
    const float r = abs_f(y);
    const float p = abs_f(x);
    const int signy = y < 0 ? -1 : 1;
    const ld X = x;
    const ld Y = y;

    switch (N_prim) {
    case 1:
        FF = 1;
        if (r <= 1) {
            f1 = 1;
            f2 = static_cast<float>(-sqrt_d(1 - Y * Y));
            FF = 0;
        } else if (fabs_d(static_cast<ld>(r) - 1) < Eps) {
            f1 = 1;
            f2 = 0;
            FF = 0;
        }
        break;
    case 2:
        FF = 1;
        if (p < 0.001) {
            if (y > 0) {
                f1 = 1;
                f2 = static_cast<float>(1e21);
                FF = 0;
            } else if (y < 0) {
                f1 = 1;
                f2 = 0;
                FF = 0;
            }
        } else if (r >= 2 * static_cast<ld>(p)) {
            f1 = x;
            f2 = static_cast<float>(Y + sqrt_d(Y * Y - 4 * X * X));
            FF = 0;
        } else if (fabs_d(static_cast<ld>(r) - 2 * static_cast<ld>(p)) < Eps) {
            f1 = x;
            f2 = y;
            FF = 0;
        }
        break;
    case 3:
        FF = 1;
        if (r < eps64) {
            f1 = 1;
            f2 = static_cast<float>(2e6 * signy);
            FF = 0;
        } else if (r <= 2) {
            f1 = y;
            f2 = static_cast<float>(sqrt_d(4 - Y * Y));
            FF = 0;
        } else if (r < 2 + static_cast<ld>(Eps)) {
            f1 = y;
            f2 = 0;
            FF = 0;
        }
        break;
    case 4:
        f1 = 1;
        f2 = static_cast<float>((Y * Y - 1) * static_cast<ld>(0.5));
        break;
    case 5: {
        const float s = static_cast<float>((X * Y) * (2 * Y + 1));
        const int sig = s < 0 ? -1 : (s > 0 ? 1 : 0);
        if (fabs_d(static_cast<ld>(r) - 1) > eps64) {
            f1 = static_cast<float>(1 - Y * Y);
            f2 = s;
        } else if (p > eps64) {
            f1 = 1;
            f2 = static_cast<float>(1e6 * sig);
        }
        break;
    }
    case 6: {
        const float q = static_cast<float>(X * X + 2 * Y);
        if (q >= 0) {
            f1 = 1;
            f2 = static_cast<float>(sqrt_d(q) - X);
        } else if (-Eps < q) {
            f1 = 1;
            f2 = -x;
        } else {
            FF = 1;
        }
        break;
    }
    case 7:
        if (fabs_d(static_cast<ld>(r) - 1) > eps64) {
            f1 = static_cast<float>(1 - Y * Y);
            f2 = x;
        } else if (p > eps64) {
            f1 = 1;
            f2 = static_cast<float>(static_cast<ld>(1e6) * X);
        }
        break;
    case 8:
        f1 = 1;
        f2 = static_cast<float>(1 - static_cast<ld>(std::pow(static_cast<double>(y), 4.0)));
        break;
    case 9:
    case 10:
    case 11:
    case 12:
        f1 = funcx(x, y);
        f2 = funcy(x, y);
        break;
    case 13:
        f1 = 1;
        f2 = static_cast<float>((-X * Y) * (1 - X * X));
        break;
    default:
        break;
    }

    if (f1 == 0)
        return vertical_slope;
    return static_cast<float>(static_cast<ld>(f2) / f1);
}

void line_pict(float x, float y, float x1, float y1)
{
    const ld width = static_cast<ld>(origin.maxX) - origin.minX;
    const ld height = static_cast<ld>(origin.maxY) - origin.minY;
    // A zero range (no catalogue) has no scale: nothing to draw.
    if (width == 0 || height == 0)
        return;
    const float step_x = static_cast<float>(374 / width);
    const float step_y = static_cast<float>(210 / height);
    const float step_y1 = static_cast<float>(height / 210);

    const window_frame& w = frame[5];
    const int start_x = trunc_px(static_cast<ld>(x) * step_x) + w.middlex;
    const int end_x = trunc_px(static_cast<ld>(x1) * step_x) + w.middlex;
    int start_y;
    int end_y;
    if (N_prim == 8) {
        // Equation 8 is centred on y = 1.
        start_y = w.middley + trunc_px((1 - static_cast<ld>(y)) / step_y1);
        end_y = w.middley + trunc_px((1 - static_cast<ld>(y1)) / step_y1);
    } else {
        start_y = w.middley - trunc_px(static_cast<ld>(y) * step_y);
        end_y = w.middley - trunc_px(static_cast<ld>(y1) * step_y);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(w.cr1);
    line(start_x, start_y, end_x, end_y);
}

namespace {

// Whether a segment end lies where equation N_prim's field is drawn.
bool field_point_ok(float x, float y)
{
    switch (N_prim) {
    case 1:
        return abs_f(y) < 1;
    case 2:
        return 2 * static_cast<ld>(abs_f(x)) < abs_f(y);
    case 3:
        return abs_f(y) < 2;
    case 6:
        return -static_cast<ld>(x) * x / 2 < y;
    case 13:
        return false;
    default:
        return true;
    }
}

} // namespace

void field_direct()
{
    constexpr int n = 12;
    const float hx = static_cast<float>((static_cast<ld>(origin.maxX) - origin.minX) / n);
    const float hy = static_cast<float>((static_cast<ld>(origin.maxY) - origin.minY) / n);
    // An empty range has no field (and line_pict could not scale it).
    if (hx == 0 || hy == 0)
        return;

    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            float x = static_cast<float>(
                static_cast<ld>(hx) * i + static_cast<ld>(hx) / 2 + static_cast<ld>(origin.minX));
            float y = static_cast<float>(
                static_cast<ld>(hy) * j + static_cast<ld>(hy) / 2 + static_cast<ld>(origin.minY));
            const float fun = rf(x, y);
            const float alfa = static_cast<float>(std::atan(static_cast<double>(fun)));
            const float cosal = static_cast<float>(std::cos(static_cast<double>(alfa)));
            const float sinal = static_cast<float>(std::sin(static_cast<double>(alfa)));
            // Long enough to read, short enough to stay within its cell.
            float H;
            if (hx > hy)
                H = static_cast<float>(
                    static_cast<ld>(hy) + fabs_d((static_cast<ld>(hy) - hx) * sinal));
            else
                H = static_cast<float>(
                    static_cast<ld>(hx) + fabs_d((static_cast<ld>(hy) - hx) * cosal));
            const float d = N_prim == 8 ? static_cast<float>(10 * static_cast<ld>(H))
                                        : static_cast<float>(H / static_cast<ld>(8));
            const float x1 = static_cast<float>(static_cast<ld>(d) * cosal + x);
            const float y1 = static_cast<float>(static_cast<ld>(d) * sinal + y);
            x = static_cast<float>(2 * static_cast<ld>(x) - x1);
            y = static_cast<float>(2 * static_cast<ld>(y) - y1);
            if (field_point_ok(x, y) && field_point_ok(x1, y1))
                line_pict(x, y, x1, y1);
        }
    }
}

void rhs_reset()
{
    FF = 0;
}
