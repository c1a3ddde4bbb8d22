/*
 * Runs an SDL window for a program that only calls in to ask for keys, wait or pause, so input and
 * drawing happen inside those calls. open starts SDL, creates the window and shows a first frame.
 * From then on SDL events pass through handle_event, where key presses become words in the
 * keyboard buffer, and present_frame copies the 16-colour screen through a texture to the window.
 * The entry points share two clocks: the pacer's schedule for kbhit and the time of the last
 * service, which limits drawing. Blocking waits reset both when they end.
 */
#include "platform/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"

namespace {

constexpr int base_width = 640;
constexpr int base_height = 480;
// Events are pumped and frames presented at most this often: 60 a second.
constexpr auto frame_interval = std::chrono::microseconds(16667);
// Unpaced, the clock is read on every 64th kbhit only.
constexpr uint32_t unpaced_clock_mask = 63;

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
    // An explicit choice goes to SDL untouched, and its failure is final: no other driver is
    // tried.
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
        // The hint has to be set before SDL_Init, which reads it when it picks the driver. With
        // both variables set, x11 is tried first and wayland only if that fails.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, candidates[i]);
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
        // Clears what the failed attempt left behind, so the next candidate starts afresh.
        SDL_Quit();
    }
    return false;
}

} // namespace

// An empty area gives an empty rectangle. For 1920 x 1080 the factor is min(3, 2) = 2, so the
// picture is 1280 x 960 at (320, 60). For 600 x 300 the factor is 0; 1800 > 1200 means the area is
// wider than 4:3, so the height limits it and the picture is 400 x 300 at (100, 0).
PictureRect fit_picture(int out_width, int out_height)
{
    PictureRect r;
    if (out_width <= 0 || out_height <= 0)
        return r;
    const int k = std::min(out_width / base_width, out_height / base_height);
    if (k >= 1) {
        r.w = base_width * k;
        r.h = base_height * k;
    } else if (static_cast<int64_t>(out_width) * 3 > static_cast<int64_t>(out_height) * 4) {
        r.h = out_height;
        r.w = std::max(1, out_height * 4 / 3);
    } else {
        r.w = out_width;
        // A width of 1 would give a height of 0 by integer division, hence the lower bound.
        r.h = std::max(1, out_width * 3 / 4);
    }
    r.x = (out_width - r.w) / 2;
    r.y = (out_height - r.h) / 2;
    return r;
}

// The lower bound also covers a usable height that is negative once the caller has taken off room
// for the title bar.
int window_scale_for(int usable_width, int usable_height)
{
    return std::max(1, std::min(usable_width / base_width, usable_height / base_height));
}

// tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give "202401". The remainders keep the
// fields to their printed widths. save_snapshot relies on the name ending in a four-character
// extension.
std::string snapshot_name(const std::tm& local)
{
    char name[64];
    std::snprintf(name, sizeof name, "odelab-%04d%02d%02d-%02d%02d%02d.png",
        (local.tm_year + 1900) % 10000, (local.tm_mon + 1) % 100, local.tm_mday % 100,
        local.tm_hour % 100, local.tm_min % 100, local.tm_sec % 100);
    return name;
}

// A rate of 0 or less leaves the period at zero, which is what paced() tests.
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

// m_next is when the coming poll is due. At 1000 polls a second the period is 1 ms: a poll 0.4 ms
// early is told to sleep 0.4 ms, while one 5 ms late returns at once and the next few catch up.
// Beyond max_lag the debt is dropped and the schedule starts again at now.
PollPacer::Clock::duration PollPacer::on_poll(Clock::time_point now)
{
    if (!paced())
        return Clock::duration::zero();
    if (!m_started || now - m_next > max_lag)
        restart(now);
    const Clock::duration pause = m_next > now ? m_next - now : Clock::duration::zero();
    // Steps from the due time, not from now, so small delays don't add up and the average rate
    // holds.
    m_next += m_period;
    return pause;
}

SdlWindow::SdlWindow(int pace, std::string snapshot_dir)
    : m_pacer(pace)
    , m_snapshot_dir(std::move(snapshot_dir))
{ }

std::unique_ptr<SdlWindow> SdlWindow::open(int pace, std::string snapshot_dir, std::string& error)
{
    const char* usage = "; use: odelab --headless --keys \"...\" --out screen.png";
    if (!init_video()) {
        error = std::string("no display found") + usage;
        return nullptr;
    }
    // Owned from here on, so an early return destroys whatever was created and shuts SDL down.
    std::unique_ptr<SdlWindow> w(new SdlWindow(pace, std::move(snapshot_dir)));
    SDL_Rect usable { 0, 0, base_width, base_height };
    // With the fallback size the scale comes out as 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = { 0, 0, base_width, base_height };
    // Leave room for the window's frame and title bar.
    const int scale = window_scale_for(usable.w, usable.h - 64);
    // SDL reads this hint when a texture is created, so it must come before the first
    // present_frame.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    w->m_window = SDL_CreateWindow("odelab", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        base_width * scale, base_height * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->m_window)
        w->m_renderer = SDL_CreateRenderer(w->m_window, -1, 0);
    // The renderer also stays null when the window could not be created, so one test covers both.
    if (!w->m_renderer) {
        error = std::string("no display found (") + SDL_GetError() + ")" + usage;
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->m_window, 160, 120);
    SDL_StopTextInput();
    w->present_frame();
    return w;
}

// Also runs on a half-opened window, hence the null tests. The order is the reverse of creation,
// with SDL itself last.
SdlWindow::~SdlWindow()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

// Works in three steps: match the texture to the screen's size, upload the pixels if they or the
// palette changed, then draw if m_need_present is set. With nothing changed it returns early and
// leaves m_last_present alone, so waits can call it freely.
void SdlWindow::present_frame()
{
    Framebuffer& fb = screen();
    const bool mono = graph_monochrome();
    if (!m_texture || m_texture_width != fb.width() || m_texture_height != fb.height()) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
            SDL_TEXTUREACCESS_STREAMING, fb.width(), fb.height());
        m_texture_width = fb.width();
        m_texture_height = fb.height();
        // A new texture holds no picture yet, so the upload below is forced.
        fb.mark_dirty();
    }
    if (!m_texture)
        return;
    // The pixels are colour numbers, so switching to or from monochrome changes the picture even
    // when no pixel did.
    if (fb.dirty() || mono != m_texture_mono) {
        const std::array<PngRgb, 16> palette = screen_palette(mono);
        uint32_t argb[16];
        for (int i = 0; i < 16; ++i)
            argb[i] = 0xFF000000u | uint32_t(palette[i].r) << 16 | uint32_t(palette[i].g) << 8
                | palette[i].b;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < fb.height(); ++y) {
                const uint8_t* src = fb.row(y);
                // The pitch is in bytes and may exceed four times the width, so each row's start
                // is computed from it.
                auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
                for (int x = 0; x < fb.width(); ++x)
                    dst[x] = argb[src[x] & 0x0F];
            }
            SDL_UnlockTexture(m_texture);
        }
        fb.clear_dirty();
        m_texture_mono = mono;
        m_need_present = true;
    }
    if (!m_need_present)
        return;
    int out_w = 0, out_h = 0;
    // The size in pixels, which on a high-DPI display can differ from the window's size.
    SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h);
    const PictureRect r = fit_picture(out_w, out_h);
    const SDL_Rect dst { r.x, r.y, r.w, r.h };
    // Black fills the borders that the picture leaves free.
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
        platform_exit(0);
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            platform_exit(0);
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // The texture is still valid here, so drawing it again is enough and no upload is
            // needed.
            m_need_present = true;
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The texture's contents are lost: upload it again.
        screen().mark_dirty();
        m_need_present = true;
        break;
    case SDL_KEYDOWN:
        handle_key(event);
        break;
    default:
        break;
    }
}

// The window's own keys are taken first and never reach the program. Their repeats are swallowed
// too, so holding one down acts once; repeats of other keys are passed on.
void SdlWindow::handle_key(const SDL_Event& event)
{
    const SDL_Keysym& k = event.key.keysym;
    const bool alt = (k.mod & KMOD_ALT) != 0;
    if (k.scancode == SDL_SCANCODE_PRINTSCREEN) {
        if (!event.key.repeat)
            save_snapshot();
        return;
    }
    if (alt && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER)) {
        if (!event.key.repeat)
            toggle_fullscreen();
        return;
    }
    keys::Modifiers mods;
    mods.shift = (k.mod & KMOD_SHIFT) != 0;
    mods.ctrl = (k.mod & KMOD_CTRL) != 0;
    mods.alt = alt;
    mods.caps_lock = (k.mod & KMOD_CAPS) != 0;
    mods.num_lock = (k.mod & KMOD_NUM) != 0;
    const uint16_t word = keys::bios_word(keys::pc_key_from_sdl(k.scancode), mods);
    // A full buffer drops the key, as the PC's did (it beeped).
    if (word != 0 && kbd::push_key(word))
        m_key_pushed = true;
}

void SdlWindow::toggle_fullscreen()
{
    // The flag consists of more than one bit, so the test is against zero.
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
    // Names are only fine to the second, so a second snapshot within it gets "-2", then "-3" and
    // so on up to "-99".
    for (int n = 2; file_exists(path) && n < 100; ++n)
        path = stem + "-" + std::to_string(n) + ".png";
    std::string error;
    if (write_indexed_png(path, screen(), graph_monochrome(), &error))
        std::fprintf(stderr, "odelab: screen saved to %s\n", path.c_str());
    else
        std::fprintf(stderr, "odelab: %s\n", error.c_str());
}

// Draws first, so that what the program has just drawn is visible while it waits. Only a key
// accepted into the buffer ends the loop, through m_key_pushed; other events are handled and the
// wait goes on, waking at least every 250 ms to look for a changed screen.
void SdlWindow::wait_key()
{
    m_key_pushed = false;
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
    if (m_pacer.paced()) {
        now = Clock::now();
        const Clock::duration pause = m_pacer.on_poll(now);
        if (pause > Clock::duration::zero()) {
            std::this_thread::sleep_for(pause);
            // Advances by the planned sleep, which saves a second reading of the clock.
            now += pause;
        }
    } else {
        // The polls in between cost only this count: the 64th is the first to reach service.
        if ((++m_unpaced_polls & unpaced_clock_mask) != 0)
            return;
        now = Clock::now();
    }
    service(now);
}

// Events are still handled during the pause, so keys pressed meanwhile go into the buffer without
// cutting it short.
void SdlWindow::delay(unsigned ms)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    present_frame();
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // SDL's timeout counts whole milliseconds, so the last stretch is slept to the exact
        // deadline.
        if (left < std::chrono::milliseconds(2)) {
            std::this_thread::sleep_until(deadline);
            break;
        }
        SDL_Event event;
        // Stops 1 ms short of the deadline and waits at most 16 ms: with 50 ms left it waits up to
        // 16, with 10 left up to 9.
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

// Subject to the same frame limit as kbhit, so a call too soon after the last service does
// nothing.
void SdlWindow::present()
{
    service(Clock::now());
}
