// The phase plane's equilibria and nullclines, opened by F5 on the
// experiment screen for the current equation: drawn over the phase window
// as it stands (its field, region and runs kept), with a read-out of each
// equilibrium's place, eigenvalues and type beside it; F5 or Esc puts the
// screen back as it was. The `equilibria` record command prints the same
// computation (numeric/equilibria.h, numeric/nullclines.h).
#pragma once

// The view for the current equation of the experiment screen.
void phase_plane_view();
