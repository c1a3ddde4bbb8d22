#include "platform/web/web_canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <emscripten.h>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/screen_input.h"
#include "platform/window_layout.h"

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

void put_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
            put_utf8(out, b < 0x80 ? char32_t(b) : cp866::upper_half[b - 0x80]);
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

} // namespace

// The picture the page saves: what is shown, in the 4:3 shape of the page
// and the window, scaled as the window scales it; its width and height, then
// its pixels as the bytes R, G, B, A.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* odelab_snapshot()
{
    static std::vector<uint32_t> picture;
    bool monochrome = false;
    const Framebuffer& fb = shown_screen(monochrome);
    const std::array<PngRgb, 16> colours = screen_palette(monochrome);
    std::vector<uint32_t> screen(fb.pixels().size());
    for (size_t i = 0; i < screen.size(); ++i) {
        const PngRgb& c = colours[fb.pixels()[i] & 0x0F];
        screen[i] = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
    const PictureSize size = snapshot_size(fb.width());
    const std::vector<uint32_t> scaled
        = sharp_picture(screen.data(), fb.width(), fb.height(), size.w, size.h);
    picture.assign(2 + scaled.size(), 0);
    picture[0] = static_cast<uint32_t>(scaled.empty() ? 0 : size.w);
    picture[1] = static_cast<uint32_t>(scaled.empty() ? 0 : size.h);
    for (size_t i = 0; i < scaled.size(); ++i) {
        const uint32_t c = scaled[i];
        picture[2 + i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    return picture.data();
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

// The page side. Key presses on the canvas are turned into BIOS words at
// once (so that the browser's default action is suppressed exactly for the
// keys the program takes) and wait in a queue until the program's next turn.
// F5, F11, F12 and Ctrl with a letter or digit keep their browser actions.
// The page's window.odelab object, when there is one, shows whether the
// program waits for a key with none waiting (idle) and counts frames.
// clang-format off
// The page's key bar presses a key by its scripted-display name (page.press)
// and a tap passes its screen point (page.tap); F12 and PrintScreen save the
// picture (page.savePicture), page.snapshot gives it.
EM_JS(void, web_attach, (const char* names), {
    var canvas = Module['canvas'] || document.getElementById('screen');
    var page = (typeof window !== 'undefined' && window.odelab) ? window.odelab : {};
    Module.odelabPage = page;
    Module.odelabCanvas = canvas;
    Module.odelabKeys = [];
    var words = {};
    UTF8ToString(names).split(' ').forEach(function(pair) {
        var i = pair.lastIndexOf(':');
        if (i > 0)
            words[pair.substring(0, i)] = +pair.substring(i + 1);
    });
    page.press = function(name) {
        if (!words[name])
            return false;
        Module.odelabKeys.push(words[name]);
        page.idle = false;
        return true;
    };
    page.tap = function(x, y) {
        if (x < 0 || y < 0 || x >= 4096)
            return;
        Module.odelabKeys.push(-(1 + x + y * 4096));
        page.idle = false;
    };
    page.snapshot = function() {
        var p = _odelab_snapshot() >> 2;
        var w = HEAPU32[p], h = HEAPU32[p + 1];
        var from = (p + 2) * 4;
        return { width: w, height: h,
            data: new Uint8ClampedArray(HEAPU8.buffer.slice(from, from + w * h * 4)) };
    };
    var kept = { 'F5': 1, 'F11': 1 };
    var codeBuffer = _malloc(64);
    function save(e) {
        e.preventDefault();
        if (page.savePicture)
            page.savePicture();
    }
    function onKey(e) {
        if (e.code === 'F12')
            return save(e);
        if (e.isComposing || !e.code || e.code.length > 60)
            return;
        for (var i = 0; i < e.code.length; i++)
            HEAPU8[codeBuffer + i] = e.code.charCodeAt(i) & 0x7F;
        HEAPU8[codeBuffer + e.code.length] = 0;
        var mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0)
            | (e.getModifierState('CapsLock') ? 8 : 0) | (e.getModifierState('NumLock') ? 16 : 0);
        var word = _odelab_key_word(codeBuffer, mods);
        if (!word)
            return;
        if (!kept[e.code] && !(e.ctrlKey && /^(Key|Digit)/.test(e.code)))
            e.preventDefault();
        Module.odelabKeys.push(word);
        page.idle = false;
    }
    // The system often keeps PrintScreen's press to itself and lets its
    // release through.
    function onKeyUp(e) {
        if (e.code === 'PrintScreen')
            save(e);
    }
    canvas.addEventListener('keydown', onKey);
    canvas.addEventListener('keyup', onKeyUp);
    Module.odelabDetach = function() {
        canvas.removeEventListener('keydown', onKey);
        canvas.removeEventListener('keyup', onKeyUp);
        page.press = page.tap = page.snapshot = null;
        page.idle = false;
    };
});

// The first key word or tap waiting (0 for none), and its removal.
EM_JS(int, web_peek_event, (), {
    return Module.odelabKeys.length ? Module.odelabKeys[0] : 0;
});

EM_JS(void, web_drop_event, (), {
    Module.odelabKeys.shift();
});

// The keys the screen takes (scripted-display names) and its help line.
EM_JS(void, web_offer, (const char* taken, const char* help), {
    var page = Module.odelabPage;
    page.taken = UTF8ToString(taken).split(' ').filter(function(n) { return n; });
    page.help = UTF8ToString(help);
    if (page.offer)
        page.offer(page.taken, page.help);
});

EM_JS(void, web_set_idle, (int idle), {
    Module.odelabPage.idle = idle != 0;
});

EM_JS(void, web_detach, (), {
    if (Module.odelabDetach)
        Module.odelabDetach();
    Module.odelabDetach = null;
});

// Draws `w` x `h` colour numbers through the 16 colours (`rgb`: 48 bytes);
// `mono` tells outside checks which palette the picture is in.
EM_JS(void, web_show, (const uint8_t* pixels, int w, int h, const uint8_t* rgb, int mono), {
    var canvas = Module.odelabCanvas;
    if (canvas.width != w || canvas.height != h || !Module.odelabImage) {
        canvas.width = w;
        canvas.height = h;
        Module.odelabContext = canvas.getContext('2d');
        Module.odelabImage = Module.odelabContext.createImageData(w, h);
    }
    var lut = new Uint32Array(16);
    for (var i = 0; i < 16; i++)
        lut[i] = (0xFF000000 | HEAPU8[rgb + 3 * i + 2] << 16 | HEAPU8[rgb + 3 * i + 1] << 8
            | HEAPU8[rgb + 3 * i]) >>> 0;
    var image = Module.odelabImage;
    var out = new Uint32Array(image.data.buffer);
    var n = w * h;
    for (var j = 0; j < n; j++)
        out[j] = lut[HEAPU8[pixels + j] & 15];
    Module.odelabContext.putImageData(image, 0, 0);
    var page = Module.odelabPage;
    page.frames = (page.frames | 0) + 1;
    page.monochrome = mono != 0;
});
// clang-format on

WebCanvas::WebCanvas(int pace)
    : m_pacer(pace)
{
    web_attach(named_key_words().c_str());
    m_last_yield = Clock::now();
}

WebCanvas::~WebCanvas()
{
    web_detach();
}

void WebCanvas::take_keys()
{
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
        const std::vector<uint16_t> keys
            = screen_input::keys_for_point(point % tap_row, point / tap_row);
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
