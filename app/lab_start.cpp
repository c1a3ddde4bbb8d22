#include "app/lab_start.h"

#include <cmath>
#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

#ifdef __EMSCRIPTEN__
// The page checks a lab before it ends the program to start it again on
// it: the problem, or "" for a good lab. The running program answers
// between its turns; nothing of its own state changes.
namespace {

std::string checked;

// "A,B" into two numbers; empty gives none.
bool two_numbers(const char* name, const char* text, std::vector<double>& out)
{
    out.clear();
    const std::string t = text ? text : "";
    if (t.empty())
        return true;
    const size_t comma = t.find(',');
    char* end = nullptr;
    const std::string a = t.substr(0, comma),
                      b = comma == std::string::npos ? "" : t.substr(comma + 1);
    const double x = std::strtod(a.c_str(), &end);
    const bool x_ok = !a.empty() && *end == '\0' && std::isfinite(x);
    const double y = std::strtod(b.c_str(), &end);
    const bool y_ok = !b.empty() && *end == '\0' && std::isfinite(y);
    if (!x_ok || !y_ok) {
        checked = std::string(name) + ": \"" + t + "\" is not two numbers A,B";
        return false;
    }
    out = { x, y };
    return true;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* odelab_check_lab(const char* text)
{
    Lab lab;
    checked.clear();
    read_lab(text ? text : "", "lab.toml", lab, checked);
    return checked.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* odelab_check_rhs(
    const char* rhs, const char* x, const char* y, const char* start)
{
    Options o;
    o.rhs = rhs ? rhs : "";
    checked.clear();
    if (!two_numbers("--x", x, o.x) || !two_numbers("--y", y, o.y)
        || !two_numbers("--start", start, o.start))
        return checked.c_str();
    if (o.rhs.empty()) {
        checked = "--rhs: the formula is empty";
        return checked.c_str();
    }
    const Lab kept = current_lab;
    open_start_lab(o, checked);
    current_lab = kept;
    return checked.c_str();
}
#endif
