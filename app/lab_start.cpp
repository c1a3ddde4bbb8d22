#include "app/lab_start.h"

#include "experiment/lab.h"
#include "experiment/lab_file.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/keyboard.h"

bool open_start_lab(const Options& o, std::string& error)
{
    if (!o.lab.empty()) {
        Lab lab;
        if (!read_lab_file(o.lab, lab, error))
            return false;
        current_lab = std::move(lab);
        return true;
    }
    if (o.rhs.empty())
        return true;
    RhsOptions r;
    r.rhs = o.rhs;
    auto take_pair = [](const std::vector<double>& v, bool& given, double(&to)[2]) {
        given = v.size() == 2;
        if (given) {
            to[0] = v[0];
            to[1] = v[1];
        }
    };
    take_pair(o.x, r.x_given, r.x);
    take_pair(o.y, r.y_given, r.y);
    take_pair(o.start, r.start_given, r.start);
    r.step_given = o.step.size() == 1;
    if (r.step_given)
        r.step = o.step[0];
    r.tol_given = o.tol.size() == 1;
    if (r.tol_given)
        r.tol = o.tol[0];
    Lab lab;
    if (!rhs_lab(r, lab, error))
        return false;
    current_lab = std::move(lab);
    return true;
}

void show_start_lab_error(const std::string& error)
{
    platform_set_failed();
    // The text screen shows code page 866: a character beyond ASCII, which
    // the message takes from the file, is shown as "?".
    std::string line = "odelab: ";
    for (char c : error)
        line += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    line += '\n';
    console::write(line.c_str());
    getch();
    platform_exit(1);
}
