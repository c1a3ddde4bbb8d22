// The two error reporters: text form on the console and a small box on the
// graphics screen.
#pragma once

// Prints "Error number: %d\n" on the console, then waits for one key code.
void Error(int i);
// Draws "Error: %d" in a box in the middle of the screen, then waits for two
// key codes (one extended key gives both).
void Errorg(int i);

// Names on standard error, in one line, the data file behind error `code`,
// the directory it was looked for in (the current one) and how to point the
// program at its data. When `ends` is true the program is ending on the
// error: its exit status becomes 1.
void report_file_error(int code, const char* file, bool ends = true);
// What report_file_error's lines begin with: "odelab", or the record
// command's "odelab table".
void set_report_title(const char* title);
