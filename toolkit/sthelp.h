// The status help line at the bottom of the screen and the key input of the
// menu and text screens: each numbered help line carries its hint and the key
// codes accepted while it is shown; key_up swallows every other key.
#pragma once

#include <initializer_list>

struct StHelp {
    const char* text; // CP866 hint, stored, not copied
    int lenth_text_pic; // bar length in pixels; -1 = full width
    int cf; // bar colour
    int c; // text colour
    int Xmin; // left edge (layout); -1 = default position
    int Ymin; // bottom edge (layout); -1 = default position
    int k; // number of accepted codes, 0..16
    // The first eight from LoadStHelp, more through add_help_keys.
    int cod[16];
};

extern StHelp StH[30];
// The help line shown last.
extern StHelp* sss;

// Numbers of the program's help lines.
// Move, choose, F10 to leave: the main menu and the experiment screen.
constexpr int kHelpMenu = 1;
constexpr int kHelpMethods = 2;
constexpr int kHelpProblems = 3;
constexpr int kHelpExperimentMenu = 4;
constexpr int kHelpMethodText = 6;
constexpr int kHelpDemoMenu = 7;
constexpr int kHelpProblemText = 9;
constexpr int kHelpPages = 10;
// The run of a method or an exact solution, and why a run ends.
constexpr int kHelpRunning = 11;
constexpr int kHelpInfinite = 13;
constexpr int kHelpNoSolution = 14;
constexpr int kHelpUndefined = 15;
// The exact solution needed more work than it may take.
constexpr int kHelpExactWork = 16;
constexpr int kHelpLeftWindow = 17;
constexpr int kHelpParameter = 18;
constexpr int kHelpMove = 19;
constexpr int kHelpDemoStep = 23;
constexpr int kHelpDemoRunning = 24;
constexpr int kHelpStepSign = 25;
// The experiment screen's menu: the text of kHelpMenu, and also F1 (the
// page of the views) and the keys of the views.
constexpr int kHelpExperiment = 26;

// Defines help line n (0..29; otherwise Error(3) and nothing stored): text t,
// bottom-left x, y and length len (-1 = defaults), bar colour cfp, text
// colour ctp (0 and 1 on a monochrome display), k of the eight codes.
void LoadStHelp(int n, const char* t, int x, int y, int len, int cfp, int ctp, int k, int c1,
    int c2, int c3, int c4, int c5, int c6, int c7, int c8);
// Appends key codes to those help line n accepts, as many as its 16 places
// hold; the others are dropped.
void add_help_keys(int n, std::initializer_list<int> codes);
// Erases the current help line and shows line n (0 for a number outside
// 0..29 or a line never defined); font 1 in its text colour stays current.
void OutStHelp(int n);
// Makes line 0 current without drawing.
void NulStHelp();
// Waits for a key code that the current help line accepts and returns it.
int key_up();
// Reads keys until Esc; every other key is read and ignored.
void wait_for_esc();
// Shows help line n and waits for Esc (a run's closing message).
void message(int n);

// Defines the program's help lines (0..26), in ascending number, with the
// colours of the colour scheme.
void define_program_help_lines();

// Clears the table, for tests.
void sthelp_reset();
