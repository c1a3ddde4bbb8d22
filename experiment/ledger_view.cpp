#include "experiment/ledger_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/config.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "experiment/step_ledger.h"
#include "experiment/view_texts.h"
#include "experiment/views.h"
#include "numeric/steppers.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// The view's windows, over the step and tolerance panels (the strip), the
// experiment menu and the start point's read-outs (the read-out) and the
// equation's window (the estimates), and its status line.
constexpr int kStripWindow = 39;
constexpr int kReadoutWindow = 40;
constexpr int kEstimateWindow = 41;
constexpr int kHelpLedger = 12;

// The strip's plot rows and its labels' column, in layout pixels; its
// columns are the phase window's.
constexpr int kStripTop = 287, kStripBottom = 320, kStripLabel = 398;
// The estimates' plot area: lg(estimate / E) from kLgHigh down to kLgLow.
constexpr int kEstLeft = 452, kEstRight = 626, kEstTop = 222, kEstBottom = 318;
constexpr double kLgHigh = 2, kLgLow = -2.5;
// The read-out's rows and its value column.
constexpr int kReadLeft = 452, kReadValue = 548, kReadBaseline = 48, kReadLine = 14;

// Rejected trials on a colour display; a monochrome one tells them apart
// by their crosses.
constexpr int kRejectedColour = 12, kBandColour = 8;

int ink(int c)
{
    return kcr ? c : 1;
}

void define_windows()
{
    wind_make(kStripWindow, " ", 10, 282, 440, 325, 1, 7, 8, 1, 1, 5, 3);
    wind_make(kReadoutWindow, text(ViewText::ledger_header), 444, 8, 636, 192, 1, 7, 8, 1, 1, 5, 3);
    wind_make(kEstimateWindow, text(ViewText::ledger_estimate_header), 444, 196, 636, 325, 1, 7, 8,
        1, 1, 5, 3);
    LoadStHelp(kHelpLedger, text(ViewText::help_ledger), -1, -1, -1, k5chf, k5ch, 2, kF4, kEsc, 0,
        0, 0, 0, 0, 0);
}

// The phase window's inside, where the runs' points are drawn.
struct Box {
    int left, top, right, bottom; // the pixels strictly inside lie between
};

Box phase_box()
{
    const window_frame& w = frame[kPhase];
    return { w.startx + Dx, w.starty + Dy, w.endx + Dx, w.endy + Dy };
}

bool inside(const Box& b, int x, int y)
{
    return b.left < x && x < b.right && b.top < y && y < b.bottom;
}

// A cross of 5 x 5 pixels: the mark of a rejected trial.
void cross(int x, int y, int colour)
{
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(colour);
    line(x - 2, y - 2, x + 2, y + 2);
    line(x - 2, y + 2, x + 2, y - 2);
}

// A segment clipped to the inside of box b.
void clipped_line(const Box& b, int x0, int y0, int x1, int y1)
{
    // Points pinned far outside (an overflowed trial) are left out.
    constexpr int far = 1 << 20;
    if (std::abs(x0) > far || std::abs(y0) > far || std::abs(x1) > far || std::abs(y1) > far)
        return;
    setviewport(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, 1);
    line(x0 - b.left - 1, y0 - b.top - 1, x1 - b.left - 1, y1 - b.top - 1);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
}

// Over the phase window: each rejected trial's dotted segment from the
// point it was tried from and its cross, then the accepted points as the
// screen plots them.
void draw_phase(const StepLedger& l)
{
    const Box b = phase_box();
    const int rejected = ink(kRejectedColour);
    for (const LedgerTrial& t : l.trials) {
        if (t.accepted)
            continue;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!phase_pixel(t.from_x, t.from_y, x0, y0) || !phase_pixel(t.x, t.y, x1, y1))
            continue;
        setcolor(rejected);
        setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
        clipped_line(b, x0, y0, x1, y1);
        if (inside(b, x1, y1))
            cross(x1, y1, rejected);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    const float xx = phase_pixel_width(), yy = phase_pixel_height();
    for (const LedgerTrial& t : l.trials)
        if (t.accepted)
            putp(static_cast<float>(t.x), static_cast<float>(t.y), xx, yy, method_colour(3));
}

// The horizontal place of x (a system: the time) in [lo, hi] on the columns
// left..right.
struct Axis {
    double lo, hi;
    int left, right;
    int at(double v) const
    {
        if (!(hi > lo))
            return left;
        const double f = std::clamp((v - lo) / (hi - lo), 0.0, 1.0);
        return left + static_cast<int>(std::lround(f * (right - left)));
    }
};

// The run's span of x (a system: the time), from the start to the last point.
void run_span(const StepLedger& l, double& lo, double& hi)
{
    lo = hi = l.system ? 0 : l.x0;
    for (const LedgerTrial& t : l.trials) {
        lo = std::min({ lo, t.from_at, t.accepted ? t.at : t.from_at });
        hi = std::max({ hi, t.from_at, t.accepted ? t.at : t.from_at });
    }
}

// The column of a strip point: a first-order equation's x on the phase
// window's pixel of it, a system's time across the same columns.
int strip_column(const StepLedger& l, const Axis& time, double at)
{
    const Box b = phase_box();
    int x = 0, y = 0;
    if (l.system || !phase_pixel(at, 0, x, y))
        x = time.at(at);
    return std::clamp(x, b.left + 1, b.right - 1);
}

void small_label(int x, int y, int value, int justify)
{
    char label[16];
    std::snprintf(label, sizeof label, "%d", value);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    setcolor(ink(0));
    settextjustify(justify, CENTER_TEXT);
    outtextxy(x, y, label);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// The strip: each accepted step a level of log2 h from where it started to
// where it ended, joined, so that doublings and halvings are the stairs;
// each rejected trial a cross at its own step's level.
void draw_strip(const StepLedger& l)
{
    UseWind(kStripWindow);
    out_wind();
    if (l.trials.empty())
        return;
    double lo_h = 1e300, hi_h = -1e300;
    for (const LedgerTrial& t : l.trials)
        if (t.h != 0) {
            const double v = std::log2(std::fabs(static_cast<double>(t.h)));
            lo_h = std::min(lo_h, v);
            hi_h = std::max(hi_h, v);
        }
    if (!(hi_h >= lo_h))
        return;
    const int lo = static_cast<int>(std::floor(lo_h));
    const int hi = std::max(lo + 1, static_cast<int>(std::ceil(hi_h)));
    const int top = kStripTop + Dy, bottom = kStripBottom + Dy;
    auto row = [&](long double h) {
        const double v = std::log2(std::fabs(static_cast<double>(h)));
        return bottom - static_cast<int>(std::lround((v - lo) / (hi - lo) * (bottom - top)));
    };
    const Box b = phase_box();
    double span_lo = 0, span_hi = 0;
    run_span(l, span_lo, span_hi);
    const Axis time { span_lo, span_hi, b.left + 1, b.right - 1 };
    // The levels' grid: a dotted line at each whole log2 h.
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    setcolor(ink(kBandColour));
    const int step = std::max(1, (hi - lo + 3) / 4);
    for (int k = lo; k <= hi; k += step) {
        const int y = bottom - (k - lo) * (bottom - top) / (hi - lo);
        line(b.left + 1, y, b.right - 1, y);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    small_label(kStripLabel + Dx + 38, top + 2, hi, RIGHT_TEXT);
    small_label(kStripLabel + Dx + 38, bottom - 2, lo, RIGHT_TEXT);
    UseFont(1, ink(1));
    OutTextxy(kStripLabel + Dx, (top + bottom) / 2 + 8, text(ViewText::ledger_strip), 0);
    setcolor(ink(method_colour(3)));
    int last_x = 0, last_y = 0;
    bool have = false;
    for (const LedgerTrial& t : l.trials) {
        if (!t.accepted || t.h == 0)
            continue;
        const int x0 = strip_column(l, time, t.from_at), x1 = strip_column(l, time, t.at);
        const int y = row(t.h);
        setcolor(ink(method_colour(3)));
        if (have)
            line(last_x, last_y, x0, y);
        line(x0, y, x1, y);
        last_x = x1;
        last_y = y;
        have = true;
    }
    for (const LedgerTrial& t : l.trials)
        if (!t.accepted && t.h != 0)
            cross(strip_column(l, time, t.from_at), row(t.h), ink(kRejectedColour));
}

// The estimates: each step's |Heun - Euler| / E on a scale of lg, the band
// [0.2 E, 5 E] between dashed lines; accepted steps a filled square,
// rejected trials a cross, in the order of their x (a system: time).
void draw_estimates(const StepLedger& l)
{
    UseWind(kEstimateWindow);
    out_wind();
    const int left = kEstLeft + Dx, right = kEstRight + Dx;
    const int top = kEstTop + Dy, bottom = kEstBottom + Dy;
    auto row = [&](double ratio) {
        const double v = ratio > 0 ? std::log10(ratio) : kLgLow;
        const double f = std::clamp((kLgHigh - v) / (kLgHigh - kLgLow), 0.0, 1.0);
        return top + static_cast<int>(std::lround(f * (bottom - top)));
    };
    setcolor(ink(kBandColour));
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    for (double edge : { static_cast<double>(numeric::b), static_cast<double>(numeric::al) })
        line(left + 30, row(edge), right, row(edge));
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    UseFont(1, ink(1));
    OutTextxy(left - 4, row(numeric::b) + 5, text(ViewText::ledger_band_high), 0);
    OutTextxy(left - 4, row(numeric::al) + 5, text(ViewText::ledger_band_low), 0);
    const double e = l.tolerance;
    if (!(e > 0) || l.trials.empty())
        return;
    double lo = 0, hi = 0;
    run_span(l, lo, hi);
    const Axis across { lo, hi, left + 34, right - 2 };
    for (const LedgerTrial& t : l.trials) {
        const int x = across.at(t.from_at), y = row(t.estimate / e);
        if (t.accepted) {
            setfillstyle(SOLID_FILL, ink(method_colour(3)));
            bar(x - 1, y - 1, x + 1, y + 1);
        }
    }
    for (const LedgerTrial& t : l.trials)
        if (!t.accepted)
            cross(across.at(t.from_at), row(t.estimate / e), ink(kRejectedColour));
}

void out_text(int x, int row, const char* t, int colour)
{
    UseFont(1, ink(colour));
    OutTextxy(x + Dx, kReadBaseline + row * kReadLine + Dy, t, 0);
}

void out_value(int row, ViewText label, const char* value)
{
    out_text(kReadLeft, row, text(label), 1);
    out_text(kReadValue, row, value, 0);
}

void draw_readout(const StepLedger& l)
{
    UseWind(kReadoutWindow);
    out_wind();
    char value[48];
    std::snprintf(value, sizeof value, "%.4g", static_cast<double>(l.tolerance));
    out_value(0, ViewText::ledger_tolerance, value);
    // The swatches of the two kinds of trial before their counts.
    const int swatch = kReadLeft + Dx + 86;
    setfillstyle(SOLID_FILL, ink(method_colour(3)));
    bar(swatch - 1, kReadBaseline + kReadLine + Dy - 7, swatch + 1,
        kReadBaseline + kReadLine + Dy - 5);
    cross(swatch, kReadBaseline + 2 * kReadLine + Dy - 6, ink(kRejectedColour));
    std::snprintf(value, sizeof value, "%ld", l.accepted);
    out_value(1, ViewText::ledger_accepted, value);
    std::snprintf(value, sizeof value, "%ld", l.rejected);
    out_value(2, ViewText::ledger_rejected, value);
    std::snprintf(value, sizeof value, "%.4g", static_cast<double>(l.h_min));
    out_value(3, ViewText::ledger_h_min, l.accepted > 0 ? value : "-");
    std::snprintf(value, sizeof value, "%.4g", static_cast<double>(l.h_max));
    out_value(4, ViewText::ledger_h_max, l.accepted > 0 ? value : "-");
    std::snprintf(value, sizeof value, "%.4g", l.system ? l.last.t : static_cast<double>(l.last.x));
    out_value(5, l.system ? ViewText::ledger_end_t : ViewText::ledger_end_x, value);
    std::snprintf(value, sizeof value, "%.3g", l.error);
    out_value(6, ViewText::ledger_error, l.has_error ? value : "-");
    std::snprintf(value, sizeof value, "%.3g", l.error / static_cast<double>(l.tolerance));
    out_value(7, ViewText::ledger_error_ratio, l.has_error && l.tolerance > 0 ? value : "-");
}

} // namespace

void ledger_view()
{
    const KeptScreen kept;

    define_windows();
    const StepLedger l = step_ledger(narrow(origin.currentX), narrow(origin.currentY));
    draw_phase(l);
    draw_strip(l);
    draw_estimates(l);
    draw_readout(l);
    OutStHelp(kHelpLedger);
    for (;;) {
        const int key = key_up();
        if (key == kEsc || key == kF4)
            break;
    }
    kept.put_back();
}
