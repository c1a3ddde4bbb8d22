// The pictures of the record commands, drawn with the program's graphics
// layer, fonts and windows on the screen in memory (640 x 350, or 720 x 348
// monochrome), each drawing kept in a figure as well: the PNG is made of the
// screen, the SVG of the figure.
#pragma once

#include <vector>

#include "experiment/methods.h"
#include "records/figure.h"
#include "records/order.h"

// The table picture: the experiment screen's phase window with its scales,
// region and colours, and a legend of the methods. Points are placed in the
// scale its axes show: x = minX at the first tick of the x scale, y = maxY
// at the first tick of the y scale, the window's pixel sizes from there.
void table_picture_begin(const std::vector<int>& methods);
// One point of method mt (0 the exact trace, drawn as segments from `prev`).
void table_picture_point(int mt, const run_point& p, const run_point* prev);
// The step panel of the controlled method (when it ran) and the finishing
// touches.
void table_picture_end(bool controlled);

// The pixel of model point (x, y) in the table picture.
struct PicturePixel {
    int x, y;
};
PicturePixel table_picture_pixel(double x, double y);

// The order picture: log-log error against h with each method's points and
// fitted slope.
void order_picture(const OrderTable& table);

// What the last picture drew, shape by shape (the direction field, the
// region and the working screen's background as the screen's pixels).
const Figure& picture_figure();
