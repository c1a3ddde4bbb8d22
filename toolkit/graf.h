// Pictures: raw image blocks in ".get" files, put on the screen unchanged.
// Slot 0 (Gr0) and slot 1 (Gr1) are loaded at start, slot 2 (Gro) with the
// picture of the chosen method whenever the method screen opens.
#pragma once

#include <cstdint>

// Blocks of the three slots; null when a slot is empty.
extern unsigned char* Gr0;
extern unsigned char* Gr1;
extern unsigned char* Gro;

constexpr int kGrafNoMemory = 7;

// Size of the block for a w x h picture on the current display: every
// strip counted as whole 16-bit words plus one, so never less than the file.
long graf_block_size(long w, long h);

// Empties the three slots (before the first LoadGraf).
void StartGraf();
// Loads the picture file into slot ntk (0, 1, otherwise 2), reusing Gr, the
// slot's current block, when it is large enough. A missing file (or one too
// short for its header) empties the slot and returns 0; 7 when no block can
// be had, or when the picture's block would exceed 65,535 bytes.
int LoadGraf(unsigned char* Gr, const char* NameFileGr, int ntk);
// Puts Gr at (dx, dy) from the current window: 1 when drawn, 0 when Gr is null.
int OutGraf(const unsigned char* Gr, int numWind, int dx, int dy);
// Releases the three blocks.
void NullGraf();
