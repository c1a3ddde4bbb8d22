#include "platform/web/web_canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <emscripten.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/screen_input.h"
#include "platform/snapshot.h"
#include "platform/text_log.h"

namespace {

// The browser gets its turn at least this often while the program computes.
constexpr auto turn_interval = std::chrono::milliseconds(16);
// A paced run sleeps once it is this far ahead of its schedule: the
// browser's timers are no finer than a few milliseconds.
constexpr auto least_sleep = std::chrono::milliseconds(8);
// A key wait looks for keys this often.
constexpr unsigned key_wait_ms = 10;

// Modifier bits of a key press as the page passes them.
constexpr int mod_shift = 1, mod_ctrl = 2, mod_alt = 4, mod_caps = 8, mod_num = 16;

unsigned whole_ms(std::chrono::steady_clock::duration d)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return ms > 0 ? static_cast<unsigned>(ms) : 0;
}

// A tap waits in the page's queue beside the key words as -(1 + x + y * 4096).
constexpr int tap_row = 4096;

// A help line for the page: code page 866 in UTF-8, with the program's
// arrow marks as arrows (its font draws byte 0xF9 as an up-down arrow, 0xFE
// as a left-right one).
std::string page_text(const std::string& cp866_text)
{
    std::string out;
    for (const char ch : cp866_text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0xF9)
            out += "\u2195";
        else if (b == 0xFE)
            out += "\u2194";
        else
            out += cp866::to_utf8(std::string_view(&ch, 1));
    }
    return out;
}

// "Name:word " for every named key, for the page's key bar.
std::string named_key_words()
{
    std::string out;
    for (const keys::NamedKey& k : keys::named_keys)
        out += std::string(k.name) + ":" + std::to_string(k.word) + " ";
    return out;
}

// What a tap on a box of the screen does, for the page's targets: '*' on
// the item the screen marks (its keys are Enter alone), '+' on another item
// (keys that end in Enter), '.' elsewhere.
char tap_role(const text_log::Box& box)
{
    const std::vector<uint16_t> keys
        = screen_input::keys_for_point((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
    if (keys.empty() || keys.back() != keys::enter)
        return '.';
    return keys.size() == 1 ? '*' : '+';
}

// Whether some point of the screen means something to it: probed on a grid
// finer than any menu item or phase window.
bool screen_takes_points(int width, int height)
{
    constexpr int step = 8;
    for (int y = step / 2; y < height; y += step)
        for (int x = step / 2; x < width; x += step)
            if (!screen_input::keys_for_point(x, y).empty())
                return true;
    return false;
}

// The keys of a tap at (x, y) on a screen `height` pixels high: the screen's
// own for its point; on a screen that takes no point (the title page, a page
// of text) the page keys (PgDn on the lower half, PgUp on the upper one) where
// it takes them and not Enter, else Enter where it takes that.
std::vector<uint16_t> tap_keys(int x, int y, int width, int height)
{
    std::vector<uint16_t> keys = screen_input::keys_for_point(x, y);
    if (!keys.empty() || screen_takes_points(width, height))
        return keys;
    const bool enter = screen_input::key_taken(keys::enter);
    const uint16_t page = y >= height / 2 ? keys::pgdn : keys::pgup;
    if (!enter && screen_input::key_taken(page))
        return { page };
    if (enter)
        return { keys::enter };
    return {};
}

} // namespace

// The page's side, in odelab_bridge.js (linked with --js-library), which
// documents what the page and the program exchange.
extern "C" {
// Starts the display with "Name:word " for every named key; ends it.
void web_attach(const char* names);
void web_detach();
// Whether the page asked the program to end.
int web_stop_asked();
// The first key word (> 0) or tap (-(1 + x + y * tap_row)) waiting, 0 for
// none; its removal.
int web_peek_event();
void web_drop_event();
// The scripted-display names of the keys the screen takes (each followed
// by a space) and its help line in UTF-8.
void web_offer(const char* taken, const char* help);
void web_set_idle(int idle);
// Sets the page's title (UTF-8).
void web_set_title(const char* title);
// The screen's strings for the page (text_log::reader_report in UTF-8).
void web_record(const char* record);
// Draws `w` x `h` colour numbers through 16 colours (48 bytes of R, G, B).
void web_show(const uint8_t* pixels, int w, int h, const uint8_t* rgb, int mono);
// The 4:3 picture for page.snapshot: `w` x `h` pixels of R, G, B.
void web_take_snapshot(const uint8_t* rgb, int w, int h);
// A sequence of tones for the page to play, as the audio log's lines.
void web_play_tones(const char* lines);
}

// The page's picture (page.snapshot): the 4:3 picture of what is shown,
// handed to the bridge while it waits.
extern "C" EMSCRIPTEN_KEEPALIVE void odelab_snapshot()
{
    bool monochrome = false;
    const SnapshotPicture picture = snapshot_picture(shown_screen(monochrome), monochrome);
    web_take_snapshot(picture.rgb.data(), picture.width, picture.height);
}

// The BIOS word of a key pressed on the page (its KeyboardEvent.code and the
// modifier bits above); 0 for keys the PC keyboard lacks.
extern "C" EMSCRIPTEN_KEEPALIVE int odelab_key_word(const char* code, int mods)
{
    keys::Modifiers m;
    m.shift = (mods & mod_shift) != 0;
    m.ctrl = (mods & mod_ctrl) != 0;
    m.alt = (mods & mod_alt) != 0;
    m.caps_lock = (mods & mod_caps) != 0;
    m.num_lock = (mods & mod_num) != 0;
    return keys::bios_word(keys::pc_key_from_dom_code(code ? code : ""), m);
}

void WebCanvas::play_tones(const std::vector<audio::Tone>& tones)
{
    web_play_tones(audio::log_text(tones).c_str());
}

WebCanvas::WebCanvas(int pace, const std::string& title)
    : m_pacer(pace)
{
    web_set_title(title.c_str());
    web_attach(named_key_words().c_str());
    // The page reads the screen out from the record of its strings.
    text_log::start();
    m_last_yield = Clock::now();
}

WebCanvas::~WebCanvas()
{
    web_detach();
}

void WebCanvas::take_keys()
{
    // Every wait and turn of the program comes here: the page's stop ends it.
    if (web_stop_asked())
        platform_exit(0);
    for (;;) {
        // A tap's keys go in as the buffer takes them; what came after the
        // tap waits behind them.
        while (!m_tap_keys.empty() && kbd::pending() < kbd::buffer_size) {
            kbd::push_key(m_tap_keys.front());
            m_tap_keys.pop_front();
        }
        if (!m_tap_keys.empty())
            return;
        const int event = web_peek_event();
        if (event == 0)
            return;
        if (event > 0) {
            web_drop_event();
            // A full buffer drops the key, as the PC's did.
            kbd::push_key(static_cast<uint16_t>(event));
            continue;
        }
        // A tap's keys start from the screen as it is: the keys before it
        // are read first.
        if (kbd::pending() > 0)
            return;
        web_drop_event();
        const int point = -event - 1;
        bool monochrome = false;
        const Framebuffer& fb = shown_screen(monochrome);
        const std::vector<uint16_t> keys
            = tap_keys(point % tap_row, point / tap_row, fb.width(), fb.height());
        m_tap_keys.assign(keys.begin(), keys.end());
    }
}

void WebCanvas::offer_keys()
{
    if (screen_input::generation() == m_offered)
        return;
    m_offered = screen_input::generation();
    std::string taken;
    for (const keys::NamedKey& k : keys::named_keys)
        if (screen_input::key_taken(k.word))
            taken += std::string(k.name) + " ";
    web_offer(taken.c_str(), page_text(screen_input::help_line()).c_str());
}

void WebCanvas::offer_record()
{
    // The marked item moves without a change of the record: the roles are
    // asked again with every picture.
    std::string record = text_log::reader_report(tap_role, page_text);
    if (record == m_record)
        return;
    m_record = std::move(record);
    web_record(m_record.c_str());
}

bool WebCanvas::frame_due() const
{
    // The text screen while an error report is up, else the graphics screen;
    // a change between the two is drawn even when neither changed itself.
    bool monochrome = false;
    const Framebuffer& fb = shown_screen(monochrome);
    return fb.dirty() || &fb != m_last_shown;
}

void WebCanvas::present_frame()
{
    m_last_present = Clock::now();
    if (!frame_due())
        return;
    bool monochrome = false;
    Framebuffer& fb = shown_screen(monochrome);
    if (fb.width() <= 0 || fb.height() <= 0)
        return;
    m_last_shown = &fb;
    const std::array<PngRgb, 16> palette = screen_palette(monochrome);
    static_assert(sizeof(PngRgb) == 3, "the page takes the colours as 48 bytes");
    web_show(fb.row(0), fb.width(), fb.height(), reinterpret_cast<const uint8_t*>(palette.data()),
        monochrome ? 1 : 0);
    fb.clear_dirty();
    offer_record();
}

void WebCanvas::yield(unsigned ms)
{
    if (Clock::now() - m_last_present >= frame_interval)
        present_frame();
    offer_keys();
    emscripten_sleep(ms);
    take_keys();
    m_last_yield = Clock::now();
}

void WebCanvas::service(Clock::time_point now)
{
    if (now - m_last_present >= frame_interval)
        present_frame();
    if (now - m_last_yield >= turn_interval)
        yield(0);
}

void WebCanvas::on_kbhit()
{
    Clock::time_point now;
    Clock::duration pause;
    if (!m_pacer.poll(now, pause))
        return;
    if (pause >= least_sleep) {
        yield(whole_ms(pause));
        return;
    }
    service(now);
}

void WebCanvas::wait_key()
{
    take_keys();
    // A key loop may take taps that the last picture's record did not know.
    offer_record();
    while (kbd::pending() == 0) {
        if (frame_due()) {
            // Show the last picture before the wait, a frame after the one before.
            const Clock::duration since = Clock::now() - m_last_present;
            if (since < frame_interval) {
                emscripten_sleep(whole_ms(frame_interval - since) + 1);
                take_keys();
                if (kbd::pending() > 0)
                    break;
            }
            present_frame();
        }
        offer_keys();
        web_set_idle(1);
        emscripten_sleep(key_wait_ms);
        take_keys();
    }
    web_set_idle(0);
    m_last_yield = Clock::now();
    m_pacer.restart(m_last_yield);
}

void WebCanvas::delay(unsigned ms)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        const unsigned left = std::max(1u, whole_ms(deadline - now));
        yield(std::min(left, 16u));
    }
    m_pacer.restart(Clock::now());
}

void WebCanvas::finish()
{
    present_frame();
    web_detach();
}
