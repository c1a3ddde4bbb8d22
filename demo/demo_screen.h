// The demonstration screen: one method at work on equation 13.
#pragma once

#include "core/navigation.h"

// Runs the demonstration screen for method N_met. kLeftDemonstration on Esc
// (the caller redraws), kEnded after an error report, or window_failed.
ScreenResult Kadr7();
// Runs the step-by-step demonstration until it stops; callers ignore the result.
int pict_meth();
