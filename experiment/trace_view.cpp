/*
 * Walks through a computed run point by point, giving each a marker in the phase window, a line of
 * text and tones. trace_view turns the last run into a RunTrace, plots it and only then takes the
 * PhaseImage, because each move of the marker begins by putting that picture back. The key loop
 * keeps one index into the trace's points, and a key that changes it goes through show, which
 * marks, writes and plays the same point. The text comes from trace_announcement, which reads the
 * trace and draws nothing. The screen kept on entry is put back on leaving.
 */
#include "experiment/trace_view.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/config.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "experiment/view_texts.h"
#include "experiment/views.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// The read-out over the experiment menu, the start point's read-outs and
// the equation's window, the line of the current point over the step and
// tolerance panels, and the view's status line.
constexpr int kReadoutWindow = 42;
constexpr int kSayWindow = 43;
constexpr int kHelpTrace = 5;
constexpr int kReadLeft = 452, kReadValue = 548, kReadBaseline = 48, kReadLine = 14;
constexpr int kSayLeft = 18, kSayBaseline = 299, kSayLine = 16;
// The longest line of the said point, in characters of font 1.
constexpr size_t kSayChars = 76;

constexpr int kMarkColour = 14, kRejectedColour = 12;

// On a monochrome display each colour becomes 1, so marks there must differ by shape, as the cross
// and the double square do.
int ink(int c)
{
    return kcr ? c : 1;
}

// Must run before trace_view reads the frames of these two windows to clear the area under them.
void define_windows()
{
    wind_make(kReadoutWindow, text(ViewText::trace_header), 444, 8, 636, 279, 1, 7, 8, 1, 1, 5, 3);
    wind_make(kSayWindow, " ", 10, 280, 636, 326, 1, 7, 8, 1, 1, 5, 3);
    LoadStHelp(kHelpTrace, text(ViewText::help_trace), -1, -1, -1, k5chf, k5ch, 8, kLeft, kRight,
        kCtrlLeft, kCtrlRight, kHome, kEnd, kPgDn, kEnter);
    // The call above names eight keys; plus and Esc are added here. A key added to either list
    // also needs a case in trace_view's loop, where an unlisted key ends the view.
    add_help_keys(kHelpTrace, { kPlus, kEsc });
}

ViewText method_name(int mt)
{
    switch (mt) {
    case 1:
        return ViewText::method_euler;
    case 2:
        return ViewText::method_heun;
    case 3:
        return ViewText::method_controlled;
    default:
        return ViewText::method_rk4;
    }
}

std::string number(const char* format, double v)
{
    char s[32];
    std::snprintf(s, sizeof s, format, v);
    return s;
}

// The phase window's inside, where the run's points are drawn.
struct Box {
    int left, top, right, bottom; // the pixels strictly inside lie between
};

// The box holds the frame's own lines in screen pixels, so drawing inside it runs from left + 1 to
// right - 1, and likewise down.
Box phase_box()
{
    const window_frame& w = frame[kPhase];
    return { w.startx + Dx, w.starty + Dy, w.endx + Dx, w.endy + Dy };
}

// A cross of 5 x 5 pixels, the mark of a rejected trial, inside the box.
void cross(const Box& b, int x, int y, int colour)
{
    // The cross is drawn whole or not at all. With left at 100 the smallest x that passes is 103,
    // whose arm reaches 101, still inside the frame.
    if (!(b.left + 2 < x && x < b.right - 2 && b.top + 2 < y && y < b.bottom - 2))
        return;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(colour);
    line(x - 2, y - 2, x + 2, y + 2);
    line(x - 2, y + 2, x + 2, y - 2);
}

// The run over the phase window: its points as the screen plots them, each
// rejected trial's point a cross.
void draw_run(const RunTrace& t)
{
    const Box b = phase_box();
    const float xx = phase_pixel_width(), yy = phase_pixel_height();
    for (const numeric::TracePoint& p : t.points) {
        if (p.rejected) {
            int x = 0, y = 0;
            if (phase_pixel(p.x, p.y, x, y))
                cross(b, x, y, ink(kRejectedColour));
            continue;
        }
        putp(static_cast<float>(p.x), static_cast<float>(p.y), xx, yy, method_colour(t.method));
    }
}

// The phase window's inside without the marker, to draw it again elsewhere.
class PhaseImage {
public:
    // Copies the pixels as they are at construction, so the run must be drawn already and no
    // marker may be on the screen.
    PhaseImage()
        : m_box(phase_box())
    {
        m_image.resize(imagesize(m_box.left + 1, m_box.top + 1, m_box.right - 1, m_box.bottom - 1));
        getimage(m_box.left + 1, m_box.top + 1, m_box.right - 1, m_box.bottom - 1, m_image.data());
    }
    // The marker on (x, y) in model units, held to the window's edges for a
    // point outside it.
    void mark(double x, double y) const
    {
        // Putting the picture back erases the previous marker. It comes before the test below, so
        // a point without a pixel leaves the window with no marker.
        putimage(m_box.left + 1, m_box.top + 1, m_image.data(), COPY_PUT);
        int px = 0, py = 0;
        if (!phase_pixel(x, y, px, py))
            return;
        // With left at 100, a point at pixel 40 is marked at 101, so the marker shows on which
        // side the point lies outside.
        px = std::clamp(px, m_box.left + 1, m_box.right - 1);
        py = std::clamp(py, m_box.top + 1, m_box.bottom - 1);
        // The viewport clips the squares at the frame and makes coordinates relative to its
        // corner: px 101 with left 100 becomes cx 0, and the part of the square from -5 to -1 is
        // cut off.
        setviewport(m_box.left + 1, m_box.top + 1, m_box.right - 1, m_box.bottom - 1, 1);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        setcolor(ink(kMarkColour));
        const int cx = px - m_box.left - 1, cy = py - m_box.top - 1;
        rectangle(cx - 4, cy - 4, cx + 4, cy + 4);
        rectangle(cx - 5, cy - 5, cx + 5, cy + 5);
        // Later drawing uses whole-screen coordinates, so the full viewport has to be set again.
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
    }

private:
    Box m_box;
    std::vector<unsigned char> m_image;
};

// Row 0 has its baseline at 48 and each row adds 14, so row 12 lies at 216, before Dy is added.
void out_text(int x, int row, const std::string& t, int colour)
{
    UseFont(1, ink(colour));
    OutTextxy(x + Dx, kReadBaseline + row * kReadLine + Dy, t.c_str(), 0);
}

void out_value(int row, ViewText label, const std::string& value)
{
    out_text(kReadLeft, row, text(label), 1);
    out_text(kReadValue, row, value, 0);
}

void draw_readout(const RunTrace& t, bool with_exact)
{
    UseWind(kReadoutWindow);
    out_wind();
    out_text(kReadLeft, 0, text(method_name(t.method)), kcr ? method_colour(t.method) : 1);
    long rejected = 0;
    for (const numeric::TracePoint& p : t.points)
        rejected += p.rejected ? 1 : 0;
    // This total includes the rejected trials, which are stored among the points.
    out_value(1, ViewText::trace_points, std::to_string(t.points.size()));
    out_value(2, ViewText::trace_rejected_count, t.method == 3 ? std::to_string(rejected) : "-");
    double e = 0;
    // An index of 0 in t.largest means there is no largest error to show. error_at fills e only
    // when it is called, so e is used only when has_largest holds.
    const bool has_largest = t.largest > 0 && t.error_at(static_cast<size_t>(t.largest), e);
    out_value(3, ViewText::trace_max_error, has_largest ? number("%.2g", e) : "-");
    // The point's own step number is shown, not its index, which also counts rejected trials.
    out_value(4, ViewText::trace_at_step,
        has_largest ? std::to_string(t.points[static_cast<size_t>(t.largest)].step) : "-");
    out_value(6, ViewText::trace_time, t.system ? "t" : "x");
    out_value(7, ViewText::trace_pan, "x");
    out_value(8, ViewText::trace_pitch, "y");
    out_text(kReadLeft, 9, text(ViewText::trace_range), 0);
    out_value(10, ViewText::trace_noise, text(ViewText::trace_noise_where));
    out_value(12, ViewText::trace_exact_voice,
        text(with_exact ? ViewText::trace_on : ViewText::trace_off));
}

// The said line in at most two rows of the window, split before its exact
// value when it is too long for one.
void draw_said(const std::string& said)
{
    UseWind(kSayWindow);
    out_wind();
    std::string first = said, second;
    if (said.size() > kSayChars) {
        const std::string exact = std::string(", ") + text(ViewText::trace_exact);
        size_t cut = said.find(exact);
        // A line for a rejected trial or for a point without an exact value lacks this text, so it
        // is split at the row's limit.
        if (cut == std::string::npos || cut > kSayChars)
            cut = kSayChars;
        // The comma stays on the first row and the space after it is dropped: with the comma at
        // 50, the first row takes characters 0 to 50 and the second starts at 52.
        first = said.substr(0, cut + 1);
        // substr throws when it starts past the end. For 77 characters cut at 76, cut + 2 is 78,
        // and min holds it to 77, which gives an empty second row.
        second = said.substr(std::min(said.size(), cut + 2));
    }
    UseFont(1, ink(0));
    OutTextxy(kSayLeft + Dx, kSayBaseline + Dy, first.c_str(), 0);
    if (!second.empty())
        OutTextxy(kSayLeft + Dx, kSayBaseline + kSayLine + Dy, second.c_str(), 0);
}

// Interest::none would fall into the default and read as the end of the run, so the caller tests
// for it first.
ViewText interest_text(Interest i)
{
    switch (i) {
    case Interest::rejected:
        return ViewText::trace_is_rejected;
    case Interest::left_window:
        return ViewText::trace_is_left;
    case Interest::largest_error:
        return ViewText::trace_is_largest;
    default:
        return ViewText::trace_is_end;
    }
}

} // namespace

// Builds the line in a fixed order: method, step, position, exact value and error, then remarks
// after semicolons. An index past the end gives an empty string.
std::string trace_announcement(const RunTrace& t, size_t i)
{
    if (i >= t.points.size())
        return "";
    const numeric::TracePoint& p = t.points[i];
    std::string s = text(method_name(t.method));
    s += std::string(", ") + text(ViewText::trace_step) + " " + std::to_string(p.step);
    if (t.system)
        s += ", t " + number("%#.3g", p.at);
    // The # flag keeps trailing zeros, so 2 is written 2.00 and 0.5 is written 0.500.
    s += ", x " + number("%#.3g", p.x) + ", y " + number("%#.3g", p.y);
    double e = 0;
    // This case comes first so that a rejected trial gets neither an exact value nor the remark
    // that there is none.
    if (p.rejected) {
        // Its interest says it.
    } else if (t.error_at(i, e)) {
        s += std::string(", ") + text(ViewText::trace_exact) + " ";
        if (t.system)
            s += number("%#.3g", p.exact_x) + " ";
        s += number("%#.3g", p.exact_y) + ", " + text(ViewText::trace_error) + " "
            + number("%.2g", e);
    } else {
        s += std::string(", ") + text(ViewText::trace_no_exact);
    }
    if (p.undefined)
        s += std::string("; ") + text(ViewText::trace_is_undefined);
    // interest runs parallel to points, so the index checked at the top serves both.
    if (t.interest[i] != Interest::none)
        s += std::string("; ") + text(interest_text(t.interest[i]));
    return s;
}

void trace_view(const LastRun& run)
{
    // Must be taken before anything is drawn, since it is what put_back restores at the end.
    const KeptScreen kept;
    define_windows();
    // The two windows meet inside the experiment's caption: the part of the
    // screen they replace is cleared first, so that the caption's strings
    // leave the screen's record as they leave the screen.
    const window_frame& readout = frame[kReadoutWindow];
    setfillstyle(SOLID_FILL, 0);
    bar(readout.startx + Dx, readout.starty + Dy, readout.endx + Dx, frame[kSayWindow].endy + Dy);
    const RunTrace t = run_trace(run);
    draw_run(t);
    const PhaseImage phase;
    bool with_exact = false;
    draw_readout(t, with_exact);
    OutStHelp(kHelpTrace);
    size_t at = 0;
    // Marker, text and tones all come from the same index, so they cannot disagree. An empty trace
    // shows nothing.
    auto show = [&](bool sound) {
        if (t.points.empty())
            return;
        const numeric::TracePoint& p = t.points[at];
        phase.mark(p.x, p.y);
        draw_said(trace_announcement(t, at));
        if (sound)
            audio::play(numeric::point_tones(p, t.method, t.scale.ranges, with_exact));
    };
    // The first point is shown silently; tones begin with the first key that moves or plays.
    show(false);
    // size() - 1 on an empty trace would wrap round to a huge index, so last is 0 there.
    const size_t last = t.points.empty() ? 0 : t.points.size() - 1;
    for (;;) {
        const int key = key_up();
        const size_t before = at;
        switch (key) {
        case kRight:
            at = std::min(last, at + 1);
            break;
        case kLeft:
            at = at > 0 ? at - 1 : 0;
            break;
        case kCtrlRight:
            at = t.next_interest(at, true);
            break;
        case kCtrlLeft:
            at = t.next_interest(at, false);
            break;
        case kHome:
            at = 0;
            break;
        case kEnd:
            at = last;
            break;
        case kPgDn:
            // Without a largest error the index stays as it is, and nothing is redrawn or played.
            if (t.largest > 0)
                at = static_cast<size_t>(t.largest);
            break;
        case kEnter:
            // Plays the whole run from its first point, whatever the current one is. The index
            // does not change, so the marker and text stay.
            audio::play(numeric::tone_sequence(t.points, t.method, t.scale, with_exact));
            continue;
        case kPlus:
            // The switch is read when a sound is made, so it takes effect at the next move or
            // Enter; only the read-out changes now.
            with_exact = !with_exact;
            draw_readout(t, with_exact);
            continue;
        default: // Esc
            audio::play({});
            kept.put_back();
            return;
        }
        // A key that cannot move, such as Right on the last point, neither redraws nor repeats the
        // tones.
        if (at != before)
            show(true);
    }
}
