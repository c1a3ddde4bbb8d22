// The experiment screen, the equation choice screen and the start-point
// entry.
#pragma once

// The equation choice screen: -2 on Enter and Esc, 0 after an error report.
int Kadr4();
// The experiment screen: -2 on F10, the code of a failed UseWind, or 0 after
// an error report.
int Kadr5();
// Moves the start point in plot window num with the keyboard until Enter.
void move_cursor(int num);
// Snaps the start point onto a special solution within one pixel of it.
int take_if(float x_step, float y_step, int key);
