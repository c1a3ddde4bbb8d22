// The accuracy view (F2) of the experiment screen, through the whole
// program: its fitted orders, its errors at h and its step-halving
// estimates are those `odelab order` prints for the same arguments (its
// --step is twice the view's h, its --halvings one more than the view's),
// in float and in double, at the window's edge and at an X1 moved by the
// keys; Esc puts the experiment screen back pixel for pixel.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command;
using testing_support::run_odelab;
using testing_support::shell_quote;

// The experiment screen of catalogue equation n.
std::string experiment(int n)
{
    std::string keys = "x Down Down Enter";
    for (int i = 1; i < n; ++i)
        keys += " Down";
    return keys + " Enter";
}

std::vector<testing_support::ScreenEntry> screen_texts(const std::string& keys)
{
    testing_support::TempDir dir;
    const auto run
        = run_odelab(keys, ODELAB_DATA_DIR, "--lang en --text-log " + shell_quote(dir.file("t")));
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    std::vector<testing_support::ScreenEntry> texts;
    std::string error;
    EXPECT_TRUE(testing_support::parse_screen_texts(
        testing_support::read_file(dir.file("t")), texts, error))
        << error;
    return texts;
}

// The read-out's text `rows` lines below the line of `label`, beginning
// within a few pixels right of x; the last one drawn there (the read-out
// is drawn again after each key).
std::string beside(const std::vector<testing_support::ScreenEntry>& texts, const std::string& label,
    int rows, int x)
{
    int row = -1;
    for (const auto& e : texts)
        if (e.kind == 'T' && e.text == label && e.box.x0 >= 390)
            row = e.box.y1;
    std::string found;
    for (const auto& e : texts)
        if (e.kind == 'T' && row >= 0 && e.box.x0 >= x && e.box.x0 <= x + 8
            && std::abs(e.box.y1 - (row + 14 * rows)) <= 6)
            found = e.text;
    return found;
}

// The lines of `odelab order`'s report that begin with `first`, split into
// words.
std::vector<std::string> words_of_line(const std::string& report, const std::string& first)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        std::string w;
        while (in >> w)
            words.push_back(w);
        if (!words.empty() && words[0] == first)
            return words;
    }
    return {};
}

// One CSV row of `odelab order --csv -`: its fields, for method and row k.
std::vector<std::string> csv_row(const std::string& csv, const std::string& method, int k)
{
    std::istringstream lines(csv);
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::string f;
        std::istringstream in(line);
        while (std::getline(in, f, ','))
            fields.push_back(f);
        if (!fields.empty() && fields[0] == method && seen++ == k)
            return fields;
    }
    return {};
}

// Two numbers printed to the view's three decimals agree, or both are missing.
void expect_same_number(const std::string& view, const std::string& order, const char* what)
{
    ASSERT_FALSE(view.empty()) << what;
    // A run that did not reach X1 has no error in the CSV, a dash on the screen.
    if (order.empty()) {
        EXPECT_EQ(view, "-") << what;
        return;
    }
    const double a = std::strtod(view.c_str(), nullptr), b = std::strtod(order.c_str(), nullptr);
    EXPECT_NEAR(a, b, 6e-4 * std::fabs(b)) << what << ": view " << view << ", order " << order;
}

TEST(AccuracyView, SameNumbersAsTheOrderRecord)
{
    struct Case {
        const char* name;
        int equation;
        const char* keys; // after F2 PgDn: the view's h is half the catalogue's step
        const char* options; // of odelab order beside --to and --halvings
    };
    const Case cases[] = {
        { "equation 4 in float", 4, "", "" },
        { "equation 4 in double", 4, " Enter", " --precision double" },
        { "equation 4, X1 two tenths nearer", 4, " Left Left", "" },
        { "system 10", 10, "", "" },
        { "equation 2 in double", 2, " Enter", " --precision double" },
    };
    const char* names[] = { "Euler", "Heun", "Runge-Kutta" };
    const char* csv_names[] = { "euler", "heun", "rk4" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto texts = screen_texts(experiment(c.equation) + " F2 PgDn" + c.keys);
        const std::string to = beside(texts, "X1 =", 0, 440);
        const std::string halvings = beside(texts, "halvings:", 0, 600);
        ASSERT_FALSE(to.empty());
        ASSERT_FALSE(halvings.empty());
        const std::string args = shell_quote(ODELAB_BINARY) + " --data "
            + shell_quote(ODELAB_DATA_DIR) + " order --equation " + std::to_string(c.equation)
            + " --to " + to + " --halvings " + std::to_string(std::atoi(halvings.c_str()) + 1)
            + c.options;
        const auto report = run_command(args + " 2>&1");
        const auto csv = run_command(args + " --csv - 2>&1");
        ASSERT_EQ(report.status, 0) << report.out;
        ASSERT_EQ(csv.status, 0) << csv.out;
        // The slopes of the three fixed-step methods, then the controlled
        // method's exponent (its line is there only when it was fitted).
        const auto slopes = words_of_line(report.out, "slope");
        ASSERT_EQ(slopes.size(), 4u) << report.out;
        int fitted = 0;
        for (int m = 0; m < 3; ++m) {
            const std::string view = beside(texts, names[m], 0, 566);
            if (slopes[1 + m] == "-") {
                EXPECT_EQ(view, "-") << names[m];
            } else {
                ++fitted;
                EXPECT_EQ(view, slopes[1 + m]) << names[m];
            }
            // The error at h and its estimate: the second row of the table.
            const auto row = csv_row(csv.out, csv_names[m], 1);
            ASSERT_GT(row.size(), 6u) << csv.out;
            expect_same_number(beside(texts, names[m], 1, 486), row[4], "error at h");
            expect_same_number(beside(texts, names[m], 2, 486), row[6], "estimate");
        }
        EXPECT_GE(fitted, 2) << "too few slopes to hold the view to";
        const auto exponent = words_of_line(report.out, "exponent");
        const std::string view = beside(texts, "Controlled", 0, 566);
        if (exponent.size() >= 2)
            EXPECT_EQ(view, exponent[1]);
        else
            EXPECT_EQ(view, "-");
        const auto controlled = csv_row(csv.out, "controlled", 0);
        ASSERT_GT(controlled.size(), 4u);
        expect_same_number(beside(texts, "Controlled", 1, 486), controlled[4], "controlled error");
    }
}

// Every key of the view, then Esc: the experiment screen as it was.
TEST(AccuracyView, EscPutsTheScreenBack)
{
    const std::string before = experiment(4);
    const auto plain = run_odelab(before, ODELAB_DATA_DIR);
    const auto back
        = run_odelab(before + " F2 PgUp PgDn PgDn Enter Left Right Left Home Esc", ODELAB_DATA_DIR);
    ASSERT_TRUE(plain.has_image);
    ASSERT_TRUE(back.has_image);
    EXPECT_TRUE(testing_support::same_picture(back.image, plain.image));
}

} // namespace
