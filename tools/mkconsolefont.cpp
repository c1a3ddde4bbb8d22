// Writes the built-in 8 x 14 font of the text screen as a C table in code
// page 866 order from a PSF console font:
//     mkconsolefont INPUT.psf[.gz] OUTPUT.inc
// The glyphs are the font's own: none of the hand-drawn ones of the .fnt
// files, nor their rows changed to survive being read as DOS text.
#include <cstdio>
#include <string>

#include "tools/lib/psf.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkconsolefont INPUT.psf[.gz] OUTPUT.inc\n");
        return 2;
    }
    psf::Font font;
    std::string error;
    if (!psf::load(argv[1], font, error)) {
        std::fprintf(stderr, "mkconsolefont: %s\n", error.c_str());
        return 1;
    }
    psf::FntFont fnt;
    if (!psf::make_fnt(font, fnt, error, true)) {
        std::fprintf(stderr, "mkconsolefont: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const int h = fnt.bytes[0];
    if (h != 14 || fnt.bytes[1] != 8) {
        std::fprintf(stderr, "mkconsolefont: %s: the text screen needs an 8 x 14 font\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "mkconsolefont: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out,
        "// The 8 x 14 font of the text screen, code page 866 codes 0..255, one byte\n"
        "// per pixel row, top row first, bit 7 leftmost. Made from the Debian console\n"
        "// font Uni2-VGA14.psf.gz (console-setup-linux, public domain) by\n"
        "// tools/mkconsolefont.cpp; see data/FONTS.md.\n"
        "// clang-format off\n");
    for (int code = 0; code < 256; ++code) {
        std::fputs("    {", out);
        for (int r = 0; r < h; ++r)
            std::fprintf(out, "0x%02X%s", fnt.bytes[2 + static_cast<size_t>(code) * h + r],
                r + 1 < h ? ", " : "");
        std::fprintf(out, "}, // 0x%02X\n", code);
    }
    std::fputs("// clang-format on\n", out);
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "mkconsolefont: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
