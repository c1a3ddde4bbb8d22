// The start-up sequence of the program up to the catalogue, on the shipped
// data files, for the benchmarks that draw whole screens.
#pragma once

#include <unistd.h>

#include "core/config.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/reset.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace bench {

// False when a data file does not load.
inline bool load_program_files()
{
    if (chdir(ODELAB_DATA_DIR) != 0)
        return false;
    plot_reset();
    if (configure() != 0 || !kcr)
        return false;
    if (LoadFont("8x8.fnt", 0) != 0 || LoadFont("8x14lab.fnt", 1) != 0)
        return false;
    define_program_windows();
    define_program_help_lines();
    if (Load_Menu("menu.dat", "menu_g.dat") != 0 || LoadEqu("equ_priv.dat") != 0)
        return false;
    origin_conditions(13);
    pxmax = getmaxx();
    pymax = getmaxy();
    return true;
}

// Every blocking read gets F10; nothing is pressed during a computation.
// The experiment screen under it draws itself and ends at once.
class F10Backend : public Backend {
public:
    void wait_key() override { kbd::push_key(keys::f10); }
    bool poll_key() override { return false; }
    void delay(unsigned) override { }
};

// Gives back what load_program_files took.
inline void unload_program_files()
{
    NullFont();
    NullMenu();
    closegraph();
}

} // namespace bench
