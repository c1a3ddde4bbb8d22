// The demonstration back to its state at program start, with every layer
// under it.
#pragma once

void demo_reset();
