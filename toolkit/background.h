// The standard background of the menu and text screens: a filled screen with
// a thick frame and a patterned inner panel, the bottom 16 rows left for the
// status line.
#pragma once

// cf fill colour (and panel pattern colour), cr frame colour, cr1 panel outline.
void standard_background(int cf, int cr, int cr1);

// The background of the two working screens (experiment and demonstration):
// the same parts with a thin frame and a panel closer to the screen edge.
void working_background(int cf, int cr, int cr1);
