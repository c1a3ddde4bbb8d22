// The audio trace of the last run, opened from the page of the views: the
// run over the phase window with a marker on the current point, a read-out
// of the run and of how it sounds, and a line that says the current point
// ("Euler, step 12, x 1.20, y 0.934, exact 0.931, error 0.003"), which the
// web page's live region reads. The arrows step along the run, Ctrl with
// them jumps to the next point of interest (a rejected step, the point
// that leaves the window, the largest error, the end), Home and End to the
// ends, PgDn to the largest error; Enter plays the whole trace
// (numeric/audio_trace.h), "+" adds or takes away the exact solution's
// voice. Each step plays its point's tone.
#pragma once

#include "experiment/run_trace.h"

// The view of `run` until Esc; then the screen is put back as it was.
void trace_view(const LastRun& run);

// The line said for point i of a trace (code page 866).
std::string trace_announcement(const RunTrace& t, size_t i);
