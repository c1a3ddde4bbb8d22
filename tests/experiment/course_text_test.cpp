// The course pages state facts about the equations, the direction field,
// the exact solutions and the step control; these tests check the facts
// against what the program computes and draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>

#include "experiment/exact.h"
#include "tests/experiment/run_harness.h"
#include "tests/support/test_support.h"

namespace {

// Page n of the course texts (UTF-8 source) as plain text: the font and
// colour groups and the end marks taken away, the lines joined by blanks and
// runs of blanks made one, so that a phrase is found across line breaks.
std::string page(int n)
{
    const std::string all
        = testing_support::read_file(std::string(ODELAB_SOURCE_DIR) + "/data/text/pgtext.dat");
    // The page starts at its header line "%n count".
    const std::string head = '%' + std::to_string(n) + " ";
    size_t at = all.rfind(head, 0) == 0 ? 0 : all.find("\n" + head);
    if (at == std::string::npos)
        return {};
    at = all.find('\n', at + 1) + 1;
    std::string out;
    while (at < all.size() && all[at] != '%' && all[at] != '@') {
        size_t end = all.find('\n', at);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(at, end - at);
        if (line.size() >= 5 && line[0] == '#')
            line = line.substr(5);
        if (!line.empty() && line.back() == '@')
            line.pop_back();
        out += line + " ";
        at = end + 1;
    }
    return std::regex_replace(out, std::regex(" +"), " ");
}

std::string fixed(double v, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

class CourseText : public harness::RunTest {
protected:
    void SetUp() override
    {
        harness::RunTest::SetUp();
        // The catalogue as shipped.
        std::filesystem::copy_file(
            std::string(ODELAB_SOURCE_DIR) + "/data/text/data_eq.dat", m_dir.file("data_eq.dat"));
        m_dir.enter();
        origin_conditions(13);
    }
    harness::Range range_of(int eq) const
    {
        const equations& e = origins[eq];
        return { e.minX, e.maxX, e.minY, e.maxY };
    }

private:
    testing_support::TempDir m_dir;
};

// Page 6 (y' = x / (1 - y^2)): the suggested start point must lie on an
// integral curve y - y^3/3 - x^2/2 = C that meets y = 1 with a vertical
// tangent (-2/3 < C < 2/3, away from the curve C = -2/3 through (0, -1)),
// the page must name where it does, and the exact trace drawn from it must
// get there.
TEST_F(CourseText, Page6StartPointReachesYEqualsOneUpright)
{
    const std::string text = page(6);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(например \((-?[0-9.]+), (-?[0-9.]+)\))")))
        << text;
    const double x0 = std::stod(m[1]), y0 = std::stod(m[2]);
    const double c = y0 - y0 * y0 * y0 / 3 - x0 * x0 / 2;
    EXPECT_LT(std::fabs(y0), 1);
    EXPECT_NE(x0, 0);
    EXPECT_GT(c, -2.0 / 3 + 0.05) << "the curve runs into (0, -1)";
    EXPECT_LT(c, 2.0 / 3 - 0.05);
    const double x_meet = std::sqrt(2 * (2.0 / 3 - c));
    EXPECT_NE(text.find("x = " + fixed(x_meet, 2)), std::string::npos) << text;

    // The exact trace, forwards, ends silently beside (x_meet, 1), rising
    // steeply there.
    prepare(7, range_of(7));
    origin.currentX = x0;
    origin.currentY = y0;
    keys().keys = { keys::enter, keys::esc };
    exsol();
    EXPECT_FALSE(keys().overrun);
    EXPECT_EQ(keys().keys.size(), 1u) << "the trace ended with a message";
    const float sx = static_cast<float>(374 / (origin.maxX - origin.minX));
    const float sy = static_cast<float>(210 / (origin.maxY - origin.minY));
    for (double y : { 0.5, 0.9, 0.95 }) {
        SCOPED_TRACE(y);
        // Where the curve passes at height y, right of the y axis.
        const double x = std::sqrt(2 * (y - y * y * y / 3 - c));
        const int column = frame[5].middlex + static_cast<int>(x * sx);
        const int row = frame[5].middley - static_cast<int>(y * sy);
        bool lit = false;
        for (int dx = -2; dx <= 2; ++dx)
            lit = lit || getpixel(column + dx, row) == static_cast<unsigned>(ExCol);
        EXPECT_TRUE(lit);
    }
}

// Page 6 says the right-hand side is infinite on y = 1 and y = -1 except at
// (0, 1) and (0, -1), where it is undefined (0/0). The program agrees: a
// near-vertical slope beside the axis, and from those two points the exact
// trace ends at once with the message of an undefined right-hand side.
TEST_F(CourseText, Page6NamesWhereTheRightHandSideIsUndefined)
{
    const std::string text = page(6);
    EXPECT_NE(text.find("бесконечна, кроме точек (0, 1) и (0, -1), где она не определена"),
        std::string::npos)
        << text;
    for (float y : { 1.0f, -1.0f }) {
        SCOPED_TRACE(y);
        prepare(7, range_of(7));
        EXPECT_GT(std::fabs(rf(0.5f, y)), 1e5f);
        EXPECT_EQ(FF, 0);
        origin.currentX = 0;
        origin.currentY = y;
        keys().keys = { keys::enter, keys::esc };
        keys().polls = 0;
        exsol();
        EXPECT_FALSE(keys().overrun);
        EXPECT_LE(keys().polls, 1);
        EXPECT_EQ(shown_help(), 15);
    }
}

// Page 7 (y' = -sqrt(1 - y^2)) describes the direction field beside the
// special solutions: the grid rows nearest y = 1 and y = -1 inside the
// domain, and the slope there.
TEST_F(CourseText, Page7DescribesTheFieldBesideTheSpecialSolutions)
{
    const std::string text = page(7);
    const harness::Range r = range_of(1);
    const double hy = (r.maxY - r.minY) / 12;
    double top = -2, bottom = 2;
    for (int j = 0; j < 12; ++j) {
        const double y = hy * j + hy / 2 + r.minY;
        if (std::fabs(y) < 1) {
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
    }
    N_prim = 1;
    const float slope = rf(0, static_cast<float>(top));
    EXPECT_FLOAT_EQ(slope, rf(0, static_cast<float>(bottom)));
    for (const std::string& said :
        { "y = " + fixed(top, 1), "y = " + fixed(bottom, 1), fixed(slope, 2) })
        EXPECT_NE(text.find(said), std::string::npos) << said << " in: " << text;
}

// Page 4 (step control) states the band the step error is kept in; it must
// be the band of its own rule for the step.
TEST_F(CourseText, Page4KeepsTheErrorInTheBandOfTheStepRule)
{
    const std::string text = page(4);
    std::smatch high, low;
    ASSERT_TRUE(std::regex_search(text, high, std::regex(R"(D > ([0-9.]+)E:)"))) << text;
    ASSERT_TRUE(std::regex_search(text, low, std::regex(R"(D < ([0-9.]+)E:)"))) << text;
    const std::string band = "между " + low[1].str() + "E и " + high[1].str() + "E";
    EXPECT_NE(text.find(band), std::string::npos) << band << " in: " << text;
    EXPECT_EQ(text.find("около E"), std::string::npos);
}

} // namespace
