// Reading the screens of the whole program: the program run in the scripted
// display from a copy of the shipped data, and the named points, texts and
// markers by which the tests tell its screens apart.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "tests/support/test_support.h"

namespace e2e {

// ---- Data and runs --------------------------------------------------------

// A copy of the shipped data (build/data) that a test may change. The
// monochrome copy names display type 3 in "bgi_way.dat".
class DataDir {
public:
    explicit DataDir(bool monochrome = false)
    {
        testing_support::copy_dir(ODELAB_DATA_DIR, m_dir.path());
        if (monochrome)
            write("bgi_way.dat", "3 bgi\n");
    }
    const std::string& path() const { return m_dir.path(); }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    std::string read(const std::string& name) const
    {
        return testing_support::read_file(file(name));
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        m_dir.write(name, bytes);
    }
    void remove(const std::string& name) const { std::remove(file(name).c_str()); }

private:
    testing_support::TempDir m_dir;
};

// Runs the program with `keys` and returns the screen it ended on. The run
// must end normally (status 0) with a picture and print nothing on either
// stream.
inline IndexedImage screen(const std::string& keys, const DataDir& data)
{
    const auto r = testing_support::run_odelab(keys, data.path());
    EXPECT_EQ(r.run.status, 0) << "keys: " << keys;
    EXPECT_EQ(r.run.out, "") << "keys: " << keys;
    EXPECT_EQ(r.run.err, "") << "keys: " << keys;
    EXPECT_TRUE(r.has_image) << "keys: " << keys;
    return r.image;
}

// The same with the shipped data, shared by the tests (never changed).
inline const DataDir& shipped()
{
    static const DataDir data;
    return data;
}
inline const DataDir& shipped_monochrome()
{
    static const DataDir data(true);
    return data;
}
inline IndexedImage screen(const std::string& keys)
{
    return screen(keys, shipped());
}

// Keys that repeat a token.
inline std::string times(int n, const std::string& token)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " " + token;
    return s;
}

// ---- Geometry -------------------------------------------------------------

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

// Where the 640 x 350 layout lies on the screen: colour EGA (Dy = 1) or the
// Hercules monochrome screen 720 x 348 (Dx = 40).
struct Layout {
    int dx, dy, maxx, maxy;
    bool mono;
};
inline Layout layout_of(const IndexedImage& img)
{
    if (img.width == 720)
        return { 40, 0, 719, 347, true };
    return { 0, 1, 639, 349, false };
}

// A pixel of the screen; -1 outside it (or when a run left no picture).
inline int pixel(const IndexedImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return -1;
    return img.at(x, y);
}

// A layout point on the screen.
inline int at(const IndexedImage& img, int x, int y)
{
    const Layout l = layout_of(img);
    return pixel(img, x + l.dx, y + l.dy);
}

// The pixels of a rectangle (screen coordinates, corners included), row by row.
inline std::vector<uint8_t> region(const IndexedImage& img, int x0, int y0, int x1, int y1)
{
    std::vector<uint8_t> out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            out.push_back(static_cast<uint8_t>(pixel(img, x, y)));
    return out;
}

using testing_support::differing_pixels;
using testing_support::Rect;
using testing_support::same_picture;

// Pixels in which a rectangle (screen coordinates) differs between two
// pictures.
inline long differing_pixels(
    const IndexedImage& a, const IndexedImage& b, int x0, int y0, int x1, int y1)
{
    const Rect r = { x0, y0, x1, y1 };
    return differing_pixels(testing_support::crop(a, r), testing_support::crop(b, r));
}

// Window 5, the phase window, frame included (colour display).
constexpr Rect kPhaseWindow = { 10, 31, 400, 251 };

inline long phase_window_difference(const IndexedImage& a, const IndexedImage& b)
{
    return differing_pixels(
        a, b, kPhaseWindow.x0, kPhaseWindow.y0, kPhaseWindow.x1, kPhaseWindow.y1);
}

// Whether the phase window is the same in both; a failure names the
// pictures written.
inline testing::AssertionResult same_phase_window(
    const IndexedImage& actual, const IndexedImage& expected)
{
    return same_picture(actual, expected, kPhaseWindow);
}

// ---- Which screen ---------------------------------------------------------

enum class Screen {
    Title,
    MainMenu,
    Methods,
    Construction,
    Problems,
    ProblemText,
    EquationChoice,
    Experiment,
    Demonstration,
    Cleared, // the error report's cleared screen
    Unknown
};
inline const char* name_of(Screen s)
{
    static const char* const names[]
        = { "title", "main menu", "methods", "construction", "problems", "problem text",
              "equation choice", "experiment", "demonstration", "cleared", "unknown" };
    return names[static_cast<int>(s)];
}
inline std::ostream& operator<<(std::ostream& os, Screen s)
{
    return os << name_of(s);
}

// Tells the screens of a colour display apart by the background colour of
// the shipped colour scheme ("kadr.dat": title 1, screens 1 to 7: 1, 3, 2, 6,
// 8, 3, 8) and one window of each screen (fill colour 7, title bars 1).
inline Screen screen_of(const IndexedImage& img)
{
    if (img.width != 640 || img.height != 350)
        return Screen::Unknown;
    const int bg = pixel(img, 2, 2);
    switch (bg) {
    case 0:
        return Screen::Cleared;
    case 1:
        // The title page has no status line; the main menu has window 1.
        if (pixel(img, 2, 345) == 1)
            return Screen::Title;
        return pixel(img, 28, 184) == 7 ? Screen::MainMenu : Screen::Unknown;
    case 3:
        if (pixel(img, 28, 19) == 1)
            return Screen::Methods; // window 2, the title bar
        return pixel(img, 33, 33) == 7 ? Screen::Construction : Screen::Unknown; // window 7
    case 2:
        if (pixel(img, 28, 19) == 1)
            return Screen::Problems; // menu 3's name bar
        return pixel(img, 53, 23) == 7 ? Screen::ProblemText : Screen::Unknown; // window 14
    case 6:
        return Screen::EquationChoice;
    case 8:
        if (pixel(img, 12, 258) == 7)
            return Screen::Experiment; // window 15, the x scale
        return pixel(img, 447, 114) == 7 ? Screen::Demonstration : Screen::Unknown; // window 10
    default:
        return Screen::Unknown;
    }
}

// ---- Menus ----------------------------------------------------------------

// The menus of the shipped "menu.dat": the left edge of item 1's rectangle,
// the middle row of it, the item pitch and the number of items.
struct MenuPlace {
    int x, y, pitch, items;
};
inline constexpr MenuPlace kMainMenu { 120, 74, 38, 3 };
inline constexpr MenuPlace kMethodsMenu { 345, 117, 56, 4 };
inline constexpr MenuPlace kProblemsMenu { 55, 82, 52, 5 };
inline constexpr MenuPlace kEquationMenu { 70, 64, 22, 12 };
inline constexpr MenuPlace kExperimentMenu { 453, 15, 17, 11 };
inline constexpr MenuPlace kDemoMenu { 453, 23, 22, 4 };

// The highlighted item of a menu (1..n; 0 when none or more than one is):
// the highlight frame crosses the item's left edge in colour 4 (colour 1 on
// a monochrome display, where the item bars are 0).
inline int marked_item(const IndexedImage& img, const MenuPlace& m)
{
    const int mark = layout_of(img).mono ? 1 : 4;
    int found = 0;
    for (int i = 1; i <= m.items; ++i) {
        if (at(img, m.x, m.y + m.pitch * (i - 1)) == mark) {
            if (found)
                return 0;
            found = i;
        }
    }
    return found;
}

// ---- Text -----------------------------------------------------------------

// UTF-8 to code page 866 at run time (the test's expected texts).
inline std::string cp866_of(const std::string& utf8)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = cp866::decode_utf8(utf8.data(), utf8.size(), i);
        const int b = cp == 0xFFFFFFFF ? -1 : cp866::from_unicode(cp);
        out += static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

// The program's fonts as shipped, read as the program reads them (a DOS text
// stream: carriage returns dropped, byte 26 ends the data): slot 0 the 8-row
// font, slot 1 the 14-row font of headers, menus and status lines.
class Font {
public:
    static const Font& small()
    {
        static const Font f(ODELAB_DATA_DIR "/8x8.fnt");
        return f;
    }
    static const Font& large()
    {
        static const Font f(ODELAB_DATA_DIR "/8x14lab.fnt");
        return f;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool ink(uint8_t code, int x, int row) const
    {
        const size_t at = 2 + static_cast<size_t>(code) * m_height + row;
        return at < m_bytes.size() && (m_bytes[at] >> (7 - x) & 1);
    }

private:
    explicit Font(const std::string& path)
    {
        for (char c : testing_support::read_file(path)) {
            if (c == 26)
                break;
            if (c != 13)
                m_bytes.push_back(static_cast<uint8_t>(c));
        }
        if (m_bytes.size() >= 2) {
            m_height = m_bytes[0];
            m_width = m_bytes[1];
        }
    }
    std::vector<uint8_t> m_bytes;
    int m_width = 0, m_height = 0;
};

// Whether the cell whose left edge is x and whose top row is `top` shows
// the glyph `code`: every ink pixel in one colour, every other pixel in
// another. `ink` and `bg` carry the colours from cell to cell (-1: not yet
// known), as one text is drawn in one colour on one background.
inline bool cell_shows(const IndexedImage& img, int x, int top, uint8_t code, int& ink, int& bg,
    const Font& f = Font::large())
{
    int new_ink = ink, new_bg = bg;
    for (int r = 0; r < f.height(); ++r) {
        for (int c = 0; c < f.width(); ++c) {
            const int px = x + c, py = top + r;
            if (px < 0 || py < 0 || px >= img.width || py >= img.height)
                return false;
            const int colour = pixel(img, px, py);
            int& want = f.ink(code, c, r) ? new_ink : new_bg;
            if (want < 0)
                want = colour;
            else if (want != colour)
                return false;
        }
    }
    if (new_ink >= 0 && new_ink == new_bg)
        return false;
    ink = new_ink;
    bg = new_bg;
    return true;
}

// Whether the text `cp866` is drawn in font `f` at the program's text
// position (x, y) (the cells occupy rows y - height - 1 to y - 2) with
// `spacing` extra pixels between cells. Screen coordinates.
inline bool text_at(const IndexedImage& img, int x, int y, int spacing, const std::string& cp866,
    int* ink_colour = nullptr, const Font& f = Font::large())
{
    int ink = -1, bg = -1;
    for (size_t i = 0; i < cp866.size(); ++i) {
        const int cx = x + static_cast<int>(i) * (f.width() + spacing);
        if (!cell_shows(img, cx, y - f.height() - 1, static_cast<uint8_t>(cp866[i]), ink, bg, f))
            return false;
    }
    if (ink_colour)
        *ink_colour = ink;
    return true;
}

// Reads up to `count` cells at the text position (x, y), each as the first
// character of `alphabet` that it shows; stops at the first cell that shows
// none. Trailing blanks are dropped.
inline std::string read_text(const IndexedImage& img, int x, int y, int spacing, int count,
    const std::string& alphabet = " -.0123456789")
{
    const Font& f = Font::large();
    std::string out;
    int ink = -1, bg = -1;
    for (int i = 0; i < count; ++i) {
        const int cx = x + i * (f.width() + spacing);
        bool found = false;
        for (char c : alphabet) {
            int try_ink = ink, try_bg = bg;
            if (cell_shows(img, cx, y - f.height() - 1, static_cast<uint8_t>(c), try_ink, try_bg)) {
                ink = try_ink;
                bg = try_bg;
                out += c;
                found = true;
                break;
            }
        }
        if (!found)
            break;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The start point read-outs of the experiment screen, eight decimals in font
// 1, spacing 1, on one row each: at offset (3, 3) of windows 19 and 20 (the
// value fields, window 20 four rows lower) where the start-point entry and the
// runs print them, or at offset (65, 9) of the panels 17 and 18 where the
// screen set-up prints them (window x 510, with the rows of 19 and 20).
inline std::string read_start_value(const IndexedImage& img, int row)
{
    const Layout l = layout_of(img);
    std::string v = read_text(img, 513 + l.dx, row + l.dy, 1, 12);
    if (v.empty())
        v = read_text(img, 510 + l.dx, row + l.dy, 1, 12);
    return v;
}
inline std::string read_x0(const IndexedImage& img)
{
    return read_start_value(img, 205 + 3 + 10);
}
inline std::string read_y0(const IndexedImage& img)
{
    return read_start_value(img, 230 + 3 + 4 + 10);
}

// The status help lines that the tests look for, with the bar and text
// colours of the shipped colour scheme.
struct HelpLine {
    int number;
    const char* text; // UTF-8
    int bar, ink;
};
inline const std::vector<HelpLine>& help_lines()
{
    static const std::vector<HelpLine> lines = {
        { 1, " ∙-Смещение     ENTER-Выбор     F10-Выход", 7, 0 },
        { 2, " ∙-Смещение  F1-Общая инф. ENTER-Постp.мет. F9-Демонстрация  ESC-Выход", 7, 0 },
        { 3, " ∙-Смещение   ENTER-Выбоp   F9-Эксперимент   ESC-Выход", 7, 0 },
        { 4, " ∙-Смещение     ENTER-Выбор     ESC-Выход", 7, 0 },
        { 6, " ∙-Просмотр текста  PgUp, PgDn -Листание  F9-Демонстрация  ESC-Выход", 7, 0 },
        { 7, " ∙-Смещение     ENTER-Выбор     ESC-Выход", 7, 1 },
        { 9, " ∙-Просмотр текста  PgUp, PgDn -Листание   F9-Эксперимент  ESC-Выход", 7, 0 },
        { 10, " ∙-Просмотр текста   PgUp, PgDn -Листание    ESC-Выход", 7, 0 },
        { 11, "В Н И М А Н И Е : любая клавиша останов_подолжение расчета  ESC-Выход", 7, 1 },
        { 17, " Выход за границы окна  ESC-Выход", 7, 1 },
        { 18, " CTRL ■ - Смещение  'Серый +' - смена знака   ENTER-Выбор  ", 7, 1 },
        { 19, " /CTRL/ ∙,■ HOME, END, PgUp, PgDn - Смещение     ENTER-Выбор  ", 7, 1 },
        { 23, "PgUp - быстро,PgDn - медленно,ENTER - шаг           ESC-стоп", 7, 1 },
        { 24, "Любая клавиша  - останов демонстрации               ESC - Выход", 7, 1 },
        { 25, "    'Серый +' - смена знака шага       ENTER - Выбор ", 7, 1 },
    };
    return lines;
}

// The number of the help line on show (at the bottom line, spacing 1), or
// -1 when none of the table is. On a monochrome display the bar is 0 and
// the text 1, so lines 4 and 7 (one text) are not told apart there.
inline int help_line(const IndexedImage& img)
{
    const Layout l = layout_of(img);
    for (const HelpLine& h : help_lines()) {
        int ink = -1;
        if (!text_at(img, l.dx, l.maxy - l.dy, 1, cp866_of(h.text), &ink))
            continue;
        const int bar = pixel(img, l.dx + 1, l.maxy - l.dy - 1);
        if (l.mono ? (ink == 1 && bar == 0) : (ink == h.ink && bar == h.bar))
            return h.number;
    }
    return -1;
}

// The method of the demonstration screen, told by the name of its menu
// (menus 6 to 9 of the shipped "menu.dat", font 1, spacing 1); 0 if none.
inline int demo_method(const IndexedImage& img)
{
    struct Name {
        int x;
        const char* text;
    };
    static const Name names[] = {
        { 109, "ДЕМОНСТРАЦИЯ: МЕТОД ЭЙЛЕРА" },
        { 86, "ДЕМОНСТРАЦИЯ: МЕТОД ЭЙЛЕРА-КОШИ" },
        { 64, "ДЕМОНСТРАЦИЯ: ЭЙЛЕР С КОНТРОЛЕМ ШАГА" },
        { 86, "ДЕМОНСТРАЦИЯ: МЕТОД РУНГЕ-КУТТА" },
    };
    const Layout l = layout_of(img);
    for (int m = 0; m < 4; ++m)
        if (text_at(img, names[m].x + l.dx, 11 + l.dy + 14, 1, cp866_of(names[m].text)))
            return m + 1;
    return 0;
}

// ---- Markers in the phase window -----------------------------------------

// Centres of the cursor markers in the phase window (window 5, its plot area
// and its inner outline, which is drawn in the marker's colour 1): solid
// squares of colour 1, 3 x 3 on the experiment screen (half size 1), 5 x 5
// on the demonstration screen (half size 2). Where squares overlap (a
// marker beside the outline or a line of its colour), the one with the
// fewest lit pixels around it off the outline is the marker.
inline std::vector<Point> markers(const IndexedImage& img, int half)
{
    const Layout l = layout_of(img);
    const int left = 18 + l.dx, right = 392 + l.dx, top = 35 + l.dy, bottom = 245 + l.dy;
    const auto lit = [&](int x, int y) { return pixel(img, x, y) == 1; };
    const auto on_outline
        = [&](int x, int y) { return x == left || x == right || y == top || y == bottom; };
    const auto around = [&](int cx, int cy) {
        int n = 0;
        for (int y = cy - half - 1; y <= cy + half + 1; ++y)
            for (int x = cx - half - 1; x <= cx + half + 1; ++x) {
                const bool ring = std::abs(x - cx) > half || std::abs(y - cy) > half;
                n += ring && lit(x, y) && !on_outline(x, y);
            }
        return n;
    };
    std::vector<std::vector<Point>> clusters;
    for (int y = top - 1; y <= bottom + 1; ++y) {
        for (int x = left - 1; x <= right + 1; ++x) {
            bool solid = true;
            for (int dy = -half; dy <= half && solid; ++dy)
                for (int dx = -half; dx <= half && solid; ++dx)
                    solid = lit(x + dx, y + dy);
            if (!solid)
                continue;
            auto near = std::find_if(clusters.begin(), clusters.end(), [&](const auto& c) {
                return std::any_of(c.begin(), c.end(), [&](const Point& p) {
                    return std::abs(p.x - x) <= 2 * half && std::abs(p.y - y) <= 2 * half;
                });
            });
            if (near == clusters.end())
                clusters.push_back({ { x, y } });
            else
                near->push_back({ x, y });
        }
    }
    std::vector<Point> found;
    for (const auto& c : clusters)
        found.push_back(*std::min_element(c.begin(), c.end(),
            [&](const Point& a, const Point& b) { return around(a.x, a.y) < around(b.x, b.y); }));
    return found;
}

// The one start-point cursor of the experiment screen, if exactly one is shown.
inline std::optional<Point> cursor(const IndexedImage& img)
{
    const auto m = markers(img, 1);
    if (m.size() != 1)
        return std::nullopt;
    return m[0];
}

} // namespace e2e
