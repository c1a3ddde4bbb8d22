#include "app/program.h"

#include "app/navigation.h"
#include "app/title.h"
#include "core/config.h"
#include "core/errors.h"
#include "core/navigation.h"
#include "experiment/lab.h"
#include "experiment/screen.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/graf.h"
#include "toolkit/menu.h"
#include "toolkit/pgtext.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// Loads every resource in its fixed order. Returns false after an error was
// reported and what had to be released was released.
bool load_resources()
{
    const char* file = "8x8.fnt";
    int r = LoadFont(file, 0);
    if (r == 0) {
        file = "8x14lab.fnt";
        r = LoadFont(file, 1);
    }
    if (r != 0) {
        // Nothing is released here: the program ends at once.
        report_file_error(r, file);
        Error(r);
        return false;
    }

    define_program_windows();
    define_program_help_lines();

    r = Load_Menu("menu.dat", "menu_g.dat");
    // The picture file's own codes name it; every other code is menu.dat's.
    file = r == kMenuNoGraf || r == kMenuBadSeparator ? "menu_g.dat" : "menu.dat";
    if (r == 0 && lab_open())
        lab_menu_items();
    if (r == 0) {
        file = "equ_priv.dat";
        r = LoadEqu(file);
    }
    if (r != 0) {
        report_file_error(r, file);
        Errorg(r);
        NullFont();
        NullMenu();
        return false;
    }
    r = LoadPgTxt("pgtext.dat");
    if (r != 0) {
        report_file_error(r, "pgtext.dat");
        Errorg(r);
        NullFont();
        NullMenu();
        NullText();
        return false;
    }

    StartGraf();
    file = kcr ? "tab1.get" : "tab1g.get";
    r = LoadGraf(Gr0, file, 0);
    if (r == 0) {
        file = kcr ? "tab2.get" : "tab2g.get";
        r = LoadGraf(Gr1, file, 1);
    }
    if (r != 0) {
        report_file_error(r, file);
        Errorg(r);
        NullFont();
        NullMenu();
        NullText();
        NullGraf();
        return false;
    }

    origin_conditions(13);
    return true;
}

} // namespace

void odelab_main()
{
    // Configuration and loading errors are already reported; the program
    // ends on them with status 1.
    if (configure() != 0)
        platform_exit(1);
    if (!load_resources())
        platform_exit(1);

    pxmax = getmaxx();
    pymax = getmaxy();

    Titl();
    // An extended key leaves its scan code waiting: the main menu gets it first.
    getch();

    // The main menu draws itself again after each screen it opens, whatever
    // that screen returns.
    for (int r = Kadr1(); r > kEnded; r = Kadr1()) {
        switch (r) {
        case kMainMethods:
            Kadr2();
            break;
        case kMainProblems:
            Kadr3();
            break;
        case kMainEquations:
            N_kadr = 1;
            Kadr4();
            break;
        default:
            cleardevice();
            Errorg(1);
            break;
        }
    }

    NullFont();
    NullMenu();
    NullText();
    NullGraf();
    closegraph();
}
