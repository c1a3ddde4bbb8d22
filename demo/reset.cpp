/*
 * Puts Fl, LU and LD back to 0, 1 and 1, then runs the experiment reset.
 */
#include "demo/reset.h"

#include "demo/afto_meth.h"
#include "experiment/reset.h"

void demo_reset()
{
    afto_meth_reset();
    experiment_reset();
}
