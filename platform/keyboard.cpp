// The key buffer and the console key routines. Keys wait in a ring of 15
// BIOS words, as in the PC's keyboard buffer; the key source fills it when
// a read finds it empty. getch keeps the scan code of an extended key for its
// next call, as the C library's console routine did.
#include "platform/keyboard.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace {

struct KeyBuffer {
    uint16_t words[kbd::buffer_size] = {};
    int head = 0; // oldest key
    int count = 0;
    int pending_scan = -1; // second code of an extended key read by getch
};

KeyBuffer g_keys;
kbd::KeySource* g_source = nullptr;

uint16_t take_key()
{
    const uint16_t word = g_keys.words[g_keys.head];
    g_keys.head = (g_keys.head + 1) % kbd::buffer_size;
    --g_keys.count;
    console::key_read();
    return word;
}

// Makes sure a key waits, asking the source when the buffer is empty.
void wait_for_key()
{
    while (g_keys.count == 0) {
        if (!g_source) {
            // Only tests run without a source; nothing will ever come.
            std::fputs("odelab: a key was read with none waiting and no display\n", stderr);
            std::exit(0);
        }
        g_source->wait_key();
    }
}

} // namespace

namespace kbd {

bool push_key(uint16_t word)
{
    if (g_keys.count == buffer_size)
        return false;
    g_keys.words[(g_keys.head + g_keys.count) % buffer_size] = word;
    ++g_keys.count;
    return true;
}

int pending()
{
    return g_keys.count;
}

void reset()
{
    g_keys = KeyBuffer {};
}

void set_source(KeySource* source)
{
    g_source = source;
}

KeySource* source()
{
    return g_source;
}

} // namespace kbd

int bioskey(int cmd)
{
    if (cmd == 0) {
        wait_for_key();
        return take_key();
    }
    if (cmd == 1) {
        // The BIOS form of kbhit: the source sees it as one.
        if (g_source) {
            g_source->on_kbhit();
            if (g_keys.count == 0)
                g_source->poll_key();
        }
        return g_keys.count > 0 ? g_keys.words[g_keys.head] : 0;
    }
    // The shift state (cmd 2) is never asked for; report no shift key down.
    return 0;
}

int getch()
{
    if (g_keys.pending_scan >= 0) {
        const int scan = g_keys.pending_scan;
        g_keys.pending_scan = -1;
        return scan;
    }
    wait_for_key();
    const uint16_t word = take_key();
    const int ch = word & 0xFF;
    if (ch == 0)
        g_keys.pending_scan = word >> 8;
    return ch;
}

int kbhit()
{
    if (g_source)
        g_source->on_kbhit();
    if (g_keys.pending_scan >= 0 || g_keys.count > 0)
        return 1;
    if (g_source && g_source->poll_key())
        return g_keys.count > 0;
    return 0;
}

void delay(unsigned ms)
{
    if (g_source)
        g_source->delay(ms);
}
