// The teaching material as shipped in the build's data directory: every file
// loads with the program's own loaders, and every menu, text, caption and
// picture fits the screen it appears on.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/config.h"
#include "platform/graphics.h"
#include "tests/support/screen_fixture.h"
#include "toolkit/background.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/graf.h"
#include "toolkit/menu.h"
#include "toolkit/pgtext.h"
#include "toolkit/reset.h"
#include "toolkit/window.h"

namespace {

const std::string kData = ODELAB_DATA_DIR;

std::string data_file(const char* name)
{
    return kData + "/" + name;
}

// Inclusive rectangle in layout coordinates.
struct Rect {
    int x0, y0, x1, y1;
    bool meets(const Rect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    bool inside(const Rect& o) const
    {
        return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1;
    }
};

Rect window_rect(int n)
{
    return { frame[n].startx, frame[n].starty, frame[n].endx, frame[n].endy };
}

// The area inside a window's inner outline.
Rect window_inside(int n)
{
    const window_frame& w = frame[n];
    return { w.startx + w.dx + 1, w.starty + w.dy + 1, w.endx - w.dx - 1, w.endy - w.dy - 1 };
}

// The visible width of a markup line (control groups "#fscc", up to "@")
// and the fonts it selects.
struct Markup {
    int width = 0;
    bool ended = false;
    std::vector<int> fonts;
};

Markup measure(const char* s)
{
    Markup m;
    int spacing = 0;
    int last_spacing = 0;
    bool first = true;
    for (const char* p = s; *p; ++p) {
        if (*p == '@') {
            m.ended = true;
            break;
        }
        if (*p == '#' && std::strlen(p) >= 5) {
            m.fonts.push_back(p[1] - '0');
            spacing = p[2] - '0';
            p += 4;
            continue;
        }
        m.width += (first ? 0 : last_spacing) + 8;
        last_spacing = spacing;
        first = false;
    }
    return m;
}

// Loads the fonts, windows and menus with the layout at the screen origin
// (Dx = Dy = 0) on a colour display, so that menu positions are layout
// coordinates.
class Material : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolkit_reset();
        testing_support::start_screen({ true, 0, 0 });
        ASSERT_EQ(LoadFont(data_file("8x8.fnt").c_str(), 0), 0);
        ASSERT_EQ(LoadFont(data_file("8x14lab.fnt").c_str(), 1), 0);
        define_program_windows();
    }
    void TearDown() override { toolkit_reset(); }
};

TEST_F(Material, EveryFileLoadsWithTheProgramsLoaders)
{
    EXPECT_EQ(Load_Menu(data_file("menu.dat").c_str(), data_file("menu_g.dat").c_str()), 0);
    EXPECT_EQ(LoadEqu(data_file("equ_priv.dat").c_str()), 0);
    EXPECT_EQ(LoadPgTxt(data_file("pgtext.dat").c_str()), 0);
    for (const char* name : { "tab1.get", "tab2.get" }) {
        StartGraf();
        EXPECT_EQ(LoadGraf(nullptr, data_file(name).c_str(), 0), 0);
        EXPECT_NE(Gr0, nullptr) << name;
        NullGraf();
    }
    // The four method pictures go through one slot: the first block must
    // hold every later one.
    StartGraf();
    for (const char* name : { "el.get", "sh.get", "er.get", "rk.get" }) {
        EXPECT_EQ(LoadGraf(Gro, data_file(name).c_str(), 2), 0);
        EXPECT_NE(Gro, nullptr) << name;
    }
}

TEST_F(Material, MenusHaveTheirItemsAndStartOnTheFirstItem)
{
    ASSERT_EQ(Load_Menu(data_file("menu.dat").c_str(), data_file("menu_g.dat").c_str()), 0);
    const int items[kMenuCount] = { 3, 4, 5, 12, 11, 4, 4, 4, 4 };
    for (int n = 1; n <= kMenuCount; ++n) {
        const St_menu& m = stn_menu[n - 1];
        SCOPED_TRACE("menu " + std::to_string(n));
        EXPECT_EQ(m.num_item, items[n - 1]);
        EXPECT_EQ(m.num_mark, 1);
        EXPECT_EQ(m.num_active, 0);
        // Each text took exactly its length: no line end swallowed, nothing left over.
        ASSERT_NE(m.name, nullptr);
        EXPECT_EQ(static_cast<int>(std::strlen(m.name)), m.name_lenth - 1);
        for (const char* p = m.name; *p; ++p)
            EXPECT_GE(static_cast<unsigned char>(*p), 32u);
        for (int i = 0; i < m.num_item; ++i) {
            ASSERT_NE(m.item[i], nullptr);
            EXPECT_EQ(static_cast<int>(std::strlen(m.item[i])), m.item_lenth[i] - 1);
            for (const char* p = m.item[i]; *p; ++p)
                EXPECT_GE(static_cast<unsigned char>(*p), 32u) << m.item[i];
        }
    }
}

// What a menu paints: the name bar, the common frame or item bars, the
// highlight frames and the indicator bars.
struct MenuShape {
    Rect name_bar;
    std::vector<Rect> texts; // cell rectangles of the item texts
    std::vector<std::vector<Rect>> highlight; // the four 3-pixel sides of each item's frame
    std::vector<Rect> indicator;
    std::vector<Rect> parts; // everything painted, piece by piece
};

MenuShape shape(const St_menu& m)
{
    MenuShape s;
    s.name_bar = { m.xmin_name, m.ymin_name, m.xmax_name, m.ymax_name };
    s.parts.push_back(s.name_bar);
    auto grow = [&](const Rect& r) { s.parts.push_back(r); };
    if (m.frame0 == 1)
        grow({ m.xmin0, m.ymin0, m.xmax0, m.ymax0 });
    const int h = Y_Font[m.item_font];
    for (int i = 0; i < m.num_item; ++i) {
        const int x1 = m.x_frame[i], y1 = m.y_frame[i];
        const int x2 = x1 + m.x_lenth, y2 = y1 + m.y_lenth;
        const int tx = x1 + m.dx_item, ty = y1 + m.dy_item;
        const int n = static_cast<int>(std::strlen(m.item[i]));
        s.texts.push_back({ tx, ty - 1, tx + n * (8 + m.item_dx) - m.item_dx - 1, ty + h - 2 });
        const int fx0 = x1 - m.dx_mark, fy0 = y1 - m.dy_mark;
        const int fx1 = x2 + m.dx_mark, fy1 = y2 + m.dy_mark;
        s.highlight.push_back(
            { { fx0 - 1, fy0 - 1, fx1 + 1, fy0 + 1 }, { fx0 - 1, fy1 - 1, fx1 + 1, fy1 + 1 },
                { fx0 - 1, fy0 - 1, fx0 + 1, fy1 + 1 }, { fx1 - 1, fy0 - 1, fx1 + 1, fy1 + 1 } });
        grow({ fx0 - 1, fy0 - 1, fx1 + 1, fy1 + 1 });
        if (m.frame0 == 0 || i < m.num_frame)
            grow(
                { x1 - m.dx_mark - 2, y1 - m.dy_mark - 2, x2 + m.dx_mark + 2, y2 + m.dy_mark + 2 });
        const Rect ind { x1 - m.dx_act - 2, y1 + m.dy_act, x1 - 2, y2 - m.dy_act };
        s.indicator.push_back(ind);
        if (m.mark_active == 1)
            grow(ind);
    }
    return s;
}

TEST_F(Material, MenusFitTheirScreensAndTheirMarkersEraseCleanly)
{
    ASSERT_EQ(Load_Menu(data_file("menu.dat").c_str(), data_file("menu_g.dat").c_str()), 0);
    // The windows on each menu's screen (window 13 of the methods screen is
    // a pop-up that saves and restores what it covers), and the panel the
    // screen's background leaves inside its frame.
    const Rect nav_panel { 13, 9, 626, 324 };
    const Rect work_panel { 7, 5, 632, 328 };
    struct Screen {
        std::vector<int> windows;
        Rect panel;
    };
    const std::vector<int> demo = { 5, 10, 11, 23, 24, 25 };
    const Screen screens[kMenuCount] = {
        { { 1 }, nav_panel },
        { { 2, 3 }, nav_panel },
        { {}, nav_panel },
        { {}, nav_panel },
        { { 5, 6, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 }, work_panel },
        { demo, work_panel },
        { demo, work_panel },
        { demo, work_panel },
        { demo, work_panel },
    };
    for (int n = 1; n <= kMenuCount; ++n) {
        SCOPED_TRACE("menu " + std::to_string(n));
        const St_menu& m = stn_menu[n - 1];
        const MenuShape s = shape(m);
        for (const Rect& part : s.parts) {
            EXPECT_TRUE(part.inside(screens[n - 1].panel));
            for (int w : screens[n - 1].windows)
                EXPECT_FALSE(part.meets(window_rect(w))) << "window " << w;
        }

        // The name inside its bar.
        const int name_w = static_cast<int>(std::strlen(m.name)) * (8 + m.name_dx) - m.name_dx;
        const Rect name { m.x_name, m.y_name - 1, m.x_name + name_w - 1,
            m.y_name + Y_Font[m.name_font] - 2 };
        EXPECT_TRUE(name.inside(
            { s.name_bar.x0 + 1, s.name_bar.y0 + 1, s.name_bar.x1 - 1, s.name_bar.y1 - 1 }));
        if (m.frame0 == 1) {
            EXPECT_FALSE(s.name_bar.meets({ m.xmin0, m.ymin0, m.xmax0, m.ymax0 }));
        }

        for (int i = 0; i < m.num_item; ++i) {
            SCOPED_TRACE("item " + std::to_string(i + 1));
            // The text inside its item rectangle.
            EXPECT_LE(s.texts[i].x1, m.x_frame[i] + m.x_lenth);
            if (m.frame0 == 1) {
                const Rect inner { m.xmin0 + 1, m.ymin0 + 1, m.xmax0 - 1, m.ymax0 - 1 };
                for (const Rect& side : s.highlight[i])
                    EXPECT_TRUE(side.inside(inner));
                EXPECT_TRUE(s.indicator[i].inside(inner));
            }
            // A highlight or indicator is erased by painting it over: it
            // must touch no text and no other marker.
            for (int j = 0; j < m.num_item; ++j) {
                for (const Rect& side : s.highlight[i])
                    EXPECT_FALSE(side.meets(s.texts[j])) << "highlight over text " << j + 1;
                EXPECT_FALSE(s.indicator[i].meets(s.texts[j])) << "indicator over text " << j + 1;
                for (const Rect& side : s.highlight[j])
                    EXPECT_FALSE(s.indicator[i].meets(side))
                        << "indicator over highlight " << j + 1;
            }
        }
    }
}

TEST_F(Material, PageTextsFitTheirWindows)
{
    ASSERT_EQ(LoadPgTxt(data_file("pgtext.dat").c_str()), 0);
    for (int n = 1; n <= kPgTextCount; ++n) {
        SCOPED_TRACE("text " + std::to_string(n));
        const int w = n == 1 ? 13 : n <= 5 ? 8 : 14;
        const PgText& t = PgTxt[n - 1];
        ASSERT_GE(t.kStr, 5) << "a real page, not a stub";
        const int right = window_inside(w).x1 - 1;
        for (int i = 0; i <= t.kStr; ++i) {
            ASSERT_NE(t.text[i], nullptr);
            ASSERT_EQ(t.text[i][0], '#') << t.text[i];
            const Markup m = measure(t.text[i]);
            EXPECT_TRUE(m.ended) << t.text[i];
            EXPECT_LE(frame[w].startx + 11 + m.width - 1, right) << t.text[i];
            for (int f : m.fonts)
                EXPECT_TRUE(f == 0 || f == 1) << t.text[i];
        }
    }
}

TEST_F(Material, CaptionsFitTheirWindows)
{
    ASSERT_EQ(LoadEqu(data_file("equ_priv.dat").c_str()), 0);
    int lines = 0;
    for (int n = 1; n <= kEquCount; ++n) {
        SCOPED_TRACE("caption " + std::to_string(n));
        const EquPriv& r = PrEq[n - 1];
        ASSERT_GE(r.colStY, 1);
        lines += r.colStY;
        const int w = n == 1 ? 10 : n <= 5 ? 11 : 6;
        const Rect inside = window_inside(w);
        // Centred for 14-row lines, drawn 15 rows apart in font 1.
        const int del = (frame[w].endy - frame[w].starty - 14 * r.colStY) / 2;
        const int top = frame[w].starty + del + 14 - 15;
        const int bottom = frame[w].starty + del + r.colStY * 14 + (r.colStY - 1) - 2;
        EXPECT_GE(top, inside.y0);
        EXPECT_LE(bottom, inside.y1);
        // The demonstration writes its two title lines at the top of window
        // 11, down to row 173 (167 for method 3) after the caption.
        if (w == 11) {
            EXPECT_GT(top, n == 4 ? 167 : 173);
        }
        for (int i = 0; i < r.colStY; ++i) {
            const Markup m = measure(r.text[i]);
            EXPECT_TRUE(m.ended) << r.text[i];
            EXPECT_LE(frame[w].startx + 8 + m.width - 1, inside.x1 - 1) << r.text[i];
            // Font 1 throughout keeps the line pitch that the centring assumes.
            for (int f : m.fonts)
                EXPECT_EQ(f, 1) << r.text[i];
        }
    }
    EXPECT_LE(lines, kEquPoolLines);
}

// Draws the screen under a picture with the program's own toolkit, puts the
// picture at the offset the screen uses, and checks that it stays inside
// the window and leaves the window's outlines whole.
struct Placement {
    const char* file;
    bool mono;
    int window;
    int dx, dy;
    int slot;
};

class PictureFit : public ::testing::TestWithParam<Placement> { };

TEST_P(PictureFit, StaysInsideItsWindowAndKeepsItsOutlines)
{
    const Placement& p = GetParam();
    toolkit_reset();
    kcr = p.mono ? 0 : 1;
    Dx = p.mono ? 40 : 0;
    Dy = p.mono ? 0 : 1;
    int driver = p.mono ? HERCMONO : EGA;
    int mode = p.mono ? HERCMONOHI : EGAHI;
    initgraph(&driver, &mode, "");
    pxmax = getmaxx();
    pymax = getmaxy();
    ASSERT_EQ(LoadFont(data_file("8x14lab.fnt").c_str(), 1), 0);
    define_program_windows();
    standard_background(p.mono ? 0 : 1, p.mono ? 1 : 15, p.mono ? 1 : 7);
    ASSERT_EQ(UseWind(p.window), 0);
    out_wind();
    const std::vector<uint8_t> before = screen().pixels();

    StartGraf();
    ASSERT_EQ(LoadGraf(nullptr, data_file(p.file).c_str(), p.slot), 0);
    unsigned char* block = p.slot == 0 ? Gr0 : p.slot == 1 ? Gr1 : Gro;
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(OutGraf(block, p.window, p.dx, p.dy), 1);

    const window_frame& w = frame[p.window];
    const Rect outer { w.startx + Dx, w.starty + Dy, w.endx + Dx, w.endy + Dy };
    const Rect inner { outer.x0 + w.dx, outer.y0 + w.dy, outer.x1 - w.dx, outer.y1 - w.dy };
    const Framebuffer& fb = screen();
    int changed = 0;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) {
            const uint8_t was = before[static_cast<size_t>(y) * fb.width() + x];
            const bool within = x > inner.x0 && x < inner.x1 && y > inner.y0 && y < inner.y1;
            if (fb.at(x, y) != was) {
                ++changed;
                ASSERT_TRUE(within) << "pixel (" << x << ", " << y << ") changed";
            }
        }
    EXPECT_GT(changed, 1000);
    toolkit_reset();
}

// Every offset at which the screens draw each picture (the methods screen
// and the method construction screen use a second one when they redraw).
INSTANTIATE_TEST_SUITE_P(Shipped, PictureFit,
    ::testing::Values(Placement { "tab1.get", false, 1, 35, 8, 0 },
        Placement { "tab1g.get", true, 1, 2, 8, 0 }, Placement { "tab2.get", false, 3, 8, 7, 1 },
        Placement { "tab2g.get", true, 3, -31, 12, 1 },
        Placement { "tab2g.get", true, 3, -31, 6, 1 }, Placement { "el.get", false, 7, 9, 4, 2 },
        Placement { "el.get", false, 7, 8, 7, 2 }, Placement { "sh.get", false, 7, 9, 4, 2 },
        Placement { "sh.get", false, 7, 8, 7, 2 }, Placement { "er.get", false, 7, 9, 4, 2 },
        Placement { "er.get", false, 7, 8, 7, 2 }, Placement { "rk.get", false, 7, 9, 4, 2 },
        Placement { "rk.get", false, 7, 8, 7, 2 }, Placement { "elg.get", true, 7, -31, 6, 2 },
        Placement { "shg.get", true, 7, -31, 6, 2 }, Placement { "erg.get", true, 7, -31, 6, 2 },
        Placement { "rkg.get", true, 7, -31, 6, 2 }));

} // namespace
