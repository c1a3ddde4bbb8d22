// The numbers by which the screens pass choices to one another.
#pragma once

// Chosen method 1..4 (methods screen); read by the construction screen and
// the demonstration.
extern int N_met;
// Chosen problem 1..5 (problems screen); read by the problem text screen.
extern int N_och;
// The screen that opens the next one: 1 main loop before the equation choice,
// 2 methods screen before the demonstration, 3 problems screen before the
// experiment, 4 equation choice before the experiment, 5 problem text screen
// before the experiment, 6 method construction screen before the
// demonstration.
extern int N_kadr;
// 1 while the experiment screen is active, 0 on the demonstration screen:
// selects the marker size and the layout details that differ between them.
extern int N_Kadr;

void navigation_reset();
