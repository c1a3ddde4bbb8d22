// The title page shown once after start-up.
#pragma once

// Clears the screen and draws the title page. Needs both fonts loaded and
// the screen globals set.
void Titl();
