// A record picture as SVG, for a report: the figure's shapes as vector
// graphics in screen pixels (viewBox the screen), stretched to `width` x
// `height` as the PNG stretches the screen; text as SVG text in UTF-8; what
// the figure keeps as the screen's pixels (the field, the region, the
// background) as embedded PNG images.
#pragma once

#include <cstdio>
#include <string>

#include "records/figure.h"

// The text of a code page 866 string in UTF-8, with the characters XML
// gives a meaning (& < > ") escaped; control bytes become "?".
std::string svg_text(const std::string& cp866_text);

// Writes the figure to `out`. False with the reason in `error` when a write
// fails.
bool write_svg(std::FILE* out, const Figure& figure, bool monochrome, int width, int height,
    std::string& error);
