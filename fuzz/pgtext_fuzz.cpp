// "pgtext.dat": LoadPgTxt, then every text that has lines paged through in
// its window (Down, PgDn to the wrap, Up from the first line), on a colour
// and on a monochrome screen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "toolkit/pgtext.h"

namespace {

// Text 1 in window 13, texts 2 to 5 in window 8, texts 6 to 10 in window 14.
int window_of(int n)
{
    return n == 1 ? 13 : n <= 5 ? 8 : 14;
}

void page_through(int n)
{
    const int w = window_of(n);
    N_str = 0;
    WritePgTxt(n, w);
    // PgDn until the text starts again from its first line.
    for (int page = 0; page < kPgTextLines && Kstr_w > 0; ++page) {
        N_str = static_cast<int16_t>(N_str + Kstr_w);
        WritePgTxt(n, w);
        if (N_str == 0)
            break;
    }
    N_str = -1;
    WritePgTxt(n, w);
    N_str = PgTxt[n - 1].kStr;
    ++N_str;
    WritePgTxt(n, w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    fuzz::write_file("pgtext.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    for (fuzz::Display display : { fuzz::Display::colour, fuzz::Display::hercules }) {
        fuzz::start_display(display);
        // A loading error ends the program before any text is shown.
        if (LoadPgTxt("pgtext.dat") == 0) {
            for (int n = 1; n <= kPgTextCount; ++n)
                if (PgTxt[n - 1].text[0] || PgTxt[n - 1].kStr > 0)
                    page_through(n);
            WritePgTxt(-2, 13);
            WritePgTxt(11, 13);
        }
        NullText();
    }
    return 0;
}
