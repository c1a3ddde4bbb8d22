// "data_eq.dat": origin_conditions, then each equation taken up and its
// windows prepared as the experiment and demonstration screens prepare them
// (start point and cursor, both axis scales, step and tolerance panels).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    fuzz::write_file("data_eq.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::start_display(fuzz::Display::colour);
    origin_conditions(13);
    for (int16_t n = 1; n <= 13; ++n) {
        N_prim = n;
        N_Kadr = n % 2;
        init_current_conditions(n);
        for (int w : { 5, 15, 16, 23, 24 })
            window_22_30(w);
    }
    return 0;
}
