/*
 * Runs the resets from the plot layer down to the toolkit.
 */
#include "plot/reset.h"

#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/reset.h"

void plot_reset()
{
    catalogue_reset();
    plot_window_reset();
    toolkit_reset();
}
