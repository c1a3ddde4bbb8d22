// The demonstration screen: one method at work on equation 13.
#pragma once

// Runs the demonstration screen for method N_met. -1 on Esc (the caller
// redraws), 0 after an error report, or the code of a failed UseWind.
int Kadr7();
// Runs the step-by-step demonstration until it stops; callers ignore the result.
int pict_meth();
