// The pace of kbhit in the interactive back ends (the window, the web page):
// a computation that polls the keyboard runs about as fast as on a period PC.
// Both present frames at most this often: 60 a second.
#pragma once

#include <chrono>
#include <cstdint>

// Spreads kbhit polls over time: `per_second` polls a second on average.
// Falling behind (slow work, a key wait) never lets a burst catch up more
// than `max_lag` worth of polls.
constexpr auto frame_interval = std::chrono::microseconds(16667);

class PollPacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit PollPacer(int per_second);
    // A poll at `now`: how long to sleep before it returns.
    Clock::duration on_poll(Clock::time_point now);
    // One kbhit poll of a back end. False when the clock need not be read:
    // unpaced, it is read on every 64th poll only. Else `now` is the time
    // and `pause` how long to sleep before the poll returns (zero unpaced).
    bool poll(Clock::time_point& now, Clock::duration& pause);
    // Starts the schedule afresh at `now` (after a wait for a key).
    void restart(Clock::time_point now);
    bool paced() const { return m_period.count() > 0; }

    static constexpr Clock::duration max_lag = std::chrono::milliseconds(20);
    static constexpr uint32_t unpaced_clock_mask = 63;

private:
    Clock::duration m_period {};
    Clock::time_point m_next {};
    bool m_started = false;
    uint32_t m_unpaced_polls = 0;
};
