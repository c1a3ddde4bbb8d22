#include "experiment/views.h"

#include <cmath>
#include <vector>

#include "core/config.h"
#include "experiment/accuracy_view.h"
#include "experiment/ledger_view.h"
#include "experiment/parameter_view.h"
#include "experiment/phase_plane_view.h"
#include "experiment/stability_view.h"
#include "experiment/trace_view.h"
#include "experiment/view_texts.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "toolkit/background.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// The page's window (the program's large page window) and status line.
constexpr int kPageWindow = 14;
constexpr int kHelpViewsPage = 28;
// The page's word that there is no run to listen to.
constexpr int kHelpNoRun = 8;
// The page's key of the audio trace of the last run.
constexpr int kTraceKey = kF9;
// An empty line of the page.
constexpr ViewText kBlank = ViewText::count;

// One view: its key, what opens it and its lines on the page.
struct View {
    int key;
    void (*open)();
    std::vector<ViewText> lines;
};

const std::vector<View>& views()
{
    static const std::vector<View> table = {
        { kF2, accuracy_view, { ViewText::page_accuracy_title } },
        { kF3, stability_view, { ViewText::page_stability_title, ViewText::page_stability_1 } },
        { kF4, ledger_view, { ViewText::page_ledger_title, ViewText::page_ledger_1 } },
        { kF5, phase_plane_view, { ViewText::page_phase_title, ViewText::page_phase_1 } },
        // The experiment screen takes F6 itself, to draw itself again for a
        // changed value.
        { kF6, [] { parameter_view(); },
            { ViewText::page_parameters_title, ViewText::page_parameters_1 } },
        // The zoom redraws the experiment screen itself (experiment/zoom.h).
        { kF7, nullptr, { ViewText::page_zoom_title, ViewText::page_zoom_1 } },
        // The audio trace opens from the page itself (views_page).
        { kTraceKey, nullptr, { ViewText::page_trace_title } },
    };
    return table;
}

// The page's lines: its title and the keys of the page itself and each
// view's lines; the way back, Esc, is on its status line.
std::vector<ViewText> page_lines()
{
    std::vector<ViewText> lines { ViewText::page_title, kBlank, ViewText::page_intro_1,
        ViewText::page_intro_2, kBlank, ViewText::page_f1 };
    // One view after another, each its key's line and at most one more.
    for (const View& v : views()) {
        lines.insert(lines.end(), v.lines.begin(), v.lines.end());
    }
    return lines;
}

// The page on a screen of its own, in the page window as the page texts
// are laid out, until Esc; then the experiment screen is put back. F9
// there opens the audio trace of the last run over the experiment screen.
void views_page(const LastRun& last)
{
    const KeptScreen kept;
    working_background(k5cf, k5cr, k5cr1);
    UseWind(kPageWindow);
    out_wind();
    const std::vector<ViewText> lines = page_lines();
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k] != kBlank)
            OutForxy(WindXmin + 11,
                WindYmin + 9 + 14 * static_cast<int>(k + 1) + static_cast<int>(k), text(lines[k]));
    LoadStHelp(kHelpViewsPage, text(ViewText::help_page), -1, -1, -1, k5chf, k5ch, 2, kEsc,
        kTraceKey, 0, 0, 0, 0, 0, 0);
    LoadStHelp(kHelpNoRun, text(ViewText::help_no_run), -1, -1, -1, k5chf, k5ch, 1, kEsc, 0, 0, 0,
        0, 0, 0, 0);
    OutStHelp(kHelpViewsPage);
    while (key_up() != kEsc) {
        if (!last.any()) {
            message(kHelpNoRun);
            OutStHelp(kHelpViewsPage);
            continue;
        }
        kept.put_back();
        trace_view(last);
        return;
    }
    kept.put_back();
}

} // namespace

KeptScreen::KeptScreen()
{
    const int right = getmaxx(), bottom = getmaxy();
    m_image.resize(imagesize(0, 0, right, bottom));
    getimage(0, 0, right, bottom, m_image.data());
    m_record = text_log::keep();
}

void KeptScreen::put_back() const
{
    putimage(0, 0, m_image.data(), COPY_PUT);
    text_log::put_back(m_record);
}

bool open_view(int key, const LastRun& last)
{
    if (key == kF1) {
        views_page(last);
        return true;
    }
    for (const View& v : views())
        if (v.key == key && v.open) {
            v.open();
            return true;
        }
    return false;
}

bool step_key(int key, float& h)
{
    constexpr float largest = 1e4f, smallest = 1e-6f;
    const float a = std::fabs(h);
    if (key == kPgUp && a < largest)
        h *= 2;
    else if (key == kPgDn && a > smallest)
        h /= 2;
    else
        return false;
    return true;
}
