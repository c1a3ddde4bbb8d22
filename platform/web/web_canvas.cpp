#include "platform/web/web_canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <emscripten.h>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/palette.h"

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

} // namespace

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
EM_JS(void, web_attach, (), {
    var canvas = Module['canvas'] || document.getElementById('screen');
    var page = (typeof window !== 'undefined' && window.odelab) ? window.odelab : {};
    Module.odelabPage = page;
    Module.odelabCanvas = canvas;
    Module.odelabKeys = [];
    var kept = { 'F5': 1, 'F11': 1, 'F12': 1 };
    var codeBuffer = _malloc(64);
    function onKey(e) {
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
    canvas.addEventListener('keydown', onKey);
    Module.odelabDetach = function() {
        canvas.removeEventListener('keydown', onKey);
        page.idle = false;
    };
});

EM_JS(int, web_take_key, (), {
    return Module.odelabKeys.length ? Module.odelabKeys.shift() : 0;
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
    web_attach();
    m_last_yield = Clock::now();
}

WebCanvas::~WebCanvas()
{
    web_detach();
}

void WebCanvas::take_keys()
{
    // A full buffer drops the key, as the PC's did.
    while (const int word = web_take_key())
        kbd::push_key(static_cast<uint16_t>(word));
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
