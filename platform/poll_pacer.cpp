/*
 * Turns a polling rate into sleeps: on_poll keeps the time at which the next poll is due, and poll
 * adds the clock reading.
 */
#include "platform/poll_pacer.h"

PollPacer::PollPacer(int per_second)
{
    if (per_second > 0)
        m_period
            = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / per_second;
}

void PollPacer::restart(Clock::time_point now)
{
    m_next = now;
    m_started = true;
}

PollPacer::Clock::duration PollPacer::on_poll(Clock::time_point now)
{
    if (!paced())
        return Clock::duration::zero();
    if (!m_started || now - m_next > max_lag)
        restart(now);
    const Clock::duration pause = m_next > now ? m_next - now : Clock::duration::zero();
    // Steps from the due time, not from `now`, so a short delay is made up by shorter pauses
    // later.
    m_next += m_period;
    return pause;
}

bool PollPacer::poll(Clock::time_point& now, Clock::duration& pause)
{
    pause = Clock::duration::zero();
    if (!paced() && (++m_unpaced_polls & unpaced_clock_mask) != 0)
        return false;
    now = Clock::now();
    pause = on_poll(now);
    return true;
}
