// Equation captions: 17 numbered records of markup lines from "equ_priv.dat",
// shown centred in a window. The lines live in the static pool TextEqu.
#pragma once

#include <cstdint>

constexpr int kEquCount = 17;
constexpr int kEquLines = 17;
// Pool: 65 lines of 80 bytes, each a line of at most 78 characters, its line
// end and a NUL.
constexpr int kEquPoolLines = 65;
constexpr int kEquLineSize = 80;
constexpr int kEquLineLength = kEquLineSize - 2;

struct EquPriv {
    int16_t colStY; // number of lines; 0 for a record not in the file
    char* text[kEquLines]; // into TextEqu
};

// Record n (1..17) is PrEq[n - 1].
extern EquPriv PrEq[kEquCount];
extern char TextEqu[kEquPoolLines][kEquLineSize];

constexpr int kEquNoFile = 48;
// A record number or line count outside 1..17, a line longer than 78
// characters, or more lines in all than the pool holds.
constexpr int kEquBadRecord = 49;
constexpr int kEquBadEnd = 50;
constexpr int kEquBadNumber = 53;

// Reads the file: 0, 48, 49 or 50.
int LoadEqu(const char* name);
// Draws record n_equ centred in window numWind: 0, the error of UseWind, or 53.
int WriteEqu(int n_equ, int numWind);
// Empties every record and the pool.
void equ_reset();
