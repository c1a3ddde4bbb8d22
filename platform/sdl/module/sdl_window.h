// The window back end: shows the screen in an SDL2 window in the 4:3 shape a
// 640 x 350 screen had on its monitor, turns key presses into BIOS words,
// paces kbhit like a period PC and presents at most ~60 frames a second
// from inside kbhit, the key waits and delay, and only frames that differ
// from the last one shown. Built into the window module, which reaches the
// program only through the WindowHost functions.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/poll_pacer.h"
#include "platform/sdl/module/tone_synth.h"
#include "platform/sdl/module/x11_watch.h"
#include "platform/sdl/window_module.h"
#include "platform/window_layout.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class SdlWindow final : public Backend {
public:
    // Opens the window with the title `title` (UTF-8). Null with one line in
    // `error` when there is no display. `pace` is kbhit polls a second (0
    // unpaced); snapshots (PrintScreen, F12) go to `snapshot_dir`.
    static std::unique_ptr<SdlWindow> open(const WindowHost& host, int pace, const char* title,
        std::string snapshot_dir, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void wait_key() override;
    bool poll_key() override { return false; }
    void on_kbhit() override;
    void delay(unsigned ms) override;
    // Plays the tones through SDL's audio, opened at the first sequence;
    // a machine without sound plays nothing and says nothing.
    void play_tones(const std::vector<audio::Tone>& tones) override;

private:
    SdlWindow(const WindowHost& host, int pace, std::string snapshot_dir);
    using Clock = PollPacer::Clock;

    // Pumps events and presents if a frame (1/60 s) has passed since the
    // last time; after a wait, since the last frame shown.
    void service(Clock::time_point now);
    void pump_events();
    void handle_event(const SDL_Event& event);
    void handle_key(const SDL_Event& event);
    // A click on the picture: the keys the screen gives for its point.
    void handle_click(const SDL_Event& event);
    // Puts a key into the buffer behind the keys of a click not yet in it.
    void push_key(uint16_t word);
    // Moves the keys of a click into the buffer as far as it has room.
    void feed_click_keys();
    // Scales the rows of the screen that differ from the frame shown last
    // into the picture's box, and presents if anything changed (the
    // picture, the window's size, an expose).
    void present_frame();
    void save_snapshot();
    void toggle_fullscreen();
    // Opens the audio device once; false when there is none.
    bool open_audio();
    static void audio_callback(void* self, uint8_t* stream, int bytes);

    const WindowHost& m_host;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr; // the picture at its box's size
    int m_texture_width = 0;
    int m_texture_height = 0;
    SharpScaler m_scaler;
    std::vector<uint8_t> m_shown; // the screen's pixels as last shown
    std::vector<uint32_t> m_argb; // the same in colour
    std::vector<uint32_t> m_box; // the picture scaled to its box
    bool m_shown_mono = false;
    const Framebuffer* m_shown_source = nullptr;
    bool m_need_present = true;
    bool m_key_pushed = false;
    std::deque<uint16_t> m_click_keys; // a click's keys not yet in the buffer
    PollPacer m_pacer;
    Clock::time_point m_last_service {};
    Clock::time_point m_last_present {};
    std::string m_snapshot_dir;
    X11Watch m_watch;
    uint32_t m_audio = 0; // SDL's audio device, 0 while none is open
    bool m_audio_tried = false;
    std::unique_ptr<ToneSynth> m_synth;
};
