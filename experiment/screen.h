// The experiment screen, the equation choice screen and the start-point
// entry.
#pragma once

#include "core/navigation.h"

// The equation choice screen: kLeftExperiment on Enter (after the experiment
// screen it opens, when the main menu called it) and on Esc, kEnded after an
// error report.
ScreenResult Kadr4();
// The experiment screen: kLeftExperiment on F10, window_failed, or kEnded
// after an error report.
ScreenResult Kadr5();
// Moves the start point in plot window num with the keyboard until Enter.
void move_cursor(int num);
// Snaps the start point onto a special solution within one pixel of it.
int take_if(float x_step, float y_step, int key);
