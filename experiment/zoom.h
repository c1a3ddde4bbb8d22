// The zoom of the experiment screen's phase window: F7 halves its ranges
// around the start point, F8 doubles them, Home gives back the equation's
// own. The ranges shown are those of `origin`, so that every run, the exact
// solution and every view of the screen use them.
#pragma once

#include "plot/catalogue.h"
#include "toolkit/keys.h"

// The keys of the zoom, ones the experiment screen's menu does not take.
constexpr int kZoomIn = kF7;
constexpr int kZoomOut = kF8;
constexpr int kZoomReset = kHome;

class PhaseZoom {
public:
    PhaseZoom() = default;
    // Leaving the screen gives back the own ranges (a lab's live in `origin`).
    ~PhaseZoom();
    PhaseZoom(const PhaseZoom&) = delete;
    PhaseZoom& operator=(const PhaseZoom&) = delete;

    static bool takes(int key);

    // Acts on a key of the zoom: the new ranges in `origin`, the phase
    // window's origin pixel and its cursor. The start point keeps its value
    // and, zooming, its pixel. False when nothing changes: a reset at the own
    // ranges, a zoom beyond the limits, ranges without a scale.
    bool apply(int key);

    // The own ranges back in `origin`, the zoom forgotten.
    void give_back();

    // Puts the origin pixel of the ranges shown into the phase window.
    void place_origin_pixel() const;

    // Decimals of the axes' labels: 0 (the program's own format) at the own
    // ranges, else enough for the tick spacing to show.
    int decimals_x() const;
    int decimals_y() const;

    // Halvings of the own ranges: positive zoomed in, negative out.
    int level() const { return m_level; }

    // How far the ranges may be halved and doubled.
    static constexpr int kMaxIn = 6;
    static constexpr int kMaxOut = 3;

private:
    struct Ranges {
        double min_x, max_x, min_y, max_y;
    };
    static Ranges shown();
    static void show(const Ranges& r);

    bool m_changed = false;
    int m_level = 0;
    Ranges m_own {};
    // The start point and its cursor pixel when the own ranges were left.
    double m_own_start_x = 0, m_own_start_y = 0;
    int m_own_cursor_x = 0, m_own_cursor_y = 0;
    int m_middle_x = 0, m_middle_y = 0;
};
