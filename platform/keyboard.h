// The keyboard and clock the program reads: BIOS key words (scan code in the
// high byte, character code in the low byte) in a buffer of 15 keys, the
// console key routines and a millisecond delay. Keys come from the active
// back end (window or scripted display).
#pragma once

#include <cstdint>

// Waits for a key and returns its BIOS word (cmd 0). cmd 1 returns the word
// of the waiting key without taking it, or 0 when none waits.
int bioskey(int cmd);
// Waits for a key; an extended key (character code 0) gives 0 first and its
// scan code on the next call.
int getch();
// Non-zero when a key is waiting (including the second code of an extended key).
int kbhit();
// Waits the given milliseconds (the scripted display takes no time).
void delay(unsigned ms);

namespace kbd {

constexpr int buffer_size = 15;

// Puts a BIOS word into the buffer; false (key dropped) when it is full.
bool push_key(uint16_t word);
// Keys waiting in the buffer.
int pending();
// Empties the buffer and forgets a half-read extended key, for tests.
void reset();

} // namespace kbd
