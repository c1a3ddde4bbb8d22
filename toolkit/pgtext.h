// Page texts: ten numbered texts of up to 60 markup lines, loaded from
// "pgtext.dat" and shown in a window that the user pages through.
#pragma once

#include <cstdint>

constexpr int kPgTextCount = 10;
constexpr int kPgTextLines = 60;
// A longer line is split: its first 199 characters form one line.
constexpr int kPgLineLength = 199;

struct PgText {
    int16_t kStr; // number of the last line, from 0
    char* text[kPgTextLines]; // owned; each line keeps its line end
};

// Text n (1..10) is PgTxt[n - 1].
extern PgText PgTxt[kPgTextCount];

// First line shown (set by the screens, brought into range by WritePgTxt) and
// the number of lines the window holds (computed by WritePgTxt).
extern int16_t N_str;
extern int16_t Kstr_w;

constexpr int kPgNoFile = 500;
constexpr int kPgBadRecord = 501;
constexpr int kPgBadEnd = 502;
constexpr int kPgBadNumber = 503;
constexpr int kPgNoMemory = 504;

// Reads the file: 0, 500, 501, 502 or 504.
int LoadPgTxt(const char* name);
// Draws text n_txt from line N_str in window numWind: 0, the error of
// UseWind, or 503.
int WritePgTxt(int n_txt, int numWind);
// Releases every line.
void NullText();
// Releases every line and zeroes the table and the paging state.
void pgtext_reset();
