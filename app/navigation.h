// The main menu and the screens that lead to the material and to the two
// working screens. Each returns what its caller decides a redraw by.
#pragma once

#include "core/navigation.h"

// Main menu: the chosen item (a MainMenuItem), kEnded on F10 or after an
// error report, or the code of a failed UseWind.
int Kadr1();
// Methods: kEnded on Esc or after an error report, or window_failed.
ScreenResult Kadr2();
// Method construction: kRedraw on Esc (and after a picture that could not be
// loaded), kEnded after an error report, or window_failed.
ScreenResult Kadr6();
// Problems: kEnded on Esc or after an error report.
ScreenResult Kadr3();
// Problem text: kRedraw on Esc, kEnded after an error report.
ScreenResult Kadr3a();
