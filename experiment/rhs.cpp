// The right-hand sides of the current equation (their formulas are in the
// header, one equation at a time), the direction field and its segments.
// Points and slopes are floats; each formula is evaluated in long double and
// every stored value is rounded to float.
#include "experiment/rhs.h"

#include <cmath>

#include "core/config.h"
#include "experiment/lab.h"
#include "platform/graphics.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "toolkit/window.h"

using ld = long double;

int16_t FF = 0;

formula::Formula rhs::lab;

numeric::Model current_model()
{
    numeric::Model m;
    m.number = N_prim;
    if (N_prim == lab_equation || N_prim == lab_system) {
        m.rhs = &rhs::lab;
        m.exact = lab_exact();
    }
    m.ranges = { origin.minX, origin.maxX, origin.minY, origin.maxY };
    return m;
}

float funcx(float x, float y)
{
    const numeric::Model m = current_model();
    return numeric::with_equation(N_prim, [&](auto n) -> float {
        constexpr int N = decltype(n)::value;
        if constexpr (N >= 9 && N != 13 && N != 14 && N != lab_equation)
            return rhs::funcx_n<N>(m, x, y);
        else
            return 0;
    });
}

float funcy(float x, float y)
{
    const numeric::Model m = current_model();
    return numeric::with_equation(N_prim, [&](auto n) -> float {
        constexpr int N = decltype(n)::value;
        if constexpr (N >= 9 && N != 13 && N != 14 && N != lab_equation)
            return rhs::funcy_n<N>(m, x, y);
        else
            return 0;
    });
}

float rf(float x, float y)
{
    const numeric::Model m = current_model();
    bool undefined = false;
    // A number without formulas has a vertical direction, defined everywhere.
    const float slope = numeric::with_equation(
        N_prim, [&](auto n) { return rhs::rf_n<decltype(n)::value>(m, x, y, undefined); });
    FF = undefined ? 1 : 0;
    return slope;
}

bool phase_pixel(long double x, long double y, int& px, int& py)
{
    const ld width = static_cast<ld>(origin.maxX) - origin.minX;
    const ld height = static_cast<ld>(origin.maxY) - origin.minY;
    // A zero range (no catalogue) has no scale.
    if (width == 0 || height == 0)
        return false;
    const float step_x = F(kPhaseSpanX / width);
    const window_frame& w = frame[kPhase];
    px = trunc_px(x * step_x) + w.middlex;
    if (N_prim == 8) {
        // Equation 8 is centred on y = 1.
        py = w.middley + trunc_px((1 - y) / F(height / kPhaseSpanY));
    } else {
        py = w.middley - trunc_px(y * F(kPhaseSpanY / height));
    }
    return true;
}

void line_pict(float x, float y, float x1, float y1)
{
    int start_x, start_y, end_x, end_y;
    if (!phase_pixel(x, y, start_x, start_y) || !phase_pixel(x1, y1, end_x, end_y))
        return;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(frame[kPhase].cr1);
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
    case lab_equation:
    case lab_system: {
        // A lab's field has no segment with an end where it is undefined.
        const int16_t ff = FF;
        rf(x, y);
        const bool defined = FF != 1;
        FF = ff;
        return defined;
    }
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
                    static_cast<ld>(hy) + rhs::fabs_d((static_cast<ld>(hy) - hx) * sinal));
            else
                H = static_cast<float>(
                    static_cast<ld>(hx) + rhs::fabs_d((static_cast<ld>(hy) - hx) * cosal));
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
    rhs::lab = {};
}
