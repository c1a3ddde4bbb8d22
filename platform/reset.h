// The display layer back to its state at program start.
#pragma once

// Graphics closed with the default drawing state, the key buffer empty and
// no back end.
void platform_reset();
