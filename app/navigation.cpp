#include "app/navigation.h"

#include <cstdlib>

#include "core/config.h"
#include "core/errors.h"
#include "core/navigation.h"
#include "demo/demo_screen.h"
#include "experiment/screen.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "plot/catalogue.h"
#include "toolkit/background.h"
#include "toolkit/graf.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/pgtext.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// Problems: the equation each one studies and the page text that explains it.
struct Problem {
    int equation;
    int text;
};
constexpr Problem kProblems[6] = { { 0, 0 }, { 7, 6 }, { 1, 7 }, { 8, 9 }, { 10, 8 }, { 11, 10 } };

// Selects menu `n`, draws it and its help line and marks its current item.
// Returns the marked item, or -1 after reporting a failed selection.
int show_menu(int n, int help)
{
    const int r = UseMenu(n);
    if (r != 0) {
        Errorg(r);
        return -1;
    }
    menu_out();
    NulStHelp();
    OutStHelp(help);
    return NumMarkGo(0);
}

// Text paging keys shared by the text screens. Returns true when `key` was one.
bool page_text(int key, int text, int window)
{
    switch (key) {
    case kUp:
        N_str = static_cast<int16_t>(N_str - 1);
        break;
    case kDown:
        N_str = static_cast<int16_t>(N_str + 1);
        break;
    case kPgUp:
        N_str = static_cast<int16_t>(N_str - Kstr_w);
        break;
    case kPgDn:
        N_str = static_cast<int16_t>(N_str + Kstr_w);
        break;
    default:
        return false;
    }
    WritePgTxt(text, window);
    return true;
}

// Shows page text `text` from its first line in `window`, with help line
// `help`. Returns the result of WritePgTxt.
int show_text(int text, int window, int help)
{
    N_str = 0;
    const int r = WritePgTxt(text, window);
    if (r != 0)
        return r;
    NulStHelp();
    OutStHelp(help);
    return 0;
}

// The keys of a page-text screen in `window`: the arrows and the page keys
// move through text `text`, F9 calls `f9` (a window's error code ends the
// screen with it), Esc ends it with kRedraw, any other key is reported and
// ends it with kEnded.
template <class OnF9> ScreenResult text_keys(int text, int window, OnF9 f9)
{
    for (;;) {
        const int key = key_up();
        if (page_text(key, text, window))
            continue;
        if (key == kF9) {
            if (const int status = f9(); status != 0)
                return window_failed(status);
        } else if (key == kEsc) {
            return kRedraw;
        } else {
            Errorg(2);
            return kEnded;
        }
    }
}

// Methods screen, step 1: background, title bar and picture 1 at the given
// monochrome y offset (it differs after a return from the construction screen).
int draw_methods_screen(int mono_dy)
{
    standard_background(k2cf, k2cr, k2cr1);
    int r = UseWind(2);
    if (r != 0)
        return r;
    out_wind();
    r = UseWind(3);
    if (r != 0)
        return r;
    out_wind();
    if (kcr)
        OutGraf(Gr1, 3, 8, 7);
    else
        OutGraf(Gr1, 3, -31, mono_dy);
    return 0;
}

// The whole methods screen: step 1, then menu 2 and help line 2. Returns 0
// with the marked item in `num`, the code of a failed UseWind, or -1 after a
// menu error was reported.
int show_methods_screen(int mono_dy, int& num)
{
    const int r = draw_methods_screen(mono_dy);
    if (r != 0)
        return r;
    num = show_menu(2, kHelpMethods);
    return num < 0 ? -1 : 0;
}

// Shows the general information text over the methods screen and puts back
// what it covered. Returns false after an error report.
bool general_information()
{
    const int left = 325 + Dx, top = 50 + Dy, right = 623 + Dx, bottom = 320 + Dy;
    void* saved = std::malloc(imagesize(left, top, right, bottom));
    if (!saved) {
        Errorg(6);
        return false;
    }
    getimage(left, top, right, bottom, saved);
    N_str = 0;
    const int r = WritePgTxt(1, 13);
    if (r != 0) {
        std::free(saved);
        Errorg(r);
        return false;
    }
    NulStHelp();
    OutStHelp(kHelpPages);
    for (;;) {
        const int key = key_up();
        if (key == kEsc)
            break;
        page_text(key, 1, 13);
    }
    putimage(left, top, saved, COPY_PUT);
    text_log::note_image(left, top, saved);
    std::free(saved);
    NulStHelp();
    OutStHelp(kHelpMethods);
    return true;
}

// Method construction screen, step 1: background, window 7 and the picture
// already loaded into slot 2.
int draw_construction_screen(int dx, int dy)
{
    standard_background(k6cf, k6cr, k6cr1);
    const int r = UseWind(7);
    if (r != 0)
        return r;
    out_wind();
    OutGraf(Gro, 7, dx, dy);
    return 0;
}

} // namespace

int Kadr1()
{
    standard_background(k1cf, k1cr, k1cr1);
    int r = UseMenu(1);
    if (r != 0) {
        Errorg(r);
        return 0;
    }
    menu_out();
    r = UseWind(1);
    if (r != 0)
        return r;
    out_wind();
    OutGraf(Gr0, 1, kcr ? 35 : 2, 8);
    NulStHelp();
    OutStHelp(kHelpMenu);
    int num = NumMarkGo(0);
    for (;;) {
        switch (menu_key(num)) {
        case kEnter:
            return NumActiveGo(num);
        case kF10:
            return kEnded;
        default:
            Errorg(2);
            return kEnded;
        }
    }
}

ScreenResult Kadr2()
{
    int num = 0;
    int r = show_methods_screen(12, num);
    if (r != 0)
        return r > 0 ? window_failed(r) : kEnded;
    for (;;) {
        // Monochrome y offset of picture 1 when the screen is drawn again.
        int redraw_dy = 0;
        switch (menu_key(num)) {
        case kEnter:
            N_met = NumActiveGo(num);
            // The construction screen leaves its own picture behind on any
            // result but kEnded.
            if (Kadr6() != kEnded)
                redraw_dy = 6;
            break;
        case kF9:
            N_met = NumActiveGo(num);
            N_kadr = 2;
            if (Kadr7() == kLeftDemonstration)
                redraw_dy = 12;
            break;
        case kF1:
            if (!general_information())
                return kEnded;
            break;
        case kEsc:
            return kEnded;
        default:
            Errorg(2);
            return kEnded;
        }
        if (redraw_dy != 0) {
            r = show_methods_screen(redraw_dy, num);
            if (r != 0)
                return r > 0 ? window_failed(r) : kEnded;
        }
    }
}

ScreenResult Kadr6()
{
    // The method number indexes the picture names: check it before loading.
    if (N_met < 1 || N_met > 4) {
        Errorg(2);
        return kEnded;
    }
    standard_background(k6cf, k6cr, k6cr1);
    int r = UseWind(7);
    if (r != 0)
        return window_failed(r);
    out_wind();
    r = LoadGraf(Gro, NamePic[N_met - 1], 2);
    if (r != 0) {
        // Nothing is released: the methods screen redraws itself and goes on.
        Errorg(r);
        return kRedraw;
    }
    if (kcr)
        OutGraf(Gro, 7, 9, 4);
    else
        OutGraf(Gro, 7, -31, 6);

    const int text = N_met + 1;
    r = show_text(text, 8, kHelpMethodText);
    if (r != 0) {
        Errorg(r);
        return kEnded;
    }
    return text_keys(text, 8, [&] {
        N_kadr = 6;
        Kadr7();
        const int status = kcr ? draw_construction_screen(8, 7) : draw_construction_screen(-31, 6);
        if (status == 0)
            show_text(text, 8, kHelpMethodText);
        return status;
    });
}

ScreenResult Kadr3()
{
    standard_background(k3cf, k3cr, k3cr1);
    int num = show_menu(3, kHelpProblems);
    if (num < 0)
        return kEnded;
    for (;;) {
        const int key = menu_key(num);
        switch (key) {
        case kEnter:
        case kF9: {
            N_och = NumActiveGo(num);
            if (N_och < 1 || N_och > 5) {
                Errorg(2);
                return kEnded;
            }
            N_prim = static_cast<int16_t>(kProblems[N_och].equation);
            bool redraw;
            if (key == kEnter) {
                redraw = Kadr3a() == kRedraw;
            } else {
                N_kadr = 3;
                redraw = Kadr5() == kLeftExperiment;
            }
            if (redraw) {
                standard_background(k3cf, k3cr, k3cr1);
                num = show_menu(3, kHelpProblems);
                if (num < 0)
                    return kEnded;
            }
            break;
        }
        case kEsc:
            return kEnded;
        default:
            Errorg(2);
            return kEnded;
        }
    }
}

ScreenResult Kadr3a()
{
    if (N_och < 1 || N_och > 5) {
        Errorg(2);
        return kEnded;
    }
    const int text = kProblems[N_och].text;
    standard_background(k3cf, k3cr, k3cr1);
    const int r = show_text(text, 14, kHelpProblemText);
    if (r != 0) {
        Errorg(r);
        return kEnded;
    }
    return text_keys(text, 14, [&] {
        N_kadr = 5;
        if (Kadr5() == kLeftExperiment) {
            standard_background(k3cf, k3cr, k3cr1);
            show_text(text, 14, kHelpProblemText);
        }
        return 0;
    });
}
