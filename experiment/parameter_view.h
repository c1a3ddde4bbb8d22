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

#include <string>

// The web page's sliders turn the same parameters through the same panel:
// the page hands a value over, then presses F6, which applies every value
// handed over since as Enter applies the panel's.
//
// The current lab equation's parameters that turn, one a line:
// "NAME<tab>VALUE<tab>MIN<tab>MAX<tab>BY", a value handed over in place of
// its own; empty when it has none (the catalogue's, fixed ones only).
std::string turnable_parameters_text();

// What the page is to do after handing over a value: press F6 (the first
// value since the last F6), nothing (an F6 is on its way), or nothing as the
// value was refused (no such parameter to turn, a value outside its range).
enum class PageTurn { refused = -1, queued = 0, press = 1 };
PageTurn page_turn_parameter(const std::string& name, double value);
