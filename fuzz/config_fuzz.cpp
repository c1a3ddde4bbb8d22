// "bgi_way.dat" with "kadr.dat" (the input's second file; without one the
// colour scheme is missing): configure, then the colour scheme drawn as the
// screens draw it (each screen's background and every status help line).
#include <cstddef>
#include <cstdint>

#include "core/config.h"
#include "fuzz/fuzz_support.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "toolkit/background.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    const auto files = fuzz::split_files(data, size, 2);
    fuzz::write_file("bgi_way.dat", files[0]);
    if (files.size() > 1)
        fuzz::write_file("kadr.dat", files[1]);
    else
        fuzz::remove_file("kadr.dat");

    fuzz::reset_all();
    // An error report waits for one key.
    kbd::push_key(0x1C0D);
    const int status = configure();
    kbd::reset();
    if (status != 0)
        return 0;

    pxmax = getmaxx();
    pymax = getmaxy();
    fuzz::load_shipped_font("8x8.fnt", 0);
    fuzz::load_shipped_font("8x14lab.fnt", 1);
    define_program_windows();
    define_program_help_lines();
    const int schemes[7][3] = { { k1cf, k1cr, k1cr1 }, { k2cf, k2cr, k2cr1 }, { k3cf, k3cr, k3cr1 },
        { k4cf, k4cr, k4cr1 }, { k5cf, k5cr, k5cr1 }, { k6cf, k6cr, k6cr1 },
        { k7cf, k7cr, k7cr1 } };
    for (const auto& s : schemes)
        standard_background(s[0], s[1], s[2]);
    standard_background(tcf, tcr1, tcr2);
    for (int n = 0; n < 30; ++n)
        OutStHelp(n);
    return 0;
}
