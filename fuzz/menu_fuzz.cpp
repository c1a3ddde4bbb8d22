// "menu.dat" with "menu_g.dat" (the input's second file; without one the
// picture file is missing): Load_Menu, then every loaded menu drawn and its
// markers moved as the screens move them, on a colour and on a monochrome
// screen.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "toolkit/menu.h"

namespace {

void exercise_menu(int n)
{
    if (UseMenu(n) != 0)
        return;
    menu_out();
    NumMarkGo(0);
    NumMarkGo(1);
    NumMarkGo(-1);
    NumMarkGo(-1);
    NumMarkGo(kMarkRedraw);
    NumActiveGo(NumMarkGo(0));
    NumMarkGo(kMarkToActive);
    NumActiveGo(0);
    NumActiveGo(13);
    NumMarkStart(1);
    NumActiveStart(still->num_item);
    menu_out();
    NumMarkGo(5);
    NumActiveGo(NumMarkGo(-7));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    const auto files = fuzz::split_files(data, size, 2);
    fuzz::write_file("menu.dat", files[0]);
    if (files.size() > 1)
        fuzz::write_file("menu_g.dat", files[1]);
    else
        fuzz::remove_file("menu_g.dat");

    for (fuzz::Display display : { fuzz::Display::colour, fuzz::Display::hercules }) {
        fuzz::start_display(display);
        // A loading error ends the program before any menu is drawn.
        if (Load_Menu("menu.dat", "menu_g.dat") == 0)
            for (int n = 1; n <= kMenuCount; ++n)
                exercise_menu(n);
        NullMenu();
    }
    return 0;
}
