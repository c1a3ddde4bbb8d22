// Converts a PSF console font to the program's .fnt font in code page 866:
//     mkfont INPUT.psf[.gz] OUTPUT.fnt
// Fails, naming the codes, when the font lacks a character of the code page.
// Glyph rows that a DOS text stream would lose are changed by one pixel and
// listed on standard output.
#include <cstdio>
#include <string>

#include "tools/lib/psf.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkfont INPUT.psf[.gz] OUTPUT.fnt\n");
        return 2;
    }
    psf::Font font;
    std::string error;
    if (!psf::load(argv[1], font, error)) {
        std::fprintf(stderr, "mkfont: %s\n", error.c_str());
        return 1;
    }
    psf::FntFont fnt;
    if (!psf::make_fnt(font, fnt, error)) {
        std::fprintf(stderr, "mkfont: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (int code : fnt.replaced)
        std::printf("code 0x%02X: hand-drawn glyph in place of the font's glyph\n", code);
    for (const psf::RowFix& f : fnt.fixes)
        std::printf("code 0x%02X row %d: 0x%02X -> 0x%02X\n", f.code, f.row, f.from, f.to);

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(fnt.bytes.data(), 1, fnt.bytes.size(), out) != fnt.bytes.size()) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", argv[2]);
        if (out)
            std::fclose(out);
        return 1;
    }
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %dx%d, %zu bytes\n", argv[2], font.width, font.height, fnt.bytes.size());
    return 0;
}
