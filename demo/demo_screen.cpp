// The demonstration screen: the phase window of equation 13 with the step
// and tolerance panels, the captions of the equation and the method, and a
// menu of four actions; the demonstration itself steps the method with
// afto_meth at the pace the keys set.
#include "demo/demo_screen.h"

#include "core/config.h"
#include "core/errors.h"
#include "core/navigation.h"
#include "demo/afto_meth.h"
#include "demo/demo_texts.h"
#include "experiment/exact.h"
#include "experiment/screen.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "toolkit/background.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// Pauses between the phases of a step, in milliseconds.
constexpr int kFast = 500;
constexpr int kSlow = 1500;
constexpr int kSingle = 2000;

// The demonstration's equation.
constexpr int16_t kEquation = 13;

// Menu, method caption and the rows of the two title lines of each method.
struct MethodLayout {
    int menu;
    int caption;
    int title_y1;
    int title_y2;
};

constexpr MethodLayout kLayouts[4] = {
    { 6, 2, 165, 175 },
    { 7, 3, 165, 175 },
    { 8, 4, 161, 169 },
    { 9, 5, 165, 175 },
};

// The start point and its cursor, as saved around a demonstration.
struct StartPoint {
    float x;
    float y;
    int cursorx;
    int cursory;
};

// The point is kept as floats, as the demonstration's own points are.
StartPoint save_start_point()
{
    return { narrow(origin.currentX), narrow(origin.currentY), frame[kPhase].cursorx,
        frame[kPhase].cursory };
}

void restore_start_point(const StartPoint& s)
{
    origin.currentX = s.x;
    origin.currentY = s.y;
    frame[kPhase].cursorx = s.cursorx;
    frame[kPhase].cursory = s.cursory;
}

} // namespace

int pict_meth()
{
    int t_stop = kFast;
    int flag = 0; // 0 single-step mode, 1 automatic mode
    int fp = kHelpDemoStep; // help line to show before the next step, 0 none
    int priz = 0; // a decision key was read
    const StartPoint saved = save_start_point();

    // The demonstration's own step and tolerance, whatever the panels show.
    origin.H0 = static_cast<float>(0.25);
    origin.E0 = static_cast<float>(0.05);
    Fl = 0;
    OutStHelp(kHelpDemoStep);

    // Keys are compared by their getch codes: the 0 of an extended key
    // matches nothing, and the letters I and Q act as PgUp and PgDn.
    while (priz == 0) {
        switch (getch()) {
        case kPgUp:
            flag = 1;
            fp = kHelpDemoRunning;
            priz = 1;
            break;
        case kPgDn:
            flag = 1;
            fp = kHelpDemoRunning;
            t_stop = kSlow;
            priz = 1;
            break;
        case kEnter:
            t_stop = kSingle;
            priz = 1;
            break;
        case kEsc:
            Fl = 2;
            return 0;
        default:
            break;
        }
    }

    while (Fl < 2) {
        if (fp == kHelpDemoStep || fp == kHelpDemoRunning)
            OutStHelp(fp);
        afto_meth(t_stop);
        fp = 0;
        if (Fl >= 2)
            break;
        priz = 0;
        if (flag == 0) {
            while (priz == 0) {
                switch (getch()) {
                case kPgUp:
                    t_stop = kFast;
                    flag = 1;
                    fp = kHelpDemoRunning;
                    priz = 1;
                    break;
                case kPgDn:
                    t_stop = kSlow;
                    flag = 1;
                    fp = kHelpDemoRunning;
                    priz = 1;
                    break;
                case kEsc:
                    Fl = 2;
                    return 0;
                case kEnter:
                    t_stop = kSingle;
                    priz = 1;
                    break;
                default:
                    break;
                }
            }
        } else if (kbhit()) {
            // The key that pauses the demonstration is taken out unused.
            OutStHelp(kHelpDemoStep);
            bioskey(0);
            while (priz == 0) {
                const int key = getch();
                fp = kHelpDemoRunning;
                switch (key) {
                case kPgUp:
                    t_stop = kFast;
                    priz = 1;
                    break;
                case kPgDn:
                    t_stop = kSlow;
                    priz = 1;
                    break;
                case kEsc:
                    Fl = 2;
                    return 0;
                case kEnter:
                    flag = 0;
                    fp = kHelpDemoStep;
                    priz = 1;
                    break;
                default:
                    break;
                }
            }
        }
    }

    restore_start_point(saved);
    if (Fl == 3)
        OutStHelp(kHelpLeftWindow);
    if (N_met == 3) {
        // The step panel shows the step the control reached, over the ratio.
        const int status = UseWind(kStepPanel);
        if (status != 0)
            return status;
        out_wind();
        N_Kadr = 0;
        window_22_30(kStepPanel);
    }
    return 0;
}

ScreenResult Kadr7()
{
    working_background(k7cf, k7cr, k7cr1);
    N_prim = kEquation;
    init_current_conditions(kEquation);
    for (const int w : { kPhase, kStepPanel, kTolerancePanel }) {
        const int status = UseWind(w);
        if (status != 0)
            return window_failed(status);
        out_wind();
    }
    int status = WriteEqu(1, 10);
    if (status != 0) {
        Errorg(status);
        return kEnded;
    }
    if (N_met < 1 || N_met > 4) {
        Errorg(11);
        return kEnded;
    }
    const MethodLayout& m = kLayouts[N_met - 1];
    status = UseMenu(m.menu);
    if (status != 0) {
        Errorg(status);
        return kEnded;
    }
    menu_out();
    status = WriteEqu(m.caption, 11);
    if (status != 0) {
        Errorg(status);
        return kEnded;
    }
    OutForxy(Dx + 460, Dy + m.title_y1, text(DemoText::demo_panel_1));
    OutForxy(Dx + 460, Dy + m.title_y2, text(DemoText::demo_panel_2));
    NulStHelp();
    OutStHelp(kHelpDemoMenu);
    N_Kadr = 0;
    window_22_30(kPhase);
    window_22_30(kStepPanel);
    window_22_30(kTolerancePanel);

    int num = NumMarkGo(0);
    for (;;) {
        switch (menu_key(num)) {
        case kEnter:
            num = NumActiveGo(num);
            switch (num) {
            case 1:
                OutStHelp(kHelpMove);
                if ((status = UseWind(kPhase)) != 0)
                    return window_failed(status);
                N_Kadr = 0;
                move_cursor(kPhase);
                break;
            case 2: {
                if ((status = UseWind(kPhase)) != 0)
                    return window_failed(status);
                // The cursor is saved with the point: a demonstration stopped
                // with Esc leaves it on the last point reached.
                const StartPoint saved = save_start_point();
                LU = 1;
                LD = 1;
                pict_meth();
                wait_for_esc();
                restore_start_point(saved);
                break;
            }
            case 3:
                if ((status = UseWind(kPhase)) != 0)
                    return window_failed(status);
                N_Kadr = 0;
                exsol();
                break;
            case 4:
                if ((status = UseWind(kPhase)) != 0)
                    return window_failed(status);
                out_wind();
                N_Kadr = 0;
                window_22_30(kPhase);
                break;
            default:
                Errorg(2);
                return kEnded;
            }
            OutStHelp(kHelpDemoMenu);
            break;
        case kEsc:
            return kLeftDemonstration;
        default:
            Errorg(2);
            return kEnded;
        }
    }
}
