// The scripted keyboard of the in-process tests: blocking reads take the
// next key of a list, a key can be pressed at a given keyboard poll (to
// pause a run), and the pauses are recorded. A program that outlives its
// script gets Esc and is marked, and one that goes on reading after that is
// stopped, so that no test can hang or end the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/backend.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"

namespace testing_support {

// Keyboard polls after which a run counts as having outlived its script.
// The longest runs of the tests (a trace of 2000 steps polls once a step, a
// demonstration polls in its waits) stay far below it.
constexpr long kScriptPollLimit = 2'000'000;

// Esc keys a program that outlived its script is given before the script
// gives up on it (a read that ignores Esc would otherwise wait forever).
constexpr int kScriptOverrunKeys = 100;

// Thrown at a program that took every overrun Esc and still reads: the test
// fails with it, instead of hanging.
struct ScriptOverrun : std::runtime_error {
    ScriptOverrun()
        : std::runtime_error("the program goes on reading keys after its script ran out")
    { }
};

// Letters as the main keyboard gives them.
inline uint16_t letter(char c)
{
    return keys::ascii_word(static_cast<unsigned char>(c));
}

class ScriptBackend : public Backend {
public:
    std::deque<uint16_t> keys; // for blocking reads, in order
    std::map<size_t, std::function<void()>> before_key; // runs before the n-th key (from 0)
    std::map<long, uint16_t> at_poll; // pressed when the n-th kbhit finds no key
    std::vector<unsigned> delays; // every pause asked for, in ms
    std::function<void()> on_delay; // runs at every pause
    size_t handed = 0; // keys handed to blocking reads
    long polls = 0;
    bool overrun = false;
    int overrun_keys = 0; // Esc keys given after the script ran out

    // Forgets the script and everything recorded.
    void clear()
    {
        keys.clear();
        before_key.clear();
        at_poll.clear();
        delays.clear();
        handed = 0;
        polls = 0;
        overrun = false;
        overrun_keys = 0;
    }

    void wait_key() override
    {
        if (keys.empty()) {
            overrun = true;
            if (++overrun_keys > kScriptOverrunKeys)
                throw ScriptOverrun {};
            kbd::push_key(keys::esc);
            return;
        }
        if (const auto it = before_key.find(handed); it != before_key.end())
            it->second();
        ++handed;
        kbd::push_key(keys.front());
        keys.pop_front();
    }
    bool poll_key() override
    {
        if (polls > kScriptPollLimit) {
            overrun = true;
            kbd::push_key(keys::esc);
            return true;
        }
        const auto it = at_poll.find(polls);
        if (it == at_poll.end())
            return false;
        kbd::push_key(it->second);
        at_poll.erase(it);
        return true;
    }
    void on_kbhit() override { ++polls; }
    void delay(unsigned ms) override
    {
        delays.push_back(ms);
        if (on_delay)
            on_delay();
    }
};

// Answers every blocking read with Enter and counts the reads, so that an
// error report neither ends nor hangs a test and the test sees how often
// it waited for a key.
class EnterBackend : public Backend {
public:
    explicit EnterBackend(int* waits = nullptr)
        : m_waits(waits)
    { }
    void wait_key() override
    {
        if (m_waits)
            ++*m_waits;
        kbd::push_key(keys::enter);
    }
    bool poll_key() override { return false; }
    void delay(unsigned) override { }

private:
    int* m_waits;
};

} // namespace testing_support
