// The navigation screens driven through the whole program: every edge of
// the screen graph, what the callers redraw by the result they get, the
// texts each screen shows and their paging, and the saved rectangle of the
// general information.
#include <gtest/gtest.h>
#include <string>

#include "tests/e2e/screen_reading.h"

namespace {

using namespace e2e;

// Keys from the title page to each screen of the main menu.
const std::string kMethods = "Enter Enter";
const std::string kProblems = "Enter Down Enter";
const std::string kChoice = "Enter Down Down Enter";

struct Expect {
    const char* what;
    std::string keys;
    Screen shown;
    int help;
    const MenuPlace* menu = nullptr;
    int marked = 0;
};

void check(const Expect& e, const IndexedImage& img)
{
    EXPECT_EQ(screen_of(img), e.shown);
    EXPECT_EQ(help_line(img), e.help);
    if (e.menu) {
        EXPECT_EQ(marked_item(img, *e.menu), e.marked);
    }
}

TEST(ScreenGraph, EveryEdgeOpensItsScreen)
{
    const Expect cases[] = {
        { "main menu to methods", kMethods, Screen::Methods, 2, &kMethodsMenu, 1 },
        { "main menu to problems", kProblems, Screen::Problems, 3, &kProblemsMenu, 1 },
        { "main menu to equation choice", kChoice, Screen::EquationChoice, 4, &kEquationMenu, 1 },
        { "methods Enter to construction", kMethods + " Down Enter", Screen::Construction, 6 },
        { "methods F9 to demonstration", kMethods + " F9", Screen::Demonstration, 7, &kDemoMenu,
            1 },
        { "construction F9 to demonstration", kMethods + " Enter F9", Screen::Demonstration, 7,
            &kDemoMenu, 1 },
        { "problems Enter to problem text", kProblems + " Enter", Screen::ProblemText, 9 },
        { "problems F9 to experiment", kProblems + " F9", Screen::Experiment, 1, &kExperimentMenu,
            1 },
        { "problem text F9 to experiment", kProblems + " Enter F9", Screen::Experiment, 1,
            &kExperimentMenu, 1 },
        { "equation choice Enter to experiment", kChoice + " Enter", Screen::Experiment, 1,
            &kExperimentMenu, 1 },
        { "experiment item 1 to equation choice", kChoice + " Enter Enter", Screen::EquationChoice,
            4, &kEquationMenu, 1 },
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.what);
        check(e, screen(e.keys));
    }
}

TEST(ScreenGraph, CallersRedrawByTheResultTheyGet)
{
    const Expect cases[] = {
        // The main loop runs the main menu again after every screen.
        { "methods Esc", kMethods + " Esc", Screen::MainMenu, 1, &kMainMenu, 1 },
        { "problems Esc", kProblems + " Esc", Screen::MainMenu, 1, &kMainMenu, 2 },
        { "equation choice Esc: no experiment", kChoice + " Esc", Screen::MainMenu, 1, &kMainMenu,
            3 },
        { "experiment F10 straight to the main menu", kChoice + " Down Enter F10", Screen::MainMenu,
            1, &kMainMenu, 3 },
        // 1 from the construction screen: the methods screen redraws itself.
        { "construction Esc", kMethods + " Down Enter Esc", Screen::Methods, 2, &kMethodsMenu, 2 },
        // -1 from the demonstration: redrawn.
        { "demonstration Esc to methods", kMethods + " Down F9 Esc", Screen::Methods, 2,
            &kMethodsMenu, 2 },
        // The construction screen redraws whatever the demonstration returned.
        { "demonstration Esc to construction", kMethods + " Enter F9 Esc", Screen::Construction,
            6 },
        // 1 from the problem text: the problems screen redraws itself.
        { "problem text Esc", kProblems + " Down Enter Esc", Screen::Problems, 3, &kProblemsMenu,
            2 },
        // -2 from the experiment: both callers redraw.
        { "experiment F10 to problems", kProblems + " Down F9 F10", Screen::Problems, 3,
            &kProblemsMenu, 2 },
        { "experiment F10 to problem text", kProblems + " Enter F9 F10", Screen::ProblemText, 9 },
        // From within the experiment the choice only sets the equation; the
        // experiment screen redraws itself, Esc included.
        { "equation choice Esc to experiment", kChoice + " Enter Enter Esc", Screen::Experiment, 1,
            &kExperimentMenu, 1 },
        { "equation choice Enter to experiment", kChoice + " Enter Enter Down Enter",
            Screen::Experiment, 1, &kExperimentMenu, 1 },
        // And F10 there, entered from the main menu, ends at the main menu.
        { "experiment after a new choice, F10", kChoice + " Enter Enter Down Enter F10",
            Screen::MainMenu, 1, &kMainMenu, 3 },
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.what);
        check(e, screen(e.keys));
    }
}

TEST(ScreenGraph, MethodsScreenPassesTheMarkedMethodOn)
{
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        const std::string to_method = kMethods + times(m - 1, "Down");
        EXPECT_EQ(demo_method(screen(to_method + " F9")), m);
        EXPECT_EQ(demo_method(screen(to_method + " Enter F9")), m);
    }
}

// Problems: the equation of each (the experiment screen shows the same as
// when that equation is chosen from the main menu) and its page text.
struct Problem {
    int equation;
    int text;
};
constexpr Problem kProblemTable[] = { { 7, 6 }, { 1, 7 }, { 8, 9 }, { 10, 8 }, { 11, 10 } };

TEST(Problems, EachOpensTheExperimentOnItsEquation)
{
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        const int eq = kProblemTable[p - 1].equation;
        const IndexedImage chosen = screen(kChoice + times(eq - 1, "Down") + " Enter");
        const IndexedImage from_problems = screen(kProblems + times(p - 1, "Down") + " F9");
        const IndexedImage from_text = screen(kProblems + times(p - 1, "Down") + " Enter F9");
        EXPECT_EQ(screen_of(chosen), Screen::Experiment);
        EXPECT_TRUE(same_picture(chosen, from_problems));
        EXPECT_TRUE(same_picture(chosen, from_text));
    }
}

// Page texts whose lines name themselves: text n, line k reads "Tn Lk",
// 25 lines each.
std::string self_naming_texts()
{
    std::string file;
    for (int n = 1; n <= 10; ++n) {
        file += '%' + std::to_string(n) + " 25\n";
        for (int k = 0; k < 25; ++k)
            file += "#1001T" + std::to_string(n) + " L" + std::to_string(k) + "@\n";
    }
    return file + "@";
}

// The first line shown by a text window: page texts start at window x + 11,
// reference row window y + 23.
struct TextWindow {
    int x, y;
};
constexpr TextWindow kWindow13 { 325, 50 }; // general information
constexpr TextWindow kWindow8 { 300, 30 }; // method construction
constexpr TextWindow kWindow14 { 50, 20 }; // problem text

bool first_line_is(const IndexedImage& img, const TextWindow& w, const std::string& line)
{
    const Layout l = layout_of(img);
    return text_at(img, w.x + 11 + l.dx, w.y + 23 + l.dy, 0, line);
}

class Texts : public ::testing::Test {
protected:
    void SetUp() override { m_data.write("pgtext.dat", self_naming_texts()); }
    DataDir m_data;
};

TEST_F(Texts, EachScreenShowsItsText)
{
    struct Case {
        std::string keys;
        TextWindow window;
        const char* first;
    };
    std::vector<Case> cases = { { kMethods + " F1", kWindow13, "T1 L0" } };
    for (int m = 1; m <= 4; ++m)
        cases.push_back({ kMethods + times(m - 1, "Down") + " Enter", kWindow8,
            m == 1       ? "T2 L0"
                : m == 2 ? "T3 L0"
                : m == 3 ? "T4 L0"
                         : "T5 L0" });
    const char* problem_first[] = { "T6 L0", "T7 L0", "T9 L0", "T8 L0", "T10 L0" };
    for (int p = 1; p <= 5; ++p)
        cases.push_back(
            { kProblems + times(p - 1, "Down") + " Enter", kWindow14, problem_first[p - 1] });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_TRUE(first_line_is(screen(c.keys, m_data), c.window, c.first));
    }
}

TEST_F(Texts, PagingKeysAndTheirWrapToLineZero)
{
    // Lines per page: (window height - 18) / 15 = 16, 17 and 18.
    struct TextScreen {
        std::string keys;
        TextWindow window;
        const char* text;
        int page;
    };
    const TextScreen screens[] = {
        { kMethods + " F1", kWindow13, "T1", 16 },
        { kMethods + " Enter", kWindow8, "T2", 17 },
        { kProblems + " Enter", kWindow14, "T6", 18 },
    };
    struct Keys {
        const char* keys;
        int pages, lines; // the first line shown: pages * page + lines
    };
    const Keys keys[] = {
        { "", 0, 0 },
        { " Down", 0, 1 },
        { " Down Down Up", 0, 1 },
        { " PgDn", 1, 0 },
        { " PgDn Up", 1, -1 },
        { " PgDn PgUp", 0, 0 },
        // Before line 0 and beyond line 24 the text starts again at line 0.
        { " Up", 0, 0 },
        { " PgUp", 0, 0 },
        { " Down PgUp", 0, 0 },
        { " PgDn PgDn", 0, 0 },
    };
    for (const TextScreen& s : screens) {
        for (const Keys& k : keys) {
            SCOPED_TRACE(s.keys + k.keys);
            const std::string expected
                = std::string(s.text) + " L" + std::to_string(k.pages * s.page + k.lines);
            EXPECT_TRUE(first_line_is(screen(s.keys + k.keys, m_data), s.window, expected));
        }
    }
}

TEST_F(Texts, RedrawnScreensShowTheirTextFromLineZero)
{
    // The construction screen after the demonstration, the problem text
    // after the experiment.
    EXPECT_TRUE(first_line_is(screen(kMethods + " Enter PgDn F9 Esc", m_data), kWindow8, "T2 L0"));
    EXPECT_TRUE(
        first_line_is(screen(kProblems + " Enter PgDn F9 F10", m_data), kWindow14, "T6 L0"));
}

TEST(GeneralInformation, PutsBackTheRectangleItCoveredByteForByte)
{
    for (const DataDir* data : { &shipped(), &shipped_monochrome() }) {
        SCOPED_TRACE(data == &shipped() ? "colour" : "monochrome");
        for (const char* before : { "", " Down Down" }) {
            SCOPED_TRACE(before);
            const std::string methods = kMethods + before;
            const IndexedImage plain = screen(methods, *data);
            const IndexedImage covered = screen(methods + " F1 PgDn Down", *data);
            EXPECT_EQ(help_line(covered), 10);
            EXPECT_GT(differing_pixels(plain, covered), 1000);
            // Menu, marker and help line 2 come back unchanged.
            EXPECT_TRUE(same_picture(plain, screen(methods + " F1 PgDn Down Esc", *data)));
            // And the menu goes on working.
            const IndexedImage moved = screen(methods + " F1 Esc Down", *data);
            EXPECT_EQ(marked_item(moved, kMethodsMenu),
                marked_item(screen(methods + " Down", *data), kMethodsMenu));
        }
    }
}

// Width and height of a picture file (its header: width - 1, height - 1).
Point picture_size(const DataDir& data, const char* name)
{
    const std::string bytes = data.read(name);
    if (bytes.size() < 4)
        return {};
    const auto u = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    return { u(0) + 256 * u(1) + 1, u(2) + 256 * u(3) + 1 };
}

bool same_picture(const IndexedImage& a, Point at_a, const IndexedImage& b, Point at_b, Point size)
{
    return size.x > 0
        && region(a, at_a.x, at_a.y, at_a.x + size.x - 1, at_a.y + size.y - 1)
        == region(b, at_b.x, at_b.y, at_b.x + size.x - 1, at_b.y + size.y - 1);
}

TEST(Pictures, ConstructionPictureMovesOnItsRedrawInColour)
{
    // Window 7 at screen (30, 31): first drawn at offset (9, 4), after the
    // demonstration at (8, 7); pictures add the screen offset Dy = 1 again.
    const Point size = picture_size(shipped(), "el.get");
    const IndexedImage first = screen(kMethods + " Enter");
    const IndexedImage redrawn = screen(kMethods + " Enter F9 Esc");
    EXPECT_TRUE(same_picture(first, { 39, 36 }, redrawn, { 38, 39 }, size));
    EXPECT_FALSE(same_picture(first, { 39, 36 }, redrawn, { 39, 36 }, size));
}

TEST(Pictures, MethodsPictureIsSixRowsHigherAfterTheConstructionScreenInMonochrome)
{
    // Window 3 at screen (55, 50): picture 1 at offset (-31, 12), after the
    // construction screen at (-31, 6), after the demonstration at (-31, 12);
    // pictures add the screen offset Dx = 40 again.
    const DataDir& mono = shipped_monochrome();
    const Point size = picture_size(mono, "tab2g.get");
    const IndexedImage first = screen(kMethods, mono);
    const IndexedImage after_construction = screen(kMethods + " Enter Esc", mono);
    const IndexedImage after_demo = screen(kMethods + " F9 Esc", mono);
    EXPECT_TRUE(same_picture(first, { 64, 62 }, after_construction, { 64, 56 }, size));
    EXPECT_FALSE(same_picture(first, { 64, 62 }, after_construction, { 64, 62 }, size));
    EXPECT_TRUE(same_picture(first, { 64, 62 }, after_demo, { 64, 62 }, size));

    // In colour the methods screen draws it at (8, 7) every time.
    const Point colour_size = picture_size(shipped(), "tab2.get");
    EXPECT_TRUE(same_picture(
        screen(kMethods), { 23, 59 }, screen(kMethods + " Enter Esc"), { 23, 59 }, colour_size));
}

TEST(Pictures, AMissingMethodPictureLeavesWindowSevenEmpty)
{
    DataDir data;
    data.remove("er.get");
    // Method 1's picture first fills slot 2; method 3's is missing.
    const std::string keys = kMethods + " Enter Esc Down Down Enter";
    const IndexedImage img = screen(keys, data);
    EXPECT_EQ(screen_of(img), Screen::Construction);
    EXPECT_EQ(help_line(img), 6);
    // Inside window 7's inner outline (screen (38, 36)-(272, 246)).
    const auto inside = region(img, 39, 37, 271, 245);
    EXPECT_TRUE(std::all_of(inside.begin(), inside.end(), [](uint8_t c) { return c == 7; }));
    // The text pages and the keys work as usual.
    EXPECT_GT(differing_pixels(img, screen(keys + " PgDn", data)), 100);
    EXPECT_EQ(screen_of(screen(keys + " Esc", data)), Screen::Methods);
}

} // namespace
