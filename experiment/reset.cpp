/*
 * Resets the right-hand sides, lab, methods and plot in that order.
 */
#include "experiment/reset.h"

#include "experiment/lab.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "plot/reset.h"

void experiment_reset()
{
    rhs_reset();
    lab_reset();
    methods_reset();
    plot_reset();
}
