// OutForxy's markup text: drawn with the shipped fonts from no current font,
// from slot 1 current (as after a window header) and at the screen edges,
// on a colour and on a monochrome screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/graphics.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::init();
    // The loaders store NUL-terminated lines.
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (fuzz::Display display : { fuzz::Display::colour, fuzz::Display::hercules }) {
        fuzz::start_display(display);
        OutForxy(10, 30, text.c_str());
        UseFont(1, 15);
        OutForxy(getmaxx() - 12, getmaxy(), text.c_str());
        OutForxy(-9, 3, text.c_str());
        if (UseWind(13) == 0) {
            out_wind();
            OutForxy(WindXmin + 11, WindYmin + 23, text.c_str());
        }
    }
    return 0;
}
