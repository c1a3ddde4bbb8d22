// The parameters you turn, through the whole program: mu of the Van der Pol
// lab turned on the screen (F6) from 1 to 3 gives the screen, runs and
// equilibria of a lab file with mu = 3, pixel for pixel, and --param mu=3 its
// rows in `table`; Esc leaves the screen as it was; the catalogue's equations
// say on the status line that they have none; a refused --param is one line.
#include <gtest/gtest.h>
#include <string>

#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command_apart;
using testing_support::run_odelab;
using testing_support::shell_quote;

const std::string shipped = std::string(ODELAB_SOURCE_DIR) + "/data/labs/limit_cycle.toml";

// The shipped lab with mu's value replaced.
std::string lab_with_mu(const testing_support::TempDir& dir, const std::string& mu)
{
    std::string text = testing_support::read_file(shipped);
    const std::string from = "value = 1, min = 0";
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, from.size(), "value = " + mu + ", min = 0");
    const std::string path = dir.file("mu" + mu + ".toml");
    testing_support::write_file(path, text);
    return path;
}

std::string presses(const char* key, int n)
{
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += std::string(key) + " ";
    return keys;
}

// The field, a Runge-Kutta run paused and ended, then the equilibria (F5).
const std::string field_run_equilibria
    = "Down Enter " + presses("Down", 7) + "Enter Enter poll:300000 Esc Esc F5";
const std::string lab_screen = "x Down Down Enter Enter ";

TEST(ParameterView, TurnedOnTheScreenIsTheLabFileWithTheValue)
{
    testing_support::TempDir dir;
    const std::string lab = "--lab " + shell_quote(shipped);
    const auto turned = run_odelab(
        lab_screen + "F6 " + presses("Right", 21) + "Left Enter " + field_run_equilibria,
        ODELAB_DATA_DIR, lab);
    const auto written = run_odelab(lab_screen + field_run_equilibria, ODELAB_DATA_DIR,
        "--lab " + shell_quote(lab_with_mu(dir, "3")));
    const auto untouched = run_odelab(lab_screen + field_run_equilibria, ODELAB_DATA_DIR, lab);
    ASSERT_TRUE(turned.has_image && written.has_image && untouched.has_image);
    EXPECT_EQ(turned.run.status, 0) << turned.run.err;
    EXPECT_TRUE(testing_support::same_picture(turned.image, written.image));
    EXPECT_FALSE(testing_support::same_picture(turned.image, untouched.image));
    // F6 at once applies as Enter does; Esc leaves everything as it was.
    const auto by_f6
        = run_odelab(lab_screen + "F6 " + presses("Right", 20) + "F6 " + field_run_equilibria,
            ODELAB_DATA_DIR, lab);
    const auto left
        = run_odelab(lab_screen + "F6 " + presses("Right", 20) + "Esc " + field_run_equilibria,
            ODELAB_DATA_DIR, lab);
    ASSERT_TRUE(by_f6.has_image && left.has_image);
    EXPECT_TRUE(testing_support::same_picture(by_f6.image, written.image));
    EXPECT_TRUE(testing_support::same_picture(left.image, untouched.image));
}

TEST(ParameterView, TheCatalogueSaysItHasNone)
{
    for (const char* lang : { "en", "ru" }) {
        SCOPED_TRACE(lang);
        testing_support::TempDir dir;
        const std::string extra = std::string("--lang ") + lang;
        const auto said = run_odelab("x Down Down Enter Enter F6", ODELAB_DATA_DIR,
            extra + " --text-log " + shell_quote(dir.file("texts")));
        const auto before = run_odelab("x Down Down Enter Enter", ODELAB_DATA_DIR, extra);
        const auto after = run_odelab("x Down Down Enter Enter F6 Esc", ODELAB_DATA_DIR, extra);
        ASSERT_TRUE(said.has_image && before.has_image && after.has_image);
        // Only the status line changes, and Esc puts it back.
        EXPECT_TRUE(testing_support::same_picture(
            said.image, before.image, testing_support::Rect { 0, 0, 639, 330 }));
        EXPECT_FALSE(testing_support::same_picture(said.image, before.image));
        EXPECT_TRUE(testing_support::same_picture(after.image, before.image));
        std::vector<testing_support::ScreenEntry> texts;
        std::string error;
        ASSERT_TRUE(testing_support::parse_screen_texts(
            testing_support::read_file(dir.file("texts")), texts, error))
            << error;
        bool found = false;
        for (const auto& e : texts)
            found = found
                || e.text.find(std::string(lang) == "en" ? "no parameters" : "ESC")
                    != std::string::npos;
        EXPECT_TRUE(found);
    }
}

TEST(ParameterView, ParamGivesTheRowsOfTheLabFileWithTheValue)
{
    testing_support::TempDir dir;
    const std::string odelab = shell_quote(ODELAB_BINARY) + " table --equation 1 --lab ";
    const auto given = run_command_apart(odelab + shell_quote(shipped) + " --param mu=3");
    const auto written = run_command_apart(odelab + shell_quote(lab_with_mu(dir, "3")));
    const auto untouched = run_command_apart(odelab + shell_quote(shipped));
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_FALSE(given.out.empty());
    EXPECT_EQ(given.out, written.out);
    EXPECT_NE(given.out, untouched.out);
}

TEST(ParameterView, ARefusedParamIsOneLine)
{
    const struct {
        const char* param;
        const char* words;
    } cases[] = {
        { "mu=6", "--param mu: 6 is outside [0, 5]" },
        { "nu=1", "--param: the lab has no parameter \"nu\" (its parameters: mu)" },
        { "mu", "--param: \"mu\" is not NAME=VALUE" },
        { "mu=0,5", "(write a decimal point, not a comma: 0.1)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        const std::string lab = " --lang en --lab " + shell_quote(shipped) + " --param " + c.param;
        // The program ends as for a bad lab, with status 1; a record command with 2.
        const auto program = run_command_apart(shell_quote(ODELAB_BINARY) + " --lang en"
            + " --headless --keys x --out - --data " + shell_quote(ODELAB_DATA_DIR) + lab);
        const auto record = run_command_apart(
            shell_quote(ODELAB_BINARY) + " --lang en equilibria --equation 1" + lab);
        EXPECT_EQ(program.status, 1);
        EXPECT_EQ(record.status, 2);
        EXPECT_NE(record.err.find(c.words), std::string::npos) << record.err;
        EXPECT_EQ(record.err.find('\n'), record.err.size() - 1) << record.err;
        // The program's line, as for any refused lab: on standard error, and
        // on the text screen until a key.
        const std::string line = program.err.substr(0, program.err.find('\n') + 1);
        EXPECT_NE(line.find(c.words), std::string::npos) << program.err;
        EXPECT_EQ(program.err, line + line);
    }
}

} // namespace
