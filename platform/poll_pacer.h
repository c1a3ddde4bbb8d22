// The pace of kbhit in the interactive back ends (the window, the web page):
// a computation that polls the keyboard runs about as fast as on a period PC.
#pragma once

#include <chrono>

// Spreads kbhit polls over time: `per_second` polls a second on average.
// Falling behind (slow work, a key wait) never lets a burst catch up more
// than `max_lag` worth of polls.
class PollPacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit PollPacer(int per_second);
    // A poll at `now`: how long to sleep before it returns.
    Clock::duration on_poll(Clock::time_point now);
    // Starts the schedule afresh at `now` (after a wait for a key).
    void restart(Clock::time_point now);
    bool paced() const { return m_period.count() > 0; }

    static constexpr Clock::duration max_lag = std::chrono::milliseconds(20);

private:
    Clock::duration m_period {};
    Clock::time_point m_next {};
    bool m_started = false;
};
