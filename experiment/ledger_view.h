// The step-control ledger, opened by F4 on the experiment screen: the
// controlled method's run from the start point with the current step and
// tolerance E (experiment/step_ledger.h), every trial drawn over the phase
// window (the accepted points as the screen draws them, each rejected trial
// point in another colour with a thin segment from the point it was tried
// from), under it a strip of log2 h against x (a system: the time), beside
// it each step's estimate |Heun - Euler| against the band [0.2 E, 5 E], and
// a read-out of the counts, the smallest and largest step and the error at
// the end against E.
#pragma once

// The view until Esc or F4; then the screen is put back as it was.
void ledger_view();
