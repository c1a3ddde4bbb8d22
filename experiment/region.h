// The region of the phase window where the right-hand side of the current
// equation is undefined (equations 1, 2, 3 and 6, and a lab's equation): its
// boundary in colour 1 and a hatch fill.
#pragma once

// Draws the boundary and the fill of the region of N_prim in the phase
// window; nothing for equations without such a region.
void reg_yes();
