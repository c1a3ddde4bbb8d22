// The keyboard and clock the program reads: BIOS key words (scan code in the
// high byte, character code in the low byte) in a buffer of 15 keys, the
// console key routines and a millisecond delay. The buffer knows no back
// end: whoever shows the screen feeds it (kbd::push_key) and registers the
// source it asks when a read finds it empty.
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

// What the buffer asks of the one who fills it.
class KeySource {
public:
    virtual ~KeySource() = default;

    // A blocking read found the buffer empty: push a key, or end the
    // program (a wait that returns without one is asked again).
    virtual void wait_key() = 0;
    // kbhit (or a peek with bioskey(1)) found the buffer empty: push a key
    // if one is ready. Returns true when a key was pushed.
    virtual bool poll_key() = 0;
    // kbhit was called (whether or not keys wait); lets the source pace
    // computations and present frames now and then.
    virtual void on_kbhit() { }
    virtual void delay(unsigned ms) = 0;
};

// The source the buffer asks from now on; null for none (kbhit then sees
// only the keys pushed, delay takes no time, and a blocking read with none
// waiting ends the program, status 0: nothing will ever come).
void set_source(KeySource* source);
KeySource* source();

// Puts a BIOS word into the buffer; false (key dropped) when it is full.
bool push_key(uint16_t word);
// Keys waiting in the buffer.
int pending();
// Empties the buffer and forgets a half-read extended key, for tests.
void reset();

} // namespace kbd
