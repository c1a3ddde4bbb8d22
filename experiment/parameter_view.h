// F6 on the experiment screen: the panel of the current lab equation's
// parameters, turned within their ranges and applied to the whole screen.
#pragma once

// Shows the panel over the experiment menu until Enter or F6, which give the
// equation the chosen values (true when one changed: the equation is taken
// up again, and the experiment screen must draw itself again for it), or
// Esc, which changes nothing; the screen is put back either way. An equation
// with no parameter to turn (the catalogue's, a lab's with fixed ones only)
// says so on the status line until Esc, Enter or F6; false.
bool parameter_view();
