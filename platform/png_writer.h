// Screen pictures as indexed 8-bit PNG files: the palette index of a pixel
// is its colour number 0-15, the palette the standard EGA colours. On a
// monochrome screen colour 1 (the lit pixels) is white.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

struct PngRgb {
    uint8_t r, g, b;
};

// The 16 EGA colours.
extern const std::array<PngRgb, 16> ega_palette;
// The palette of a picture: EGA, with colour 1 white on a monochrome screen.
std::array<PngRgb, 16> screen_palette(bool monochrome);

// Writes the framebuffer to `path`. False with a message in `error` when
// the file cannot be written (a zero-sized framebuffer is refused too).
bool write_indexed_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error = nullptr);

// A picture read back: its size, one palette index per pixel and the palette.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // row by row
    std::vector<PngRgb> palette;

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads an 8-bit palette PNG. False with a message in `error` when the file
// is missing, malformed or not an 8-bit palette picture.
bool read_indexed_png(const std::string& path, IndexedImage& image, std::string* error = nullptr);
