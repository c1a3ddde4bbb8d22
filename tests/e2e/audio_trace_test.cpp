// The audio trace of the last run (F9 on the page of the views, F1) through
// the whole program: the scripted display's --audio-log of a stored run is
// its reference, tone for tone; the tones follow the points of `odelab
// table` (pitch logarithmic in y over the window, pan in x, noise for the
// rejected trials and the points outside); the said line reads the
// table's row; without a run the page says so; Esc puts the experiment
// screen back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/records/csv_reader.h"
#include "tests/support/references.h"
#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command;
using testing_support::shell_quote;

const std::string kExpected = std::string(ODELAB_TEST_DATA) + "/audio_data/expected";

std::string downs(int n)
{
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += " Down";
    return keys;
}

// Equation eq with its field, method mt (1 Euler .. 4 Runge-Kutta) run from
// the default start to its end message, and the page of the views.
std::string after_run(int eq, int mt)
{
    return "x Down Down Enter" + downs(eq - 1) + " Enter Down Enter" + downs(mt + 3)
        + " Enter Enter poll:100000000 Esc F1";
}

struct Tone {
    double time = 0, frequency = 0, pan = 0, length = 0;
    std::string voice;
};

std::vector<Tone> read_tones(const std::string& log)
{
    std::vector<Tone> tones;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        Tone t;
        char voice[16] = {};
        EXPECT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf %15s %lf", &t.time, &t.frequency, &t.pan,
                      voice, &t.length),
            5)
            << line;
        t.voice = voice;
        tones.push_back(t);
    }
    return tones;
}

// The audio log of `keys`.
std::string audio_log(const std::string& keys, const std::string& extra = "")
{
    testing_support::TempDir dir;
    const std::string log = dir.file("tones.log");
    const auto run = testing_support::run_odelab(keys, ODELAB_DATA_DIR,
        "--lang en --audio-log " + shell_quote(log) + (extra.empty() ? "" : " " + extra));
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    return testing_support::read_file(log);
}

// The rows of `odelab table` for equation eq and one method, as cells.
std::vector<std::vector<std::string>> table_rows(int eq, const std::string& method)
{
    const auto table = run_command(std::string(ODELAB_BINARY) + " --data "
        + shell_quote(ODELAB_DATA_DIR) + " table --equation " + std::to_string(eq) + " --method "
        + method + (method == "controlled" ? " --trials" : "") + " --steps 5000");
    EXPECT_EQ(table.status, 0);
    return csv::parse(table.out).rows;
}

TEST(AudioTrace, StoredRunSoundsAsItsReference)
{
    // Equation 3's controlled run, its rejected first trials and the exact
    // solution's voice beside it ("+"), played whole (Enter).
    EXPECT_TRUE(testing_support::same_text_as_reference(audio_log(after_run(3, 3) + " F9 + Enter"),
        kExpected + "/controlled-3.log", "controlled-3"));
}

TEST(AudioTrace, TonesFollowTheTablesPoints)
{
    // The catalogue's ranges of equations 3 and 4 (data_eq.dat, as their
    // axes show them).
    struct Case {
        int eq, mt;
        const char* method;
        double min_x, max_x, min_y, max_y;
    };
    const Case cases[] = {
        { 4, 1, "euler", -4, 4, -2, 2 },
        { 3, 3, "controlled", -3, 3, -2.4, 2.4 },
        { 4, 4, "rk4", -4, 4, -2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const auto rows = table_rows(c.eq, c.method);
        const auto tones = read_tones(audio_log(after_run(c.eq, c.mt) + " F9 Enter"));
        ASSERT_EQ(tones.size(), rows.size());
        int noise = 0, rejected = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const double x = std::stod(rows[i][2]), y = std::stod(rows[i][3]);
            const bool trial = c.mt == 3 && rows[i][rows[i].size() - 3] == "0";
            const bool inside = c.min_x <= x && x <= c.max_x && c.min_y <= y && y <= c.max_y;
            const double fy = std::fmin(1, std::fmax(0, (y - c.min_y) / (c.max_y - c.min_y)));
            const double fx = std::fmin(1, std::fmax(0, (x - c.min_x) / (c.max_x - c.min_x)));
            EXPECT_NEAR(tones[i].frequency, 220 * std::pow(4.0, fy), 0.006);
            EXPECT_NEAR(tones[i].pan, 2 * fx - 1, 0.0006);
            EXPECT_EQ(tones[i].voice, trial || !inside ? "noise" : c.method);
            noise += tones[i].voice == "noise" ? 1 : 0;
            rejected += trial ? 1 : 0;
            if (i > 0) {
                EXPECT_GE(tones[i].time, tones[i - 1].time);
            }
        }
        // Euler's and Runge-Kutta's runs end outside the window, the
        // controlled one before the undefined region; its first trials are
        // refused.
        const bool left = rows.back().back() == "left_window";
        EXPECT_EQ(left, c.mt != 3);
        EXPECT_EQ(tones.back().voice, left ? "noise" : c.method);
        EXPECT_EQ(rejected > 0, c.mt == 3);
        EXPECT_EQ(noise, rejected + (left ? 1 : 0));
        // Six seconds for the width of the window.
        const double from = std::stod(rows.front()[2]), to = std::stod(rows.back()[2]);
        EXPECT_NEAR(tones.back().time, 6 * std::fabs(to - from) / (c.max_x - c.min_x), 0.0001);
    }
}

TEST(AudioTrace, TheSaidLineReadsTheTablesRow)
{
    const auto rows = table_rows(4, "euler");
    ASSERT_GT(rows.size(), 3u);
    const auto& row = rows[3];
    auto g = [](const std::string& cell) {
        char s[32];
        std::snprintf(s, sizeof s, "%#.3g", std::stod(cell));
        return std::string(s);
    };
    char error[32];
    std::snprintf(error, sizeof error, "%.2g", std::stod(row[7]));
    const std::string said = "Euler, step 3, x " + g(row[2]) + ", y " + g(row[3]) + ", exact "
        + g(row[6]) + ", error " + error;
    const auto strings = testing_support::screen_strings(
        after_run(4, 1) + " F9 Right Right Right", ODELAB_DATA_DIR, "--lang en");
    EXPECT_NE(std::find(strings.begin(), strings.end(), said), strings.end()) << said;
    // Back to the start, and the end is marked as what it is.
    const auto start = testing_support::screen_strings(
        after_run(4, 1) + " F9 Right Home", ODELAB_DATA_DIR, "--lang en");
    EXPECT_NE(std::find(start.begin(), start.end(),
                  "Euler, step 0, x " + g(rows[0][2]) + ", y " + g(rows[0][3]) + ", exact "
                      + g(rows[0][6]) + ", error 0"),
        start.end());
    const auto end = testing_support::screen_strings(
        after_run(4, 1) + " F9 End", ODELAB_DATA_DIR, "--lang en");
    const std::string last = "Euler, step " + rows.back()[1] + ",";
    // A line too long for one row goes on in the next.
    const std::string tail = "; leaves the window";
    bool found = false;
    for (size_t i = 0; i + 1 < end.size(); ++i) {
        const std::string both = end[i] + " " + end[i + 1];
        found = found
            || (both.rfind(last, 0) == 0 && both.find(", exact ") != std::string::npos
                && both.size() > tail.size()
                && both.compare(both.size() - tail.size(), tail.size(), tail) == 0);
    }
    EXPECT_TRUE(found) << last;
}

TEST(AudioTrace, WithoutARunThePageSaysSo)
{
    const std::string page = "x Down Down Enter Enter F1";
    const auto strings
        = testing_support::screen_strings(page + " F9", ODELAB_DATA_DIR, "--lang en");
    bool said = false;
    for (const std::string& s : strings)
        said = said || s.find("No run to listen to") != std::string::npos;
    EXPECT_TRUE(said);
    // Esc takes the word back to the page, which F9 may try again; no tone
    // is played.
    EXPECT_EQ(audio_log(page + " F9 Esc F9 Esc Enter"), "");
    // The screen emptied (its last item, five below Euler's) has no run
    // either.
    const std::string run = after_run(4, 1);
    const auto emptied = testing_support::screen_strings(
        run.substr(0, run.size() - 3) + downs(5) + " Enter F1 F9", ODELAB_DATA_DIR, "--lang en");
    bool again = false;
    for (const std::string& s : emptied)
        again = again || s.find("No run to listen to") != std::string::npos;
    EXPECT_TRUE(again);
}

TEST(AudioTrace, EscPutsTheExperimentScreenBack)
{
    const std::string run = after_run(4, 1);
    const std::string screen = run.substr(0, run.size() - 3); // without F1
    const auto plain = testing_support::run_odelab(screen, ODELAB_DATA_DIR, "--lang en");
    const auto view = testing_support::run_odelab(run + " F9 Right", ODELAB_DATA_DIR, "--lang en");
    const auto back
        = testing_support::run_odelab(run + " F9 Right Enter Esc", ODELAB_DATA_DIR, "--lang en");
    ASSERT_TRUE(plain.has_image && view.has_image && back.has_image);
    EXPECT_FALSE(testing_support::same_picture(view.image, plain.image));
    EXPECT_TRUE(testing_support::same_picture(back.image, plain.image));
}

} // namespace
