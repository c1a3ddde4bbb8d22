// The phase plane's equilibria and nullclines, opened by F5 on the
// experiment screen for the current equation: drawn over the phase window
// as it stands (its field, region and runs kept), with a read-out of each
// equilibrium's place, eigenvalues and type beside it; F5 or Esc puts the
// screen back as it was. The `equilibria` record command prints the same
// computation (numeric/equilibria.h, numeric/nullclines.h).
#pragma once

// The view for the current equation of the experiment screen.
void phase_plane_view();

// The equilibria, nullclines and read-out of the current equation over the
// phase window as it stands (the program's windows and fonts loaded).
void draw_phase_plane();
// The record picture: the phase window with its scales and direction field,
// and over it what draw_phase_plane draws. 0, or the error of UseWind.
int draw_phase_plane_picture();
