/*
 * Keeps a table of 30 numbered help lines, shows one at a time as a coloured bar with a hint, and
 * reads keys on its behalf. Lines are defined first, with LoadStHelp and then add_help_keys where
 * eight codes are not enough. OutStHelp draws a line and makes it current through sss. key_up
 * filters input by the codes of that line, while wait_for_esc ignores them; both hand their codes
 * to screen_input and call take_every_key before returning.
 */
#include "toolkit/sthelp.h"

#include "core/config.h"
#include "core/errors.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen_input.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/toolkit_texts.h"

StHelp StH[30];
StHelp* sss = &StH[0];

namespace {

// Bottom-left corner and length of a help line on the screen.
struct Place {
    int x, y, len;
};

// A -1 in either coordinate sends both to the default corner. The default length is counted from
// Dx: with pxmax 639 and Dx 10 the bar starts at 10, is 629 long and ends at 639.
Place place_of(const StHelp& h)
{
    Place p;
    if (h.Xmin == -1 || h.Ymin == -1) {
        p.x = Dx;
        p.y = pymax - Dy;
    } else {
        p.x = h.Xmin + Dx;
        p.y = h.Ymin + Dy;
    }
    p.len = h.lenth_text_pic == -1 ? pxmax - Dx : h.lenth_text_pic;
    return p;
}

// The bar of a help line, as high as the current font plus three rows.
void draw_bar(const StHelp& h, const Place& p)
{
    setfillstyle(SOLID_FILL, h.cf);
    // Both edge rows are filled: y_font 14 and p.y 349 give rows 333 to 349, which is 17.
    bar(p.x, p.y - y_font - 2, p.x + p.len, p.y);
}

} // namespace

void LoadStHelp(int n, const char* t, int x, int y, int len, int cfp, int ctp, int k, int c1,
    int c2, int c3, int c4, int c5, int c6, int c7, int c8)
{
    if (n < 0 || n > 29) {
        Error(3);
        return;
    }
    StHelp& h = StH[n];
    h.text = t;
    h.Xmin = x;
    h.Ymin = y;
    h.lenth_text_pic = len;
    if (kcr == 0) {
        cfp = 0;
        ctp = 1;
    }
    h.cf = cfp;
    h.c = ctp;
    h.k = k;
    const int codes[8] = { c1, c2, c3, c4, c5, c6, c7, c8 };
    for (int i = 0; i < 16; ++i)
        h.cod[i] = i < 8 ? codes[i] : 0;
    sss = &StH[0];
}

// Codes go in from position k, so k must already count the codes in use. For kHelpExperiment k is
// 8 and five codes come in: they fill cod[8] to cod[12] and k becomes 13.
void add_help_keys(int n, std::initializer_list<int> codes)
{
    if (n < 0 || n > 29)
        return;
    StHelp& h = StH[n];
    for (int c : codes)
        if (h.k >= 0 && h.k < 16)
            h.cod[h.k++] = c;
}

void OutStHelp(int n)
{
    // The old hint is erased with the height of whatever font is current.
    draw_bar(*sss, place_of(*sss));

    // A number out of range, or a line never defined, shows the fallback line.
    if (n < 0 || n > 29 || StH[n].text == nullptr)
        n = 0;
    sss = &StH[n];
    const Place p = place_of(*sss);
    // The font comes before the new bar because draw_bar takes its height from y_font.
    UseFont(1, sss->c);
    draw_bar(*sss, p);
    OutTextxy(p.x, p.y, sss->text, 1);
    screen_input::set_help_line(sss->text);
}

void NulStHelp()
{
    sss = &StH[0];
}

// A line with k 0, such as kHelpRunning, matches no key and this loop would not end; such lines
// need wait_for_esc or another reader.
int key_up()
{
    // Only the stored codes can ever be listed, whatever the count says.
    const int k = sss->k < 0 ? 0 : sss->k > 16 ? 16 : sss->k;
    screen_input::set_keys_taken(sss->cod, k);
    for (;;) {
        const int code = getch();
        for (int i = 0; i < k; ++i)
            if (code == sss->cod[i]) {
                screen_input::take_every_key();
                return code;
            }
    }
}

// Works without the current line's codes, so message can close a run with lines whose k is 0.
void wait_for_esc()
{
    const int esc = kEsc;
    screen_input::set_keys_taken(&esc, 1);
    while (getch() != kEsc) { }
    screen_input::take_every_key();
}

void message(int n)
{
    OutStHelp(n);
    wait_for_esc();
}

void define_program_help_lines()
{
    struct Line {
        int n;
        const char* text;
        int cf, c, k;
        int cod[8];
    };
    // Colours come from the colour scheme, read when the lines are defined.
    const Line lines[] = {
        { 0, text(ToolkitText::help_unknown), 1, 5, 1, { kEsc, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpMenu, text(ToolkitText::help_menu), k1chf, k1ch, 4,
            { kUp, kDown, kEnter, kF10, 0, 0, 0, 0 } },
        { kHelpMethods, text(ToolkitText::help_methods), k2chf, k2ch, 6,
            { kUp, kDown, kF1, kEnter, kF9, kEsc, 0, 0 } },
        { kHelpProblems, text(ToolkitText::help_problems), k3chf, k3ch, 5,
            { kUp, kDown, kEnter, kF9, kEsc, 0, 0, 0 } },
        { kHelpExperimentMenu, text(ToolkitText::help_experiment_menu), k4chf, k4ch, 4,
            { kUp, kDown, kEnter, kEsc, 0, 0, 0, 0 } },
        { kHelpMethodText, text(ToolkitText::help_method_text), k6chf, k6ch, 6,
            { kUp, kDown, kPgUp, kPgDn, kF9, kEsc, 0, 0 } },
        { kHelpDemoMenu, text(ToolkitText::help_demo_menu), k7chf, k7ch, 4,
            { kUp, kDown, kEnter, kEsc, 0, 0, 0, 0 } },
        { kHelpProblemText, text(ToolkitText::help_problem_text), k3chf, k3ch, 6,
            { kUp, kDown, kPgUp, kPgDn, kF9, kEsc, 0, 0 } },
        { kHelpPages, text(ToolkitText::help_pages), k2chf, k2ch, 5,
            { kUp, kDown, kPgUp, kPgDn, kEsc, 0, 0, 0 } },
        { kHelpRunning, text(ToolkitText::help_running), k5chf, k5ch, 0,
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpInfinite, text(ToolkitText::help_infinite), k5chf, k5ch, 0,
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpNoSolution, text(ToolkitText::help_no_solution), k5chf, k5ch, 0,
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpUndefined, text(ToolkitText::help_undefined), k5chf, k5ch, 0,
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpExactWork, text(ToolkitText::help_exact_work), k5chf, k5ch, 0,
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpLeftWindow, text(ToolkitText::help_left_window), k5chf, k5ch, 0,
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpParameter, text(ToolkitText::help_parameter), k5chf, k5ch, 5,
            { kLeft, kRight, kCtrlLeft, kCtrlRight, kEsc, 0, 0, 0 } },
        { kHelpMove, text(ToolkitText::help_move), k5chf, k5ch, 8,
            { kHome, kEnd, kPgUp, kPgDn, kLeft, kRight, kCtrlPgUp, kEsc } },
        { kHelpDemoStep, text(ToolkitText::help_demo_step), k5chf, k5ch, 4,
            { kPgUp, kPgDn, kEnter, kEsc, 0, 0, 0, 0 } },
        { kHelpDemoRunning, text(ToolkitText::help_demo_running), k5chf, k5ch, 1,
            { kEsc, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpStepSign, text(ToolkitText::help_step_sign), k5chf, k5ch, 5,
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { kHelpExperiment, text(ToolkitText::help_menu), k1chf, k1ch, 8,
            { kUp, kDown, kEnter, kF10, kF1, kF3, kF5, kF2 } },
    };
    for (const Line& l : lines)
        LoadStHelp(l.n, l.text, -1, -1, -1, l.cf, l.c, l.k, l.cod[0], l.cod[1], l.cod[2], l.cod[3],
            l.cod[4], l.cod[5], l.cod[6], l.cod[7]);
    // The experiment screen's zoom: F7 in, F8 out, Home back.
    add_help_keys(kHelpExperiment, { kF7, kF8, kHome, kF6, kF4 });
}

// With the texts null again, define_program_help_lines must run before the next OutStHelp.
void sthelp_reset()
{
    for (StHelp& h : StH)
        h = StHelp {};
    sss = &StH[0];
}
