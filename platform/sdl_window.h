// The window back end: shows the framebuffer in an SDL2 window at the 4:3
// shape a 640 x 350 screen had on its monitor, turns key presses into BIOS
// words, paces kbhit like a period PC and presents at most ~60 frames a
// second from inside kbhit, the key waits and delay.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

// Where the picture goes in a window of the given drawable size: the largest
// whole multiple of 640 x 480 that fits, centred (sharp columns); when even
// 640 x 480 does not fit, the largest 4:3 rectangle that does.
struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PictureRect fit_picture(int out_width, int out_height);

// The starting window size for a desktop whose usable area is the given
// size: the largest whole multiple of 640 x 480 that fits, at least 1.
int window_scale_for(int usable_width, int usable_height);

// "odelab-YYYYMMDD-HHMMSS.png" for a local time.
std::string snapshot_name(const std::tm& local);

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

class SdlWindow final : public Backend {
public:
    // Opens the window. Null with one line in `error` when there is no
    // display. `pace` is kbhit polls a second (0 unpaced); snapshots
    // (PrintScreen) go to `snapshot_dir`.
    static std::unique_ptr<SdlWindow> open(int pace, std::string snapshot_dir, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void wait_key() override;
    bool poll_key() override { return false; }
    void on_kbhit() override;
    void delay(unsigned ms) override;
    void present() override;

private:
    SdlWindow(int pace, std::string snapshot_dir);
    using Clock = PollPacer::Clock;

    // Pumps events and presents if a frame (1/60 s) has passed since the
    // last time; after a wait, since the last frame shown.
    void service(Clock::time_point now);
    void pump_events();
    void handle_event(const SDL_Event& event);
    void handle_key(const SDL_Event& event);
    // Uploads the framebuffer if it changed and presents if anything did.
    void present_frame();
    void save_snapshot();
    void toggle_fullscreen();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_texture_width = 0;
    int m_texture_height = 0;
    bool m_texture_mono = false;
    bool m_need_present = true;
    bool m_key_pushed = false;
    PollPacer m_pacer;
    uint32_t m_unpaced_polls = 0;
    Clock::time_point m_last_service {};
    Clock::time_point m_last_present {};
    std::string m_snapshot_dir;
};
