// The main menu and the screens that lead to the material and to the two
// working screens. Each returns what its caller decides a redraw by.
#pragma once

// Main menu: the chosen item (1 methods, 2 problems, 3 equation choice), 0 on
// F10 or after an error report, or the code of a failed UseWind.
int Kadr1();
// Methods: 0 on Esc or after an error report, or the code of a failed UseWind.
int Kadr2();
// Method construction: 1 on Esc (and after a picture that could not be
// loaded), 0 after an error report, or the code of a failed UseWind.
int Kadr6();
// Problems: 0 on Esc or after an error report.
int Kadr3();
// Problem text: 1 on Esc, 0 after an error report.
int Kadr3a();
