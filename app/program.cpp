#include "app/program.h"

#include "app/config.h"
#include "app/errors.h"
#include "app/navigation.h"
#include "app/title.h"
#include "experiment/catalogue.h"
#include "experiment/navigation.h"
#include "experiment/screen.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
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
    int r = LoadFont("8x8.fnt", 0);
    if (r == 0)
        r = LoadFont("8x14lab.fnt", 1);
    if (r != 0) {
        // Nothing is released here: the program ends at once.
        Error(r);
        return false;
    }

    define_program_windows();
    define_program_help_lines();

    r = Load_Menu("menu.dat", "menu_g.dat");
    if (r == 0) {
        r = LoadEqu("equ_priv.dat");
    }
    if (r != 0) {
        Errorg(r);
        NullFont();
        NullMenu();
        return false;
    }
    r = LoadPgTxt("pgtext.dat");
    if (r != 0) {
        Errorg(r);
        NullFont();
        NullMenu();
        NullText();
        return false;
    }

    StartGraf();
    r = LoadGraf(Gr0, kcr ? "tab1.get" : "tab1g.get", 0);
    if (r == 0)
        r = LoadGraf(Gr1, kcr ? "tab2.get" : "tab2g.get", 1);
    if (r != 0) {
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
    // Configuration errors are already reported; the program just ends.
    if (configure() != 0)
        platform_exit(0);
    if (!load_resources())
        platform_exit(0);

    pxmax = getmaxx();
    pymax = getmaxy();

    Titl();
    // An extended key leaves its scan code waiting: the main menu gets it first.
    getch();

    for (int r = Kadr1(); r > 0; r = Kadr1()) {
        switch (r) {
        case 1:
            Kadr2();
            break;
        case 2:
            Kadr3();
            break;
        case 3:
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
