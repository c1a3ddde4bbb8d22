// Screen pictures as indexed 8-bit PNG files: the palette index of a pixel
// is its colour number 0-15, the palette the standard EGA colours. On a
// monochrome screen colour 1 (the lit pixels) is white.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/palette.h"

// How a picture is compressed: by libdeflate at `level` (1-12), on rows
// without a row filter.
struct PngCompression {
    int level;
};
// What the program writes with, chosen by measurement on its own screens
// (bench/png_bench.cpp; figures in bench/README.md).
extern const PngCompression screen_png_compression;

// Writes the framebuffer to `path`. False with a message in `error` when
// the file cannot be written (a zero-sized framebuffer is refused too).
bool write_indexed_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error = nullptr);
bool write_indexed_png(const std::string& path, const Framebuffer& fb, bool monochrome,
    std::string* error, const PngCompression& compression);
// The same into an open stream, which stays open (flushed); the message
// is the reason alone.
bool write_indexed_png(std::FILE* file, const Framebuffer& fb, bool monochrome, std::string* error,
    const PngCompression& compression = screen_png_compression);

// Writes a picture of `width` x `height` RGB pixels (three bytes each, row
// by row) into an open stream through libpng; the stream stays open
// (flushed). False with the reason alone in `error`.
bool write_rgb_png(std::FILE* file, int width, int height, const std::vector<uint8_t>& rgb,
    std::string* error = nullptr);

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

// The picture as a framebuffer of its size, colour number for colour number.
Framebuffer framebuffer_of(const IndexedImage& image);
