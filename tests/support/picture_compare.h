// One comparison of pictures for every test: the count of differing pixels,
// a summary naming the first eight, and on a mismatch two files to look at,
// the actual picture and a difference picture in which the wrong pixels
// stand out in bright magenta over a greyed copy of the expected one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/png_writer.h"

namespace testing_support {

// An inclusive rectangle of screen pixels.
struct Rect {
    int x0, y0, x1, y1;
};

// Colours of the difference picture: the pixels that differ, and the others
// greyed: black stays black, the dark colours (1-6, 8) turn dark grey, the
// light ones (7, 9-15) light grey, so that the picture stays readable.
constexpr uint8_t kDiffMarker = 13;
constexpr uint8_t kDiffDark = 8;
constexpr uint8_t kDiffLight = 7;

// A framebuffer as a picture.
IndexedImage picture_of(const Framebuffer& fb);

// The pixels of `r` (screen coordinates) of a picture; outside the picture
// they read as colour 0.
IndexedImage crop(const IndexedImage& image, Rect r);

// Pixels in which two pictures differ; where their sizes differ, every pixel
// that only one of them has counts too.
long differing_pixels(const IndexedImage& a, const IndexedImage& b);

// The difference picture, as large as the larger of the two.
IndexedImage difference_picture(const IndexedImage& actual, const IndexedImage& expected);

struct PictureComparison {
    long differing = 0;
    std::string summary; // empty when the pictures are the same
    std::string actual_path, diff_path; // the files written on a mismatch
};

// Compares `actual` with `expected`. On a mismatch the summary gives the
// count and the first eight differing pixels (at their screen places: the
// pictures' top-left pixel lies at `left`, `top`), and the actual and the
// difference picture are written to `dir` as STEM-actual.png and
// STEM-diff.png (the directory is made if missing).
PictureComparison compare_pictures(const IndexedImage& actual, const IndexedImage& expected,
    const std::string& dir, const std::string& stem, int left = 0, int top = 0);

} // namespace testing_support
