// ".get" pictures: LoadGraf into a start slot and into the method slot
// (reloads reuse its block, with a smaller picture in between), each drawn
// with OutGraf at the offsets the screens use, on a colour and on a
// monochrome screen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "toolkit/graf.h"
#include "toolkit/window.h"

namespace {

// A 9 x 2 picture in both layouts: the colour block (four strips of two
// bytes per row) also serves the monochrome one, which reads less of it.
constexpr char kSmall[] = "\x08\x00\x01\x00"
                          "\xFF\x80\x00\x00\x0F\x00\x00\x00"
                          "\x00\x00\xF0\x80\x00\x00\x0F\x00";

void show(const unsigned char* block)
{
    UseWind(8);
    OutGraf(block, 8, 0, 0);
    OutGraf(block, 8, -31, 0);
    OutGraf(block, 8, 600, 330);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    fuzz::write_file("p.get", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::write_file("small.get", std::string_view(kSmall, sizeof kSmall - 1));
    for (fuzz::Display display : { fuzz::Display::colour, fuzz::Display::hercules }) {
        fuzz::start_display(display, false);
        if (LoadGraf(Gr0, "p.get", 0) == 0)
            show(Gr0);
        if (LoadGraf(Gro, "p.get", 2) == 0)
            show(Gro);
        if (LoadGraf(Gro, "small.get", 2) == 0)
            show(Gro);
        if (LoadGraf(Gro, "p.get", 2) == 0)
            show(Gro);
        NullGraf();
    }
    return 0;
}
