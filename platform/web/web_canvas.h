// The web page back end (built only for WebAssembly): shows the framebuffer
// on the page's <canvas id="screen"> through the EGA colours, takes the
// page's key presses through the key table into the key buffer, and paces
// kbhit like the window. The program's blocking reads and delays give the
// browser its turn (Asyncify), so the page stays alive while it waits.
// The page's key bar and taps reach the key buffer the same way: a button
// is its key's BIOS word, a tap the keys the screen gives for its point
// (screen_input), fed in as the buffer has room; the page learns which keys
// the screen takes and its help line whenever they change.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/poll_pacer.h"

class Framebuffer;

class WebCanvas final : public Backend {
public:
    // `pace`: kbhit polls a second, 0 unpaced; `title` (UTF-8) becomes the
    // page's title.
    WebCanvas(int pace, const std::string& title);
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    void wait_key() override;
    bool poll_key() override { return false; }
    void on_kbhit() override;
    void delay(unsigned ms) override;
    void finish() override;
    // The page plays the tones through Web Audio (audio.mjs).
    void play_tones(const std::vector<audio::Tone>& tones) override;

private:
    using Clock = PollPacer::Clock;

    // Gives the browser its turn for `ms` milliseconds, then takes the keys
    // typed meanwhile.
    void yield(unsigned ms);
    void take_keys();
    // Tells the page which keys the screen takes, when that changed.
    void offer_keys();
    // Gives the page the screen's strings, when they or their roles changed.
    void offer_record();
    // Whether the screen shown (graphics or text) changed since it was drawn.
    bool frame_due() const;
    // Draws the framebuffer on the canvas when it changed.
    void present_frame();
    // Presents when a frame (1/60 s) has passed since the last one and
    // yields when the browser has not had its turn for a while.
    void service(Clock::time_point now);

    PollPacer m_pacer;
    Clock::time_point m_last_present {};
    const Framebuffer* m_last_shown = nullptr; // the screen drawn last
    Clock::time_point m_last_yield {};
    std::deque<uint16_t> m_tap_keys; // a tap's keys not yet in the buffer
    unsigned m_offered = ~0u; // the screen_input generation the page shows
    std::string m_record; // the screen's strings as the page has them
};
