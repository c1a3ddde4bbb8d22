#include "experiment/parameter_view.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "experiment/lab.h"
#include "experiment/view_texts.h"
#include "experiment/views.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// The panel, over the experiment menu, and its status lines.
constexpr int kPanelWindow = 38;
constexpr int kHelpPanel = 20;
constexpr int kHelpNoParameters = 22;
constexpr int kPanelLeft = 444, kPanelTop = 8, kPanelRight = 636;
constexpr int kTextLeft = 452, kLine = 14;
// The first row's baseline below the window's top, and the rows shown at
// once; a longer list scrolls with the choice.
constexpr int kFirstBaseline = 42;
constexpr int kRows = 8;
// The chosen row's colour on a colour display; a monochrome one shows the
// choice by its mark alone.
constexpr int kChosenColour = 4;

// The turnable parameters of the current equation: their places in its
// list, and the values being chosen.
struct Panel {
    LabEquation* equation = nullptr;
    std::vector<size_t> index;
    std::vector<double> value;
    size_t chosen = 0;
};

Panel panel_of_current()
{
    Panel p;
    if (!lab_open() || static_cast<size_t>(current_lab_equation) >= current_lab.equations.size())
        return p;
    p.equation = &current_lab.equations[static_cast<size_t>(current_lab_equation)];
    const LabEquation& e = *p.equation;
    for (size_t k = 0; k < e.parameters.size() && k < e.ranges.size(); ++k)
        if (e.ranges[k].turnable) {
            p.index.push_back(k);
            p.value.push_back(e.parameters[k].second);
        }
    return p;
}

// The values the page handed over since the last F6.
class PageValues {
public:
    static PageValues& instance()
    {
        static PageValues values;
        return values;
    }
    bool empty() const { return m_values.empty(); }
    const double* find(const std::string& name) const
    {
        for (const auto& [n, v] : m_values)
            if (n == name)
                return &v;
        return nullptr;
    }
    void set(const std::string& name, double v)
    {
        for (auto& [n, old] : m_values)
            if (n == name) {
                old = v;
                return;
            }
        m_values.emplace_back(name, v);
    }
    // Puts the values into the panel's, forgotten here; true when there were any.
    bool take(Panel& p)
    {
        for (size_t i = 0; i < p.index.size(); ++i)
            if (const double* v = find(p.equation->parameters[p.index[i]].first))
                p.value[i] = *v;
        const bool any = !m_values.empty();
        m_values.clear();
        return any;
    }

private:
    std::vector<std::pair<std::string, double>> m_values;
};

int rows_of(const Panel& p)
{
    return static_cast<int>(p.index.size() < kRows ? p.index.size() : kRows);
}

void out_text(int x, int baseline, const std::string& t, int colour)
{
    UseFont(1, kcr ? colour : 1);
    OutTextxy(x + Dx, baseline + Dy, t.c_str(), 0);
}

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The rows around the choice, its mark, and the chosen parameter's range
// and increment below them.
void draw_panel(const Panel& p)
{
    UseWind(kPanelWindow);
    out_wind();
    const int rows = rows_of(p);
    const size_t first = p.chosen >= static_cast<size_t>(rows) ? p.chosen - rows + 1 : 0;
    for (int r = 0; r < rows; ++r) {
        const size_t i = first + static_cast<size_t>(r);
        const bool chosen = i == p.chosen;
        const int baseline = kPanelTop + kFirstBaseline + r * kLine;
        // A long name is cut to the panel's room, its value kept whole.
        std::string name = p.equation->parameters[p.index[i]].first.substr(0, 10);
        out_text(kTextLeft, baseline, chosen ? ">" : " ", chosen ? kChosenColour : 0);
        out_text(kTextLeft + 12, baseline, name + " = " + number(p.value[i]),
            chosen ? kChosenColour : 0);
    }
    const ParameterRange& range = p.equation->ranges[p.index[p.chosen]];
    const int below = kPanelTop + kFirstBaseline + (rows + 1) * kLine;
    out_text(kTextLeft, below,
        std::string(text(ViewText::parameter_range)) + " " + number(range.min) + " .. "
            + number(range.max),
        0);
    out_text(kTextLeft, below + kLine,
        std::string(text(ViewText::parameter_by)) + " " + number(range.by), 0);
}

void define_windows(const Panel& p)
{
    // The panel ends between two items of the menu under it, which are 17
    // pixels apart, so that it covers none of their texts in part.
    const int needed = kPanelTop + kFirstBaseline + (rows_of(p) + 2) * kLine + 4;
    int bottom = 110;
    while (bottom < needed)
        bottom += 17;
    wind_make(kPanelWindow, text(ViewText::parameters_header), kPanelLeft, kPanelTop, kPanelRight,
        bottom, 1, 7, 8, 1, 1, 5, 3);
    LoadStHelp(kHelpPanel, text(ViewText::help_parameters), -1, -1, -1, k5chf, k5ch, 7, kUp, kDown,
        kLeft, kRight, kEnter, kF6, kEsc, 0);
}

// Gives the equation the panel's values; true when one changed.
bool apply(const Panel& p)
{
    bool changed = false;
    for (size_t i = 0; i < p.index.size(); ++i) {
        const size_t k = p.index[i];
        if (p.equation->parameters[k].second == p.value[i])
            continue;
        std::string error;
        // The panel's values lie within their ranges, and a number in place
        // of another parses as the lab file's did.
        if (set_lab_parameter(*p.equation, k, p.value[i], error))
            changed = true;
    }
    return changed;
}

// The equation taken up again with the chosen values, as a new choice is:
// its start point, step and tolerance the lab's, its name in the choice
// with the value. False when no value changed.
bool take_values(const Panel& p)
{
    if (!apply(p))
        return false;
    take_lab_equation(current_lab_equation);
    lab_menu_items();
    return true;
}

} // namespace

std::string turnable_parameters_text()
{
    const Panel p = panel_of_current();
    std::string out;
    for (size_t i = 0; i < p.index.size(); ++i) {
        const std::string& name = p.equation->parameters[p.index[i]].first;
        const ParameterRange& r = p.equation->ranges[p.index[i]];
        const double* handed = PageValues::instance().find(name);
        out += name;
        for (double v : { handed ? *handed : p.value[i], r.min, r.max, r.by })
            out += "\t" + shortest_text(v);
        out += "\n";
    }
    return out;
}

PageTurn page_turn_parameter(const std::string& name, double value)
{
    const Panel p = panel_of_current();
    for (size_t i = 0; i < p.index.size(); ++i) {
        if (p.equation->parameters[p.index[i]].first != name)
            continue;
        if (!parameter_problem(*p.equation, p.index[i], value).empty())
            return PageTurn::refused;
        PageValues& values = PageValues::instance();
        const bool first = values.empty();
        values.set(name, value);
        return first ? PageTurn::press : PageTurn::queued;
    }
    return PageTurn::refused;
}

bool parameter_view()
{
    Panel p = panel_of_current();
    // Values the page handed over are applied at once, without the panel.
    if (PageValues::instance().take(p) && !p.index.empty())
        return take_values(p);
    if (p.index.empty()) {
        LoadStHelp(kHelpNoParameters,
            text(lab_open() ? ViewText::help_fixed_parameters : ViewText::help_no_parameters), -1,
            -1, -1, k5chf, k5ch, 3, kEsc, kEnter, kF6, 0, 0, 0, 0, 0);
        OutStHelp(kHelpNoParameters);
        key_up();
        return false;
    }
    const KeptScreen kept;

    define_windows(p);
    OutStHelp(kHelpPanel);
    bool take = false;
    for (;;) {
        draw_panel(p);
        const int key = key_up();
        if (key == kEsc)
            break;
        if (key == kEnter || key == kF6) {
            // The page's F6 brings the values it handed over.
            PageValues::instance().take(p);
            take = true;
            break;
        }
        const size_t count = p.index.size();
        if (key == kUp)
            p.chosen = (p.chosen + count - 1) % count;
        if (key == kDown)
            p.chosen = (p.chosen + 1) % count;
        if (key == kLeft || key == kRight) {
            const ParameterRange& r = p.equation->ranges[p.index[p.chosen]];
            p.value[p.chosen]
                = turned_parameter(p.value[p.chosen], r.by, key == kRight ? 1 : -1, r.min, r.max);
        }
    }
    kept.put_back();
    return take && take_values(p);
}
