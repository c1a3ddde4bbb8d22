// "equ_priv.dat": LoadEqu, then every defined caption centred in the window
// its screen uses, on a colour and on a monochrome screen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "toolkit/equ.h"

namespace {

// Record 1 in window 10, records 2 to 5 in window 11, the equations' in 6.
int window_of(int n)
{
    return n == 1 ? 10 : n <= 5 ? 11 : 6;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    fuzz::write_file("equ_priv.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    for (fuzz::Display display : { fuzz::Display::colour, fuzz::Display::hercules }) {
        fuzz::start_display(display);
        // A loading error ends the program before any caption is shown.
        if (LoadEqu("equ_priv.dat") == 0) {
            for (int n = 1; n <= kEquCount; ++n)
                if (PrEq[n - 1].colStY != 0)
                    WriteEqu(n, window_of(n));
            WriteEqu(18, 6);
            WriteEqu(-1, 6);
        }
    }
    return 0;
}
