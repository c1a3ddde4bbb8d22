// The colours of the screen: the 16 EGA colours; on a monochrome screen
// colour 1 (the lit pixels) is white.
#pragma once

#include <array>
#include <cstdint>

struct PngRgb {
    uint8_t r, g, b;
};

// The 16 EGA colours.
extern const std::array<PngRgb, 16> ega_palette;
// The palette of a picture: EGA, with colour 1 white on a monochrome screen.
std::array<PngRgb, 16> screen_palette(bool monochrome);
