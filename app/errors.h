// The two error reporters: text form on the console and a small box on the
// graphics screen.
#pragma once

// Prints "Error number: %d\n" on the console, then waits for one key code.
void Error(int i);
// Draws "Error: %d" in a box in the middle of the screen, then waits for two
// key codes (one extended key gives both).
void Errorg(int i);
