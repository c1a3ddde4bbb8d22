// Keyboard entry of the integration step H0 and the tolerance E0 of the
// current equation, within the catalogue's bounds.
#pragma once

// Edits H0 (num 23) or E0 (num 24) with Left, Right, Ctrl+Left, Ctrl+Right
// and grey "+" until Enter. The caller shows help line 18 and selects window
// num first; the value is shown in window num - 2.
void paramets(int num);
// Offers the sign change of H0 (grey "+") before a run; ends on Enter or Esc.
// Shows help line 25 itself.
void step();
