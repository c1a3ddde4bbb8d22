// The catalogue and the plot-window helpers back to their state at program
// start, with every layer under them.
#pragma once

void plot_reset();
