// The saved picture of the screen (the window's F12 and PrintScreen, the
// page's "Save picture" and its F12 and PrintScreen): the screen through the
// screen palette in the 4:3 shape it has in the window and on the page,
// snapshot_size wide and high (1280 x 960 for the colour screen, 1440 x 1080
// for the monochrome one), scaled sharply as the window scales it. One
// routine for both: the window writes it as a PNG file, the page hands it
// to the browser.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_layout.h"

class Framebuffer;

struct SnapshotPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // R, G, B a pixel, row by row
};

// The picture of `fb`; 0 x 0 with no pixels for an empty framebuffer.
SnapshotPicture snapshot_picture(const Framebuffer& fb, bool monochrome);
// The same scaled sharply to `size` (each side at least 1) in place of the
// saved picture's own.
SnapshotPicture snapshot_picture(const Framebuffer& fb, bool monochrome, PictureSize size);
