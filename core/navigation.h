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

// What a screen returns to the screen that called it, which decides from it
// whether to draw itself again. A failed window selection returns the
// window's error code (70-72) in the same place: `window_failed`.
enum ScreenResult : int {
    // The equation choice or the experiment screen was left: the caller
    // draws itself again.
    kLeftExperiment = -2,
    // The demonstration was left with Esc: the caller draws itself again.
    kLeftDemonstration = -1,
    // The screen ended with nothing to draw again (Esc or F10 where the
    // caller ends too), also after an error report.
    kEnded = 0,
    // A text screen was left with Esc (or its picture could not be loaded):
    // the caller draws itself again.
    kRedraw = 1,
};

// The result of a screen whose window could not be selected.
constexpr ScreenResult window_failed(int code)
{
    return static_cast<ScreenResult>(code);
}

// The main menu's items, which Kadr1 returns when one is chosen (kEnded on
// F10 or after an error report, or a window's error code).
enum MainMenuItem : int {
    kMainMethods = 1,
    kMainProblems = 2,
    kMainEquations = 3,
};

void navigation_reset();
