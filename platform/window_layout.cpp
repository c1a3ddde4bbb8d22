/*
 * Computes where a screen's pixels land in a window or saved picture, without touching a display.
 * sharp_taps turns a source and a target length into one ScaleTap per output pixel; SharpScaler
 * keeps such a list for each axis and works in two passes, across into m_rows, then down into the
 * caller's buffer. configure must come before scale, and the first scale after it needs all source
 * rows for a whole picture. Later calls can pass just the changed rows, because m_rows keeps the
 * others.
 */
#include "platform/window_layout.h"

#include <algorithm>
#include <cstdio>

PictureRect fit_picture(int out_width, int out_height)
{
    PictureRect r;
    if (out_width <= 0 || out_height <= 0)
        return r;
    // Cross-multiplied to compare the ratios without fractions, in 64 bits so the products cannot
    // overflow. 1000 x 600 gives 3000 > 2400, so the height decides: 800 x 600 at x = 100.
    if (static_cast<int64_t>(out_width) * 3 > static_cast<int64_t>(out_height) * 4) {
        r.h = out_height;
        r.w = std::max(1, static_cast<int>(static_cast<int64_t>(out_height) * 4 / 3));
    } else {
        r.w = out_width;
        // A width of 1 would give a height of 0; the floor of 1 keeps the rectangle visible.
        r.h = std::max(1, static_cast<int>(static_cast<int64_t>(out_width) * 3 / 4));
    }
    r.x = (out_width - r.w) / 2;
    r.y = (out_height - r.h) / 2;
    return r;
}

int sharp_multiple(int src, int dst)
{
    if (src <= 0 || dst <= src)
        return 1;
    return dst / src;
}

std::vector<ScaleTap> sharp_taps(int src, int dst)
{
    std::vector<ScaleTap> taps(static_cast<size_t>(std::max(dst, 0)));
    if (src <= 0 || dst <= 0)
        return taps;
    if (dst < src) {
        // Output pixel i covers [i * src / dst, (i + 1) * src / dst) of the
        // source; each source pixel weighs by the part of it covered. In
        // units of 1/dst of a source pixel, to stay in integers.
        for (int i = 0; i < dst; ++i) {
            const int64_t lo = static_cast<int64_t>(i) * src, hi = lo + src;
            int64_t first = lo / dst;
            int64_t last = (hi - 1) / dst; // the last source pixel touched
            // Keeps the middle max_count pixels: 0..9 becomes 3..6. The weights below are shares
            // of what is kept, so they still fill 256.
            if (last - first + 1 > ScaleTap::max_count) {
                const int64_t middle = (first + last) / 2;
                first = middle - ScaleTap::max_count / 2 + 1;
                last = first + ScaleTap::max_count - 1;
            }
            ScaleTap& t = taps[static_cast<size_t>(i)];
            t.first = static_cast<int>(first);
            t.count = static_cast<int>(last - first + 1);
            int64_t covered = 0;
            int64_t part[ScaleTap::max_count] = {};
            for (int k = 0; k < t.count; ++k) {
                const int64_t p0 = (first + k) * dst, p1 = p0 + dst;
                part[k] = std::max<int64_t>(0, std::min(hi, p1) - std::max(lo, p0));
                covered += part[k];
            }
            int given = 0, largest = 0;
            for (int k = 0; k < t.count; ++k) {
                t.weight[k] = static_cast<int>(part[k] * 256 / covered);
                given += t.weight[k];
                if (t.weight[k] > t.weight[largest])
                    largest = k;
            }
            // The divisions round down, so the largest weight takes the remainder. For 5 pixels to
            // 3, output 0 has parts 3 and 2, weights 153 and 102, and the first becomes 154.
            // Without this, flat colours would darken.
            t.weight[largest] += 256 - given;
        }
        return taps;
    }
    const int n = sharp_multiple(src, dst);
    const int64_t wide = static_cast<int64_t>(src) * n; // the repeated pixels
    for (int i = 0; i < dst; ++i) {
        // The centre of output pixel i in repeated pixels, in 1/256 steps:
        // (i + 0.5) * wide / dst - 0.5.
        const int64_t u = ((2 * i + 1) * wide * 256) / (2 * static_cast<int64_t>(dst)) - 128;
        // u is negative only before the first pixel's centre, where / and % would round toward
        // zero. With -1, both neighbours clamp to pixel 0.
        const int64_t i0 = u < 0 ? -1 : u / 256;
        const int fraction = u < 0 ? 0 : static_cast<int>(u % 256);
        const int a = static_cast<int>(std::clamp<int64_t>(i0, 0, wide - 1) / n);
        const int b = static_cast<int>(std::clamp<int64_t>(i0 + 1, 0, wide - 1) / n);
        ScaleTap& t = taps[static_cast<size_t>(i)];
        t.first = a;
        // Two repeats of one source pixel need no blending, so the default single tap stands. For
        // 2 pixels to 5, output 2 has u = 384, halfway between repeats 1 and 2, and mixes pixels 0
        // and 1 at 128 each.
        if (a != b && fraction != 0) {
            t.count = 2;
            t.weight[0] = 256 - fraction;
            t.weight[1] = fraction;
        }
    }
    return taps;
}

namespace {

// The weighted sum of `t.count` pixels, `step` apart from `p`.
uint32_t mix(const uint32_t* p, size_t step, const ScaleTap& t)
{
    if (t.count == 1)
        return p[0];
    // Red and blue share one word: with weights adding up to 256 a channel reaches at most 255 *
    // 256, which fits its 16 bits and never carries into its neighbour.
    uint32_t rb = 0, g = 0;
    for (int k = 0; k < t.count; ++k) {
        const uint32_t c = p[static_cast<size_t>(k) * step];
        const auto w = static_cast<uint32_t>(t.weight[k]);
        rb += (c & 0xFF00FFu) * w;
        g += (c & 0x00FF00u) * w;
    }
    return 0xFF000000u | ((rb >> 8) & 0xFF00FFu) | ((g >> 8) & 0x00FF00u);
}

} // namespace

void SharpScaler::configure(int src_w, int src_h, int dst_w, int dst_h)
{
    m_src_w = src_w;
    m_src_h = src_h;
    m_dst_w = dst_w;
    m_dst_h = dst_h;
    m_x = sharp_taps(src_w, dst_w);
    m_y = sharp_taps(src_h, dst_h);
    m_rows.assign(static_cast<size_t>(std::max(src_h, 0)) * std::max(dst_w, 0), 0);
}

bool SharpScaler::configured_for(int src_w, int src_h, int dst_w, int dst_h) const
{
    return m_src_w == src_w && m_src_h == src_h && m_dst_w == dst_w && m_dst_h == dst_h;
}

std::pair<int, int> SharpScaler::scale(const uint32_t* src, int first, int last, uint32_t* dst)
{
    first = std::max(first, 0);
    last = std::min(last, m_src_h);
    if (first >= last || m_dst_w <= 0 || m_dst_h <= 0)
        return { 0, 0 };
    for (int y = first; y < last; ++y) {
        const uint32_t* in = src + static_cast<size_t>(y) * m_src_w;
        uint32_t* out = m_rows.data() + static_cast<size_t>(y) * m_dst_w;
        for (int x = 0; x < m_dst_w; ++x) {
            const ScaleTap& t = m_x[static_cast<size_t>(x)];
            out[x] = mix(in + t.first, 1, t);
        }
    }
    int lo = m_dst_h, hi = 0;
    for (int y = 0; y < m_dst_h; ++y) {
        const ScaleTap& t = m_y[static_cast<size_t>(y)];
        // Skips output rows whose taps miss the changed range. A row that straddles its edge is
        // remade, reading the unchanged source row from m_rows. With 2 rows scaled to 5, a change
        // in row 1 remakes rows 2 to 4 and returns { 2, 5 }.
        if (t.first >= last || t.first + t.count <= first)
            continue;
        lo = std::min(lo, y);
        hi = y + 1;
        const uint32_t* p = m_rows.data() + static_cast<size_t>(t.first) * m_dst_w;
        uint32_t* out = dst + static_cast<size_t>(y) * m_dst_w;
        if (t.count == 1)
            std::copy(p, p + m_dst_w, out);
        else
            for (int x = 0; x < m_dst_w; ++x)
                out[x] = mix(p + x, static_cast<size_t>(m_dst_w), t);
    }
    return lo < hi ? std::make_pair(lo, hi) : std::make_pair(0, 0);
}

PictureSize snapshot_size(int src_width)
{
    if (src_width <= 0)
        return {};
    // Division rounded up: a width of 720 gives 1999 / 720 = 2, hence 1440 x 1080.
    const int multiple = (snapshot_least_width + src_width - 1) / src_width;
    const int w = src_width * multiple;
    return { w, w * 3 / 4 };
}

std::vector<uint32_t> sharp_picture(const uint32_t* src, int src_w, int src_h, int dst_w, int dst_h)
{
    if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0)
        return {};
    std::vector<uint32_t> out(static_cast<size_t>(dst_w) * dst_h);
    SharpScaler scaler;
    scaler.configure(src_w, src_h, dst_w, dst_h);
    scaler.scale(src, 0, src_h, out.data());
    return out;
}

int window_scale_for(int usable_width, int usable_height)
{
    // The tighter axis decides: 1920 x 1040 allows 3 across but 2 down, so 2.
    return std::max(
        1, std::min(usable_width / window_base_width, usable_height / window_base_height));
}

std::string snapshot_name(const std::tm& local)
{
    char name[64];
    // tm counts years from 1900 and months from 0. The remainders hold non-negative fields to
    // their digits, so the name keeps its length.
    std::snprintf(name, sizeof name, "odelab-%04d%02d%02d-%02d%02d%02d.png",
        (local.tm_year + 1900) % 10000, (local.tm_mon + 1) % 100, local.tm_mday % 100,
        local.tm_hour % 100, local.tm_min % 100, local.tm_sec % 100);
    return name;
}
