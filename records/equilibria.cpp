/*
 * Finds what the phase plane of the current equation holds and writes it out as a text report, CSV
 * or a picture. The command object built here parses into a request, checks it and hands it to the
 * run. The run opens the session and the outputs, applies the request, and only then reads the
 * current model, so that order has to stay. The search result is plain data which both printers
 * only read, so a report and a CSV of one run describe the same result. The picture takes no part
 * of that data: it is drawn separately from the current state.
 */
#include "records/equilibria.h"

#include <algorithm>

#include "experiment/phase_plane_view.h"
#include "experiment/rhs.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/texts.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"

namespace {

// The options that say which equation: a start, step or tolerance means
// nothing to the phase plane.
bool takes(const CommandOption& o)
{
    // The names are compared whole, dashes included, so they must match the spelling in
    // run_options; an option that matches none of them stays in the command.
    for (const char* name : { "--start", "--step", "--tol" })
        if (o.name == name)
            return false;
    // An option added to run_options later is therefore offered here too, unless it is listed
    // above.
    return true;
}

} // namespace

// These words are the type column of the CSV as well as of the report, so changing one changes the
// file format. The longest have 14 characters, the width the report's %-14s reserves. Any value
// without a case of its own reads as degenerate.
const char* type_name(numeric::EquilibriumType t)
{
    switch (t) {
    case numeric::EquilibriumType::saddle:
        return "saddle";
    case numeric::EquilibriumType::stable_node:
        return "stable_node";
    case numeric::EquilibriumType::unstable_node:
        return "unstable_node";
    case numeric::EquilibriumType::stable_focus:
        return "stable_focus";
    case numeric::EquilibriumType::unstable_focus:
        return "unstable_focus";
    case numeric::EquilibriumType::centre:
        return "centre";
    default:
        return "degenerate";
    }
}

// Works on the global current equation, so the request has to be applied before the call. Only one
// of the two lists is filled: equilibria for a system, solutions for an equation in x; the other
// stays empty.
PhasePlane find_phase_plane()
{
    PhasePlane p;
    const numeric::Model m = current_model();
    p.equation = N_prim;
    p.system = m.system();
    if (p.system)
        p.equilibria = numeric::equilibria(m);
    else
        p.solutions = numeric::equilibrium_solutions(m);
    // The grid is the experiment's 374 by 210, not the 211 rows of the demonstration.
    p.nullclines = numeric::nullclines(m, kPhaseSpanX, kPhaseSpanY);
    return p;
}

void print_phase_plane(const PhasePlane& p, std::FILE* out)
{
    // An equation in x has a single isocline, kept in y_zero, so x_zero is not reported and the
    // eigenvalue part below is skipped.
    if (!p.system) {
        std::fprintf(out, "equation in x: y' = 0 on %zu curve%s\n", p.nullclines.y_zero.size(),
            p.nullclines.y_zero.size() == 1 ? "" : "s");
        if (p.solutions.empty())
            std::fprintf(out, "no equilibrium solution y = c in the window\n");
        for (double c : p.solutions)
            std::fprintf(out, "equilibrium solution y = %.10g\n", c);
        return;
    }
    std::fprintf(out, "system: x' = 0 on %zu curve%s, y' = 0 on %zu curve%s\n",
        p.nullclines.x_zero.size(), p.nullclines.x_zero.size() == 1 ? "" : "s",
        p.nullclines.y_zero.size(), p.nullclines.y_zero.size() == 1 ? "" : "s");
    if (p.equilibria.empty())
        std::fprintf(out, "no equilibrium in the window\n");
    bool centre = false;
    for (const numeric::Equilibrium& e : p.equilibria) {
        // Adding 0.0 turns a negative zero into a plain one and changes no other value. Without it
        // a real eigenvalue -2 whose imaginary part is -0 would print as -2-0i instead of -2+0i.
        std::fprintf(out,
            "(%.10g, %.10g)  %-14s  eigenvalues %.10g%+.10gi, %.10g%+.10gi  trace %.10g, det "
            "%.10g\n",
            e.x + 0.0, e.y + 0.0, type_name(e.type), e.lambda[0].real() + 0.0,
            e.lambda[0].imag() + 0.0, e.lambda[1].real() + 0.0, e.lambda[1].imag() + 0.0,
            e.trace + 0.0, e.det + 0.0);
        centre = centre || e.type == numeric::EquilibriumType::centre;
    }
    // By this rule trace -3 and det 2 give 9 - 8 = 1, a stable node, with eigenvalues -1 and -2.
    std::fprintf(out,
        "The type is the linearisation's: det < 0 saddle; det > 0 with tr^2 - 4 det >= 0 a node,\n"
        "< 0 a focus, stable for tr < 0 and unstable for tr > 0; tr = 0 a centre; det = 0 "
        "degenerate.\n");
    if (centre)
        std::fprintf(out,
            "A centre of the linearisation may be a centre, a stable or an unstable focus of the\n"
            "system: the nonlinear terms decide.\n");
}

// Each row has the header's 12 fields, so its 11 commas must stay even where fields are empty. A
// change of columns also has to reach the header and both languages of the command's notes. The 17
// digits let a double be read back unchanged.
void print_phase_plane_csv(const PhasePlane& p, std::FILE* out)
{
    std::fprintf(out, "kind,curve,point,x,y,type,re1,im1,re2,im2,trace,det\n");
    for (const numeric::Equilibrium& e : p.equilibria)
        std::fprintf(out, "equilibrium,,,%.17g,%.17g,%s,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n",
            e.x + 0.0, e.y + 0.0, type_name(e.type), e.lambda[0].real() + 0.0,
            e.lambda[0].imag() + 0.0, e.lambda[1].real() + 0.0, e.lambda[1].imag() + 0.0,
            e.trace + 0.0, e.det + 0.0);
    // The loops need no test of p.system, because the list that does not apply is empty and writes
    // no rows.
    for (double c : p.solutions)
        std::fprintf(out, "equilibrium_solution,,,,%.17g,,,,,,,\n", c);
    // Curves and points are numbered from 0, and the curve numbers start again for the second
    // kind, so a curve is identified by its kind and number together.
    auto curves = [out](const char* kind, const std::vector<numeric::Polyline>& lines) {
        for (size_t k = 0; k < lines.size(); ++k)
            for (size_t i = 0; i < lines[k].size(); ++i)
                std::fprintf(out, "%s,%zu,%zu,%.17g,%.17g,,,,,,,\n", kind, k, i,
                    lines[k][i].x + 0.0, lines[k][i].y + 0.0);
    };
    curves("x_nullcline", p.nullclines.x_zero);
    curves("y_nullcline", p.nullclines.y_zero);
}

// The options write into r while the line is parsed, and the check and the run read it later
// through references. Both r and data must therefore outlive the command; a temporary string
// passed as data would dangle.
Command equilibria_command(EquilibriaRequest& r, const std::string& data)
{
    Command c;
    c.name = "equilibria";
    c.summary = { "положения равновесия и нуль-изоклины", "equilibria and nullclines" };
    c.about = { "Находит положения равновесия системы внутри её фазового окна (метод Ньютона\n"
                "на якобиане от сетки начальных точек по окну, в double), каждое с\n"
                "собственными значениями якобиана и типом линеаризации; для уравнения по x -\n"
                "стационарные решения y = c. Нуль-изоклины x' = 0 и y' = 0 (нулевая\n"
                "изоклина уравнения) находятся на сетке пикселей фазового окна.\n",
        "Finds the equilibria of a system inside its phase window (Newton's method on\n"
        "the Jacobian from a grid of seeds over the window, in double), each with the\n"
        "Jacobian's eigenvalues and the type of the linearisation; for an equation in\n"
        "x, the equilibrium solutions y = c. The nullclines x' = 0 and y' = 0 (an\n"
        "equation's zero isocline) are found on the phase window's pixel grid.\n" };
    for (CommandOption& o : run_options(r))
        if (takes(o))
            c.options.push_back(std::move(o));
    c.instead = { { "--equation", "--rhs" } };
    c.options.push_back(output_option(r, "--csv", r.csv,
        { "ещё и CSV в FILE, с точками нуль-изоклин;\n- - только CSV в стандартный вывод",
            "CSV to FILE as well, with the nullclines' points;\n- for the CSV alone on standard "
            "output" }));
    // The picture is drawn on the screen alone: a PNG, no SVG.
    for (CommandOption& o :
        picture_options(r, { "фазовое окно с ними", "the phase window with them" }))
        if (o.name != "--svg")
            c.options.push_back(std::move(o));
    c.notes = { "Столбцы CSV: kind,curve,point,x,y,type,re1,im1,re2,im2,trace,det: по\n"
                "строке на положение равновесия (kind equilibrium) или стационарное\n"
                "решение, потом по строке на каждую точку каждой нуль-изоклины\n"
                "(x_nullcline, y_nullcline) с номером её кривой и точки.\n"
                "О неверных данных сообщается в стандартный поток ошибок с кодом выхода 2.\n"
            + output_rules.ru,
        "The CSV columns: kind,curve,point,x,y,type,re1,im1,re2,im2,trace,det: a\n"
        "row per equilibrium (kind equilibrium) or equilibrium solution, then a row\n"
        "per point of each nullcline (x_nullcline, y_nullcline) with its curve and\n"
        "point number.\n"
        "Bad input is reported on standard error with exit status 2.\n"
            + output_rules.en };
    c.check
        = [&r](const ParsedCommand&, std::string& error) { return check_run_request(r, error); };
    c.run = [&r, &data] { return run_equilibria(r, data); };
    return c;
}

// Returns 0 on success, otherwise the status from command_failed. Each step that can fail returns
// at once, so later outputs are not committed.
int run_equilibria(const EquilibriaRequest& r, const std::string& data)
{
    CommandError error;
    // The lambda holds error by reference and reports what it contains at the moment of the call,
    // so error has to be filled before fail is called.
    auto fail = [&] { return command_failed("equilibria", error); };
    RunOutputs outputs;
    // With --csv - the standard output belongs to the CSV alone, so the text report does not claim
    // it.
    if (r.csv != "-")
        outputs.add(say("отчёт", "the report"), "-");
    // The || keeps the order: the outputs are opened only once the session is open.
    if (!open_session(data, error, "equilibria", session_needs(r))
        || !outputs.open(r, session_needs(r), error))
        return fail();
    // apply_run_request needs places for a start point; nothing below reads them, as the phase
    // plane does not depend on a start.
    float x0 = 0, y0 = 0;
    if (!apply_run_request(r, x0, y0, error))
        return fail();
    const PhasePlane p = find_phase_plane();
    std::string message;
    OutputFile report;
    report.open("-", message);
    if (r.csv == "-")
        print_phase_plane_csv(p, report.stream());
    else
        print_phase_plane(p, report.stream());
    // An empty name means that no CSV was asked for, and "-" was served above. The file is
    // committed before any drawing, so a picture that fails comes after that commit.
    if (!r.csv.empty() && r.csv != "-") {
        print_phase_plane_csv(p, outputs.file("--csv").stream());
        if (!outputs.commit("--csv", error))
            return fail();
    }
    if (!r.png.empty()) {
        const int drawn = draw_phase_plane_picture();
        if (drawn != 0) {
            error = { 1,
                "the phase window cannot be drawn (window error " + std::to_string(drawn) + ")" };
            return fail();
        }
        if (!write_pictures(outputs, r, error))
            return fail();
    }
    // Standard output is committed last, and a failure here still makes the whole command end with
    // an error.
    if (!report.commit(message)) {
        error = { 1, message };
        return fail();
    }
    return 0;
}
