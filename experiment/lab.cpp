#include "experiment/lab.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "experiment/rhs.h"
#include "numeric/lab_file.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"

Lab current_lab;
int current_lab_equation = 0;

void take_lab_equation(int k)
{
    if (k < 0 || static_cast<size_t>(k) >= current_lab.equations.size())
        return;
    current_lab_equation = k;
    const LabEquation& e = current_lab.equations[static_cast<size_t>(k)];
    rhs::lab = e.rhs;
    N_prim = e.rhs.pair ? lab_system : lab_equation;
    // The ranges pass through a float, as the catalogue's do.
    origin.minX = static_cast<float>(e.min_x);
    origin.maxX = static_cast<float>(e.max_x);
    origin.minY = static_cast<float>(e.min_y);
    origin.maxY = static_cast<float>(e.max_y);
    origin.currentX = e.start_x;
    origin.currentY = e.start_y;
    origin.H0 = e.step;
    origin.hmin = e.step_min;
    origin.hmax = e.step_max;
    origin.step = e.step_by;
    origin.E0 = e.tol;
    origin.emin = e.tol_min;
    origin.emax = e.tol_max;
    lab_start = { e.start_x, e.start_y };
}

const formula::Formula* lab_exact()
{
    if (!lab_open() || static_cast<size_t>(current_lab_equation) >= current_lab.equations.size())
        return nullptr;
    const LabEquation& e = current_lab.equations[static_cast<size_t>(current_lab_equation)];
    return e.has_exact ? &e.exact : nullptr;
}

namespace {

// The equation choice's heading becomes the lab's title, centred in the name
// bar in the name's font; the menu's spacing between the characters stays
// when the title fits with it, and goes when it does not (a title of
// max_lab_name characters fits without it).
void lab_menu_heading(St_menu& m)
{
    const std::string& title = current_lab.title;
    if (title.empty() || m.name_font < 0 || m.name_font > 1)
        return;
    char* name = new (std::nothrow) char[title.size() + 1];
    if (name == nullptr)
        return;
    std::memcpy(name, title.c_str(), title.size() + 1);
    delete[] m.name;
    m.name = name;
    m.name_lenth = static_cast<int16_t>(title.size() + 1);
    const int n = static_cast<int>(title.size());
    const int room = m.xmax_name - m.xmin_name + 1;
    const int cell = X_Font[m.name_font];
    const auto width = [&](int dx) { return n * cell + (n - 1) * dx; };
    if (width(m.name_dx) > room)
        m.name_dx = 0;
    m.x_name = static_cast<int16_t>(m.xmin_name + (room - width(m.name_dx)) / 2);
}

} // namespace

void lab_menu_items()
{
    St_menu& m = stn_menu[3];
    lab_menu_heading(m);
    const int count = static_cast<int>(
        std::min<size_t>({ current_lab.equations.size(), max_lab_equations, kMenuItems }));
    for (int i = 0; i < kMenuItems; ++i) {
        delete[] m.item[i];
        m.item[i] = nullptr;
        m.item_lenth[i] = 0;
        if (i >= count)
            continue;
        const LabEquation& e = current_lab.equations[static_cast<size_t>(i)];
        const std::string name
            = with_parameter_values(e.name, e.parameters).substr(0, max_lab_name);
        m.item[i] = new (std::nothrow) char[name.size() + 1];
        if (m.item[i] == nullptr)
            continue;
        std::memcpy(m.item[i], name.c_str(), name.size() + 1);
        m.item_lenth[i] = static_cast<int16_t>(name.size() + 1);
    }
    m.num_item = static_cast<int16_t>(count);
    if (m.num_mark > count)
        m.num_mark = 1;
    if (m.num_active > count)
        m.num_active = 0;
}

int write_lab_caption(int numWind)
{
    if (const int status = UseWind(numWind))
        return status;
    out_wind();
    if (!lab_open())
        return 0;
    const LabEquation& e = current_lab.equations[static_cast<size_t>(current_lab_equation)];
    // A line that names a parameter's value shows it as it stands, within
    // the caption window's room.
    std::vector<std::string> lines;
    for (const std::string& line : e.caption)
        lines.push_back(with_parameter_values(line, e.parameters).substr(0, max_caption_line));
    const int n = static_cast<int>(lines.size());
    // Centred as the catalogue's captions are, every line 14 rows high.
    const int del = (WindYlen - 14 * n) / 2;
    const int pitch = y_font;
    for (int i = 0; i < n; ++i)
        OutTextxy(WindXmin + 8, WindYmin + del + (i + 1) * pitch + i,
            lines[static_cast<size_t>(i)].c_str(), 0);
    return 0;
}

void lab_reset()
{
    current_lab = Lab {};
    current_lab_equation = 0;
}
