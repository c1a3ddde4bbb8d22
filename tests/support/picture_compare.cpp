/*
 * Compares two indexed pictures pixel by pixel and leaves evidence of a mismatch. compare_pictures
 * drives the work: differing_pixels decides whether there is anything to report, a second pass
 * builds the text, and difference_picture supplies the second of the two PNG files. The
 * comparisons and crop read pixels through pixel_or_none, so pictures of different sizes need no
 * special case. No state is kept between calls.
 */
#include "tests/support/picture_compare.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace testing_support {

namespace {

// The pixel at (x, y), or -1 where the picture has none.
int pixel_or_none(const IndexedImage& image, int x, int y)
{
    // The -1 lies outside the uint8_t colours, so a pixel that only one picture has differs from
    // any real colour. Where both lack it, as in a corner of 3 x 1 against 1 x 3, the two -1
    // values are equal and nothing is counted.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return -1;
    return image.at(x, y);
}

// The grey of an expected pixel in the difference picture.
uint8_t grey(int colour)
{
    // Takes in -1 as well as black: difference_picture passes -1 for a place that neither picture
    // covers.
    if (colour <= 0)
        return 0;
    return colour == 7 || colour >= 9 ? kDiffLight : kDiffDark;
}

bool write_picture(const std::string& path, const IndexedImage& image, std::string& error)
{
    return write_indexed_png(path, framebuffer_of(image), false, &error);
}

} // namespace

IndexedImage picture_of(const Framebuffer& fb)
{
    IndexedImage p;
    p.width = fb.width();
    p.height = fb.height();
    p.pixels = fb.pixels();
    return p;
}

IndexedImage crop(const IndexedImage& image, Rect r)
{
    IndexedImage out;
    // Both edges belong to the rectangle, hence the + 1: x0 = 5, x1 = 9 is 5 wide. An inverted
    // rectangle gives size 0, and the loops below then add no pixels.
    out.width = std::max(0, r.x1 - r.x0 + 1);
    out.height = std::max(0, r.y1 - r.y0 + 1);
    out.palette = image.palette;
    out.pixels.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            out.pixels.push_back(static_cast<uint8_t>(std::max(0, pixel_or_none(image, x, y))));
    return out;
}

long differing_pixels(const IndexedImage& a, const IndexedImage& b)
{
    long n = 0;
    const int w = std::max(a.width, b.width), h = std::max(a.height, b.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += pixel_or_none(a, x, y) != pixel_or_none(b, x, y);
    return n;
}

IndexedImage difference_picture(const IndexedImage& actual, const IndexedImage& expected)
{
    IndexedImage d;
    d.width = std::max(actual.width, expected.width);
    d.height = std::max(actual.height, expected.height);
    d.pixels.reserve(static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const int a = pixel_or_none(actual, x, y), e = pixel_or_none(expected, x, y);
            d.pixels.push_back(a != e ? kDiffMarker : grey(e));
        }
    return d;
}

PictureComparison compare_pictures(const IndexedImage& actual, const IndexedImage& expected,
    const std::string& dir, const std::string& stem, int left, int top)
{
    PictureComparison c;
    c.differing = differing_pixels(actual, expected);
    if (c.differing == 0)
        return c;

    std::string first;
    int shown = 0;
    const int w = std::max(actual.width, expected.width);
    const int h = std::max(actual.height, expected.height);
    // Both loops test the count, so the eighth pixel ends its row and the whole search.
    for (int y = 0; y < h && shown < 8; ++y)
        for (int x = 0; x < w && shown < 8; ++x) {
            const int a = pixel_or_none(actual, x, y), e = pixel_or_none(expected, x, y);
            if (a == e)
                continue;
            // Four ints of up to 11 characters and the fixed text need at most 60 bytes with the
            // terminator.
            char line[80];
            std::snprintf(line, sizeof line, " (%d,%d) got %d want %d", x + left, y + top, a, e);
            first += line;
            ++shown;
        }
    c.summary = std::to_string(c.differing) + " pixels differ:" + first;
    if (actual.width != expected.width || actual.height != expected.height)
        c.summary += "; sizes " + std::to_string(actual.width) + " x "
            + std::to_string(actual.height) + " and " + std::to_string(expected.width) + " x "
            + std::to_string(expected.height) + " (-1: no pixel)";

    std::error_code ec;
    // With the error code a failure here does not throw; the writes below report their own errors
    // in the summary.
    std::filesystem::create_directories(dir, ec);
    const std::string base = (std::filesystem::path(dir) / stem).string();
    std::string error;
    // An actual picture without pixels is not written and actual_path stays empty. The difference
    // picture needs no such test: at least one pixel differs here, so it has a size.
    if (actual.width > 0 && actual.height > 0) {
        if (write_picture(base + "-actual.png", actual, error))
            c.actual_path = base + "-actual.png";
        else
            c.summary += "; the actual picture could not be written: " + error;
    }
    if (write_picture(base + "-diff.png", difference_picture(actual, expected), error))
        c.diff_path = base + "-diff.png";
    else
        c.summary += "; the difference picture could not be written: " + error;
    return c;
}

} // namespace testing_support
