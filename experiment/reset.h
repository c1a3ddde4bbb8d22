// The experiment (right-hand sides, methods) back to its state at program
// start, with every layer under it.
#pragma once

void experiment_reset();
