#include "platform/sdl/module/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/key_tables.h"
#include "platform/sdl/module/key_mods.h"

namespace {

// Below half size linear filtering would skip whole columns of the picture:
// the window is kept at least half of the widest screen (720 x 348) wide.
constexpr int min_window_width = 360;
constexpr int min_window_height = 270;

bool file_exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Starts SDL's video on a real display. Left to itself SDL falls back to
// its off-screen driver, a window nobody sees; so unless the user chose a
// driver (SDL_VIDEODRIVER), only the drivers of a display that is there are
// tried.
bool init_video()
{
    if (std::getenv("SDL_VIDEODRIVER"))
        return SDL_Init(SDL_INIT_VIDEO) == 0;
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    const bool x11 = std::getenv("DISPLAY") != nullptr;
    const char* candidates[3] = {};
    int n = 0;
    if (x11)
        candidates[n++] = "x11";
    if (wayland)
        candidates[n++] = "wayland";
    if (!x11 && !wayland)
        candidates[n++] = "KMSDRM"; // a Linux console with its own graphics
    for (int i = 0; i < n; ++i) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, candidates[i]);
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
        SDL_Quit();
    }
    return false;
}

// Standard error sent to /dev/null while it lives.
class QuietStderr {
public:
    QuietStderr()
        : m_kept(dup(STDERR_FILENO))
    {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr()
    {
        if (m_kept >= 0) {
            dup2(m_kept, STDERR_FILENO);
            close(m_kept);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_kept;
};

} // namespace

SdlWindow::SdlWindow(const WindowHost& host, int pace, std::string snapshot_dir)
    : m_host(host)
    , m_pacer(pace)
    , m_snapshot_dir(std::move(snapshot_dir))
{ }

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowHost& host, int pace, const char* title,
    std::string snapshot_dir, std::string& error)
{
    const char* usage = "; use: odelab --headless --keys \"...\" --out screen.png";
    if (!init_video()) {
        error = std::string("no display found") + usage;
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow(host, pace, std::move(snapshot_dir)));
    w->m_watch.start();
    SDL_Rect usable { 0, 0, window_base_width, window_base_height };
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = { 0, 0, window_base_width, window_base_height };
    // Leave room for the window's frame and title bar.
    const int scale = window_scale_for(usable.w, usable.h - 64);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Hidden until its renderer is made: a renderer that draws through
    // OpenGL makes the window again, and the first one would show for a
    // moment before it goes.
    w->m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        window_base_width * scale, window_base_height * scale,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (w->m_window) {
        w->m_watch.learn_errors(w->m_window);
        w->m_renderer = SDL_CreateRenderer(w->m_window, -1, 0);
    }
    if (!w->m_renderer) {
        error = std::string("no display found (") + SDL_GetError() + ")" + usage;
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->m_window, min_window_width, min_window_height);
    SDL_ShowWindow(w->m_window);
    SDL_StopTextInput();
    w->m_watch.made();
    w->present_frame();
    return w;
}

bool SdlWindow::open_audio()
{
    if (m_audio_tried)
        return m_audio != 0;
    m_audio_tried = true;
    // The sound libraries under SDL print their own complaints about a
    // machine without sound; the program says nothing of it.
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want {};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlWindow::audio_callback;
    want.userdata = this;
    SDL_AudioSpec got {};
    m_synth = std::make_unique<ToneSynth>(want.freq);
    m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (m_audio == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_synth.reset();
        return false;
    }
    return true;
}

void SdlWindow::audio_callback(void* self, uint8_t* stream, int bytes)
{
    auto& w = *static_cast<SdlWindow*>(self);
    w.m_synth->render(
        reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
}

void SdlWindow::play_tones(const std::vector<audio::Tone>& tones)
{
    // Silence needs no device; a first sequence opens one.
    if (tones.empty() && m_audio == 0)
        return;
    if (!open_audio())
        return;
    SDL_LockAudioDevice(m_audio);
    m_synth->start(tones);
    SDL_UnlockAudioDevice(m_audio);
    SDL_PauseAudioDevice(m_audio, 0);
}

SdlWindow::~SdlWindow()
{
    // Nothing is left to take down of a window that is gone: every request
    // about it would only be answered with another error, after SDL has put
    // Xlib's printing handler back. The program is ending.
    if (m_watch.window_gone())
        return;
    // No event is queued from here on: queuing one can wake a waiting
    // reader by a message sent to the window over SDL's second connection,
    // and one sent while the window is taken down is answered with an
    // error that Xlib's printing handler, back by then, ends the program
    // with status 1 for.
    SDL_SetEventFilter([](void*, SDL_Event*) { return 0; }, nullptr);
    if (m_audio != 0)
        SDL_CloseAudioDevice(m_audio);
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

void SdlWindow::present_frame()
{
    if (m_watch.window_gone())
        m_host.exit(0);
    bool mono = false;
    Framebuffer& fb = *m_host.shown_screen(&mono);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h);
    const PictureRect r = fit_picture(out_w, out_h);
    const int w = fb.width(), h = fb.height();
    if (r.w <= 0 || r.h <= 0 || w <= 0 || h <= 0)
        return;
    // What must be made again: everything after a change of the picture's
    // source, size or box; else the rows that differ from the last frame.
    bool full
        = &fb != m_shown_source || mono != m_shown_mono || m_shown.size() != fb.pixels().size();
    if (!m_scaler.configured_for(w, h, r.w, r.h)) {
        m_scaler.configure(w, h, r.w, r.h);
        m_box.assign(static_cast<size_t>(r.w) * r.h, 0);
        full = true;
    }
    if (!m_texture || m_texture_width != r.w || m_texture_height != r.h) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(
            m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
        m_texture_width = r.w;
        m_texture_height = r.h;
        full = true;
    }
    if (!m_texture)
        return;
    int first = h, last = 0;
    if (full) {
        first = 0;
        last = h;
        m_shown.assign(fb.pixels().size(), 0);
        m_argb.assign(fb.pixels().size(), 0);
    } else if (fb.dirty()) {
        // Drawing that puts back what was there (a run circling a focus)
        // marks the screen changed: only rows that differ are a new frame.
        const uint8_t* now = fb.pixels().data();
        const uint8_t* before = m_shown.data();
        for (int y = 0; y < h; ++y) {
            const size_t at = static_cast<size_t>(y) * w;
            if (std::memcmp(now + at, before + at, static_cast<size_t>(w)) != 0) {
                first = std::min(first, y);
                last = y + 1;
            }
        }
    }
    fb.clear_dirty();
    if (first < last) {
        uint32_t argb[16];
        m_host.palette(mono, argb);
        const size_t from = static_cast<size_t>(first) * w, to = static_cast<size_t>(last) * w;
        const uint8_t* src = fb.pixels().data();
        for (size_t i = from; i < to; ++i)
            m_argb[i] = argb[src[i] & 0x0F];
        std::memcpy(m_shown.data() + from, src + from, to - from);
        m_shown_source = &fb;
        m_shown_mono = mono;
        const auto [y0, y1] = m_scaler.scale(m_argb.data(), first, last, m_box.data());
        if (y0 < y1) {
            const SDL_Rect rows { 0, y0, r.w, y1 - y0 };
            SDL_UpdateTexture(m_texture, &rows, m_box.data() + static_cast<size_t>(y0) * r.w,
                r.w * static_cast<int>(sizeof(uint32_t)));
        }
        m_need_present = true;
    }
    if (!m_need_present)
        return;
    const SDL_Rect dst { r.x, r.y, r.w, r.h };
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    SDL_RenderPresent(m_renderer);
    m_need_present = false;
    m_last_present = Clock::now();
}

void SdlWindow::service(Clock::time_point now)
{
    if (now - m_last_service < frame_interval)
        return;
    m_last_service = now;
    pump_events();
    present_frame();
}

void SdlWindow::pump_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle_event(event);
}

void SdlWindow::handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        m_host.exit(0);
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_host.exit(0);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            m_need_present = true;
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The textures' contents are lost: upload the screen again.
        m_shown_source = nullptr;
        m_need_present = true;
        break;
    case SDL_KEYDOWN:
        handle_key(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            handle_click(event);
        break;
    default:
        break;
    }
}

void SdlWindow::handle_click(const SDL_Event& event)
{
    // Window coordinates to the renderer's pixels (they differ on a
    // high-density display), then to the screen's through the picture's box.
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(m_window, &win_w, &win_h);
    SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h);
    const PictureRect r = fit_picture(out_w, out_h);
    bool mono = false;
    const Framebuffer& fb = *m_host.shown_screen(&mono);
    if (win_w <= 0 || win_h <= 0 || r.w <= 0 || r.h <= 0)
        return;
    const int64_t ox = static_cast<int64_t>(event.button.x) * out_w / win_w - r.x;
    const int64_t oy = static_cast<int64_t>(event.button.y) * out_h / win_h - r.y;
    if (ox < 0 || oy < 0 || ox >= r.w || oy >= r.h)
        return;
    uint16_t words[64];
    const int n = m_host.keys_for_point(static_cast<int>(ox * fb.width() / r.w),
        static_cast<int>(oy * fb.height() / r.h), words, 64);
    m_click_keys.insert(m_click_keys.end(), words, words + n);
    feed_click_keys();
}

void SdlWindow::push_key(uint16_t word)
{
    if (!m_click_keys.empty()) {
        m_click_keys.push_back(word);
        feed_click_keys();
        return;
    }
    // A full buffer drops the key, as the PC's did (it beeped).
    if (m_host.push_key(word))
        m_key_pushed = true;
}

void SdlWindow::feed_click_keys()
{
    while (!m_click_keys.empty() && m_host.push_key(m_click_keys.front())) {
        m_click_keys.pop_front();
        m_key_pushed = true;
    }
}

void SdlWindow::handle_key(const SDL_Event& event)
{
    const SDL_Keysym& k = event.key.keysym;
    const bool alt = (k.mod & KMOD_ALT) != 0;
    // F12 too: desktops often take PrintScreen for themselves.
    if (k.scancode == SDL_SCANCODE_PRINTSCREEN || k.scancode == SDL_SCANCODE_F12) {
        if (!event.key.repeat)
            save_snapshot();
        return;
    }
    if (alt && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER)) {
        if (!event.key.repeat)
            toggle_fullscreen();
        return;
    }
    const keys::Modifiers mods = keys::sdl_modifiers(k.mod);
    const uint16_t word = keys::bios_word(keys::pc_key_from_sdl(k.scancode), mods);
    if (word != 0)
        push_key(word);
}

void SdlWindow::toggle_fullscreen()
{
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_need_present = true;
}

void SdlWindow::save_snapshot()
{
    const std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    const std::string name = snapshot_name(local);
    const std::string stem = m_snapshot_dir + "/" + name.substr(0, name.size() - 4);
    std::string path = stem + ".png";
    for (int n = 2; file_exists(path) && n < 100; ++n)
        path = stem + "-" + std::to_string(n) + ".png";
    char error[512] = "";
    if (m_host.save_png(path.c_str(), error, sizeof error))
        std::fprintf(stderr, "odelab: screen saved to %s\n", path.c_str());
    else
        std::fprintf(stderr, "odelab: %s\n", error);
}

void SdlWindow::wait_key()
{
    m_key_pushed = false;
    feed_click_keys();
    present_frame();
    while (!m_key_pushed) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250)) {
            handle_event(event);
            pump_events();
        }
        present_frame();
    }
    // The next frame is due a frame after the last one shown, not a frame
    // after the wait: what the program draws in answer shows at its first
    // poll of the keyboard.
    m_last_service = m_last_present;
    m_pacer.restart(Clock::now());
}

void SdlWindow::on_kbhit()
{
    Clock::time_point now;
    Clock::duration pause;
    if (!m_pacer.poll(now, pause))
        return;
    if (pause > Clock::duration::zero()) {
        std::this_thread::sleep_for(pause);
        now += pause;
    }
    service(now);
}

void SdlWindow::delay(unsigned ms)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    present_frame();
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (left < std::chrono::milliseconds(2)) {
            std::this_thread::sleep_until(deadline);
            break;
        }
        SDL_Event event;
        const int wait_ms = static_cast<int>(std::min<int64_t>(left.count() - 1, 16));
        if (SDL_WaitEventTimeout(&event, wait_ms)) {
            handle_event(event);
            pump_events();
        }
        present_frame();
    }
    // As after a key wait: a frame after the last one shown.
    m_last_service = m_last_present;
    m_pacer.restart(Clock::now());
}

extern "C" __attribute__((visibility("default"))) Backend* odelab_open_window(
    const WindowHost* host, int pace, const char* title, const char* snapshot_dir, char* error,
    size_t error_size)
{
    std::string message;
    std::unique_ptr<SdlWindow> window = host
        ? SdlWindow::open(
            *host, pace, title ? title : "odelab", snapshot_dir ? snapshot_dir : ".", message)
        : nullptr;
    if (!window && error && error_size > 0)
        std::snprintf(error, error_size, "%s", host ? message.c_str() : "no host functions");
    return window.release();
}
