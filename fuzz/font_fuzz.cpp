// Font files: LoadFont into both slots (a second load reuses the slot's
// block), then every character code drawn with OutTextxy and through a
// markup text, on a colour and on a monochrome screen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/graphics.h"
#include "toolkit/font.h"

namespace {

std::string all_codes()
{
    std::string s;
    for (int c = 1; c < 256; ++c)
        s.push_back(static_cast<char>(c));
    return s;
}

void draw_slot(int slot)
{
    static const std::string codes = all_codes();
    if (UseFont(slot, 14) != 0)
        return;
    OutTextxy(0, 20, codes.c_str(), 0);
    OutTextxy(-3, getmaxy() + 2, codes.c_str(), 1);
    const std::string markup = "#" + std::to_string(slot) + "203Ab\xE0\xFF@";
    OutForxy(getmaxx() - 20, 40, markup.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    fuzz::write_file("f.fnt", std::string_view(reinterpret_cast<const char*>(data), size));
    for (fuzz::Display display : { fuzz::Display::colour, fuzz::Display::hercules }) {
        fuzz::start_display(display, false);
        LoadFont("f.fnt", 1);
        draw_slot(1);
        fuzz::load_shipped_font("8x8.fnt", 0);
        LoadFont("f.fnt", 0);
        draw_slot(0);
        NullFont();
    }
    return 0;
}
