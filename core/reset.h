// The configuration and the screen numbers back to their state at program
// start, with the display layer under them.
#pragma once

void core_reset();
