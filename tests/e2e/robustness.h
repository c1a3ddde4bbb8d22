// What the robustness tests share: guided tours of the screens as key
// scripts, the way back to the main menu from anywhere, one bounded start of
// the program (time, memory, sanitizer reports), and the reading of the
// graphic error box from the picture the program leaves.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "platform/reset.h"
#include "tests/support/test_support.h"

namespace robustness {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// ---------------------------------------------------------------------------
// Key scripts. Every tour starts on the title page of a fresh program with
// the shipped menus (each menu's highlight on its first item) and ends on the
// main menu with its highlight where it began.

// Kadr7 for the current method: the four menu items in turn, then Esc.
inline std::string demo_tour()
{
    return
        // 1: the start point, every key of the entry, then Enter.
        " Enter Right Up Ctrl+Right Ctrl+PgUp Home End PgUp PgDn Left Down Ctrl+Left"
        " Ctrl+Home Ctrl+End Ctrl+PgDn K Enter"
        // 2: two single steps, automatic mode, a pause that switches back to
        // single steps, one more step, Esc; then the Esc the screen waits for.
        " Down Enter Enter Enter PgUp Enter Enter Esc Esc"
        // 3: the exact solution, traced to the window margin, whose message
        // waits for Esc.
        " Down Enter Enter poll:5000 Esc"
        // 4: clear the window; the highlight back on item 1; Esc leaves.
        " Down Enter Down Esc";
}

// The methods screen: the general information text, each method's
// construction screen with its text paged, optionally its demonstration,
// and the demonstration straight from the methods screen.
inline std::string methods_tour(bool demos)
{
    std::string s = " Enter F1 Down Down PgDn PgDn PgDn Up PgUp Esc";
    for (int m = 1; m <= 4; ++m) {
        s += " Enter Down PgDn PgDn Up PgUp PgUp";
        if (demos)
            s += " F9" + demo_tour();
        s += " Esc Down";
    }
    if (demos)
        s += " F9" + demo_tour();
    return s + " Esc";
}

// The problems screen: each problem text paged, the experiment from the
// problems screen and from a problem text.
inline std::string problems_tour()
{
    std::string s = " Down Enter";
    for (int p = 1; p <= 5; ++p)
        s += " Enter Down PgDn PgDn Up PgUp Esc Down";
    s += " F9 F10 Enter F9 F10 Esc Esc";
    return s + " Up";
}

// The experiment screen's items 2 to 11 for the current equation, from and
// back to item 1. A run is held for up to 5000 polls, then paused and ended;
// when it has ended on its own, the second Esc is one the screen ignores.
inline std::string experiment_items(bool all_methods)
{
    const std::string run = " Enter poll:5000 Esc Esc";
    std::string s = " Down Enter"; // 2 direction field
    s += " Down Enter Right Right Up Ctrl+Right Ctrl+Left Home End Enter"; // 3 start point
    s += " Down Enter Left Right Ctrl+Left Ctrl+Right Grey+ Grey+ Enter"; // 4 step
    s += " Down Enter Left Right Ctrl+Right Enter"; // 5 tolerance
    for (int m = 6; m <= 9; ++m) {
        s += " Down";
        if (all_methods || m == 9)
            s += " Enter Grey+ Grey+" + run; // the step's sign flipped twice
    }
    s += " Down Enter" + run; // 10 exact solution
    s += " Down Enter"; // 11 clear the window
    return s + " Down";
}

// The equation choice and the experiment screen for equations 1 to 12
// (each one's caption and catalogue entry); `items` runs the menu items on
// each of them.
inline std::string experiment_tour(bool items, bool all_methods)
{
    std::string s = " Down Down Enter Enter";
    for (int e = 1; e <= 12; ++e) {
        if (items)
            s += experiment_items(all_methods);
        // Item 1: the choice screen, the next equation.
        s += " Enter Down Enter";
    }
    return s + " F10 Up Up";
}

// Every screen and every action of the program, once.
inline std::string full_tour()
{
    return "Esc" + methods_tour(true) + problems_tour() + experiment_tour(true, true);
}

// From any screen back to the main menu and out: each block leaves at
// least one level (Enter ends a start point or step entry, Esc a pause, a
// message, a text or a screen, F10 the experiment screen), and from the main
// menu a block goes in and out of one item and ends the program with F10.
// The final Enter is never read when the program has ended on the main
// menu; otherwise it opens a screen and the last picture shows it.
inline std::string leave_script(int blocks = 12)
{
    std::string s;
    for (int i = 0; i < blocks; ++i)
        s += " Esc Esc Esc Enter Esc Esc Esc F10";
    return s + " Enter";
}

// ---------------------------------------------------------------------------
// Starts of the program.

struct Start {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
    IndexedImage image;
    bool has_image = false;
};

// Runs the program once in the scripted display with the key script in
// `keys_file`: at most `seconds` of time and 1 GB of memory (the address
// space, or the sanitizer's allocator limit in a sanitized build). `tool`
// (valgrind, for one) runs the program instead, without the memory bound.
inline Start start_program(const std::string& data_dir, const std::string& keys_file,
    const std::string& png, int seconds, const std::string& tool = "")
{
    std::remove(png.c_str());
    const std::string err = png + ".err";
    using testing_support::shell_quote;
    std::string limits;
    if (kSanitized)
        limits = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=1024:"
                 "allocator_may_return_null=1:hard_rss_limit_mb=2048\" ";
    else if (tool.empty())
        limits = "ulimit -v 1048576 && ";
    const std::string command = limits + "timeout -k 5 " + std::to_string(seconds) + " " + tool
        + " " + shell_quote(ODELAB_BINARY) + " --headless --data " + shell_quote(data_dir)
        + " --keys-file " + shell_quote(keys_file) + " --out " + shell_quote(png) + " 2>"
        + shell_quote(err);
    const testing_support::RunResult r = testing_support::run_command(command);
    Start s;
    s.status = r.status;
    s.out = r.out;
    s.err = testing_support::read_file(err);
    std::remove(err.c_str());
    s.has_image = read_indexed_png(png, s.image);
    return s;
}

// Text-form error reports ("Error number: %d\n") in the output, in order;
// anything else in the output goes to `other`.
inline std::vector<int> text_errors(const std::string& out, std::string& other)
{
    std::vector<int> codes;
    size_t i = 0;
    while (i < out.size()) {
        size_t end = out.find('\n', i);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(i, end - i);
        int code = 0;
        char tail = 0;
        if (std::sscanf(line.c_str(), "Error number: %d%c", &code, &tail) == 1)
            codes.push_back(code);
        else
            other += line + "\n";
        i = end + 1;
    }
    return codes;
}

// ---------------------------------------------------------------------------
// The graphic error box: "Error: %d" in the graphics layer's own font on the
// cleared rectangle (290, 150)-(450, 170), at (300, 168), never shifted.

class ErrorBoxReader {
public:
    static constexpr int kLeft = 290, kTop = 150, kRight = 450, kBottom = 170;
    static constexpr int kTextX = 300, kTextY = 168;

    ErrorBoxReader()
    {
        // The glyphs exactly as the reporter draws them, taken from a screen
        // drawn here with the same calls.
        platform_reset();
        int driver = EGA, mode = EGAHI;
        initgraph(&driver, &mode, "");
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
        m_cell = textwidth("0");
        for (char c : std::string(kChars)) {
            cleardevice();
            const char text[2] = { c, 0 };
            setcolor(15);
            outtextxy(kTextX, kTextY, text);
            std::vector<bool> mask;
            for (int y = kTop; y <= kBottom; ++y)
                for (int x = kTextX; x < kTextX + m_cell; ++x)
                    mask.push_back(getpixel(x, y) != 0);
            m_glyphs.push_back(mask);
        }
        platform_reset();
    }

    // The number in the box, or nothing when the picture shows no box.
    std::optional<long> read(const IndexedImage& image) const
    {
        if (image.width <= kRight || image.height <= kBottom)
            return std::nullopt;
        std::string text;
        for (int x = kTextX; x + m_cell <= kRight + 1; x += m_cell) {
            const int c = match(image, x);
            if (c < 0)
                return std::nullopt;
            text += kChars[c];
        }
        // Nothing but the text in the box: the rest is cleared.
        for (int y = kTop; y <= kBottom; ++y)
            for (int x = kLeft; x < kTextX; ++x)
                if (image.at(x, y) != 0)
                    return std::nullopt;
        const std::string prefix = "Error: ";
        if (text.compare(0, prefix.size(), prefix) != 0)
            return std::nullopt;
        long value = 0;
        if (std::sscanf(text.c_str() + prefix.size(), "%ld", &value) != 1)
            return std::nullopt;
        return value;
    }

private:
    static constexpr const char* kChars = " Error:-0123456789";

    int match(const IndexedImage& image, int x0) const
    {
        for (size_t c = 0; c < m_glyphs.size(); ++c) {
            size_t k = 0;
            bool same = true;
            for (int y = kTop; y <= kBottom && same; ++y)
                for (int x = x0; x < x0 + m_cell && same; ++x)
                    same = (image.at(x, y) != 0) == m_glyphs[c][k++];
            if (same)
                return static_cast<int>(c);
        }
        return -1;
    }

    int m_cell = 8;
    std::vector<std::vector<bool>> m_glyphs;
};

// ---------------------------------------------------------------------------
// The main menu as the shipped data draw it, with the items left out (their
// highlight and choice depend on the way the program came back there).

inline bool same_outside_menu_items(const IndexedImage& a, const IndexedImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    const int dx = (a.width - 640) / 2;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const bool items = x >= dx + 20 && x <= dx + 620 && y >= 46 && y <= 177;
            if (!items && a.at(x, y) != b.at(x, y))
                return false;
        }
    return true;
}

} // namespace robustness
