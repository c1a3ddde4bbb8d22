// The window's geometry and snapshot names: the parts of the
// window back end that need no display, shared by the window module and the
// tests.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

// Where the picture goes in a window of the given drawable size: the largest
// 4:3 rectangle that fits, centred (a 640 x 350 or 720 x 348 screen had the
// 4:3 shape of its monitor).
struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PictureRect fit_picture(int out_width, int out_height);

// How a screen of `src` pixels reaches `dst` pixels along one axis, sharp:
// first a whole multiple of itself (each pixel repeated, nearest), then the
// rest of the way by linear filtering. The multiple is the largest that does
// not pass `dst`, at least 1; a screen larger than `dst` is only filtered
// down.
int sharp_multiple(int src, int dst);

// One output pixel along an axis: the source pixels first .. first+count-1
// it is made of and their weights, which add up to 256.
struct ScaleTap {
    static constexpr int max_count = 4;
    int first = 0;
    int count = 1;
    int weight[max_count] = { 256, 0, 0, 0 };
};
// The taps of the sharp scaling of `src` pixels to `dst`. Up: as if each
// pixel were repeated sharp_multiple times and the result filtered linearly
// to `dst` (pixel centres aligned). Down: each output pixel averages the
// source pixels it covers, so that none is dropped (down to a third of the
// size; below, only the middle ones of what it covers).
std::vector<ScaleTap> sharp_taps(int src, int dst);

// Scales a 0xAARRGGBB picture sharply to a box, row by row, so that only
// the rows a change reaches are made again.
class SharpScaler {
public:
    // A picture of src_w x src_h into dst_w x dst_h (all at least 1).
    void configure(int src_w, int src_h, int dst_w, int dst_h);
    bool configured_for(int src_w, int src_h, int dst_w, int dst_h) const;
    // Source rows [first, last) of `src` (src_w pixels a row) changed:
    // makes the output rows they reach in `dst` (dst_w pixels a row) and
    // returns that range of output rows (empty when none).
    std::pair<int, int> scale(const uint32_t* src, int first, int last, uint32_t* dst);

private:
    int m_src_w = 0, m_src_h = 0, m_dst_w = 0, m_dst_h = 0;
    std::vector<ScaleTap> m_x, m_y;
    std::vector<uint32_t> m_rows; // each source row scaled across, dst_w pixels
};

// A saved picture of the screen (the window's and the page's "save"): the
// 4:3 shape the screen has in the window, as wide as the smallest whole
// multiple of the screen's width that reaches snapshot_least_width.
constexpr int snapshot_least_width = 1280;
struct PictureSize {
    int w = 0, h = 0;
};
PictureSize snapshot_size(int src_width);

// A whole 0xAARRGGBB picture of src_w x src_h scaled sharply (SharpScaler)
// to dst_w x dst_h.
std::vector<uint32_t> sharp_picture(
    const uint32_t* src, int src_w, int src_h, int dst_w, int dst_h);

// The window's size at scale 1: the 4:3 shape of the picture.
constexpr int window_base_width = 640;
constexpr int window_base_height = 480;

// The starting window size for a desktop whose usable area is the given
// size: the largest whole multiple of the base size that fits, at least 1.
int window_scale_for(int usable_width, int usable_height);

// "odelab-YYYYMMDD-HHMMSS.png" for a local time.
std::string snapshot_name(const std::tm& local);
