// The program's lab: the web page's check reads the form as the command
// line is read and says the same, and a refused lab, or a checked one,
// leaves the open lab and the catalogue's state as they were.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/lab_start.h"
#include "experiment/lab.h"
#include "numeric/lab_file.h"
#include "platform/texts.h"
#include "plot/catalogue.h"
#include "tests/support/test_support.h"

namespace {

TEST(LabStart, ThePagesCheckSaysWhatTheCommandLineSays)
{
    // The messages of the English edition.
    set_language(Language::en);
    const struct {
        std::vector<std::string> arguments;
        // The whole expected message, compared character for character; empty means the arguments
        // are accepted. The first case is accepted although sqrt(y) has no real value where the
        // range goes below y = 0.
        std::string problem;
    } cases[] = {
        { { "--rhs=y' = sqrt(y) - x", "--x=-1,3", "--y=-1,3" }, "" },
        { { "--rhs=y' = x", "--step=0,1" },
            "--step: \"0,1\" is not a number (write a decimal point, not a comma: 0.1)" },
        { { "--rhs=y' = x", "--x=-1,5,3" },
            "--x: \"-1,5,3\" is not a point X,Y (write a decimal point, not a comma: 0.5,1.5)" },
        { { "--rhs=y' = x", "--start=0" }, "--start: \"0\" is not a point X,Y" },
        { { "--rhs=y' = x", "--y=1,1e39" }, "--y: 1e39 is beyond the range of float" },
        { { "--rhs=y' = x", "--x=1,-1" }, "--x: the range [1, -1] needs min < max" },
        { { "--rhs=y' = x", "--start=5,0" }, "--start: (5, 0) is not inside the ranges" },
        { { "--rhs=y' = z*2" },
            "--rhs: column 6: unknown name \"z\" (known: x, y, pi and the functions sqrt, exp, "
            "log, sin, cos, tan, atan, asin, acos, abs)" },
        { { "--rhs=" }, "--rhs: column 1: the formula is empty" },
        { { "--x=1,2" }, "--x belongs to --rhs" },
    };
    for (const auto& c : cases) {
        // Reads the first argument, so a case must have at least one. Cases with the same --rhs
        // are told apart by their expected message.
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(check_lab_arguments(c.arguments), c.problem);
    }
}

TEST(LabStart, ThePagesLabFileIsHeldToTheProgramsLimit)
{
    // The messages of the English edition.
    set_language(Language::en);
    const std::string good = "[[equation]]\nname = \"e\"\nrhs = \"y' = 1\"\n";
    EXPECT_EQ(check_lab_text(good), "");
    EXPECT_EQ(check_lab_text(good + "x = [1]\n"), "lab.toml:4:5: x: expected two numbers [A, B]");
    // The 2 taken off is the "#" and the closing newline, so the file comes to exactly
    // max_lab_file bytes. The padding is a TOML comment and leaves the content as it was.
    const std::string padded = good + "#" + std::string(max_lab_file - good.size() - 2, 'x') + "\n";
    ASSERT_EQ(padded.size(), max_lab_file);
    EXPECT_EQ(check_lab_text(padded), "");
    // One more space changes nothing in the syntax, so only the size can refuse this text.
    EXPECT_EQ(check_lab_text(padded + " "), "lab.toml: cannot read the lab file: larger than 1 MB");
}

// The state a lab may change: the open lab and the catalogue's current
// equation.
struct LabState {
    Lab lab;
    int lab_equation;
    int16_t prim;
    equation current;

    // The values follow the order in which the fields are declared; the lab is copied whole, so
    // later changes to current_lab do not reach the snapshot.
    static LabState now() { return { current_lab, current_lab_equation, N_prim, origin }; }

    void expect_same(const LabState& was) const
    {
        // Stops this function before the loop would index past the shorter list; the calling test
        // itself goes on.
        ASSERT_EQ(lab.equations.size(), was.lab.equations.size());
        EXPECT_EQ(lab.title, was.lab.title);
        for (size_t i = 0; i < lab.equations.size(); ++i) {
            EXPECT_EQ(lab.equations[i].rhs_text, was.lab.equations[i].rhs_text);
            EXPECT_EQ(lab.equations[i].min_x, was.lab.equations[i].min_x);
            EXPECT_EQ(lab.equations[i].step, was.lab.equations[i].step);
        }
        EXPECT_EQ(lab_equation, was.lab_equation);
        EXPECT_EQ(prim, was.prim);
        // Compares bytes, which covers the whole struct without naming its fields; 0 and -0 count
        // as different here.
        EXPECT_EQ(std::memcmp(&current, &was.current, sizeof current), 0);
    }
};

TEST(LabStart, ARefusedOrCheckedLabChangesNothing)
{
    testing_support::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    dir.write("bad.toml", "[[equation]]\nname = \"e\"\nrhs = \"y' = q\"\n");
    dir.write("good.toml", "[[equation]]\nname = \"e\"\nrhs = \"y' = 2\"\n");

    LabInput rhs;
    rhs.rhs_given = true;
    rhs.rhs.rhs = "y' = x";
    LabInput bad_rhs = rhs;
    bad_rhs.rhs.rhs = "y' = (x";
    LabInput bad_range = rhs;
    bad_range.rhs.x_given = true;
    // Only the lower bound is set; the upper one keeps its default, and the case counts on the
    // resulting input being refused.
    bad_range.rhs.x[0] = 3;
    LabInput in_dir, bad_file, unnamed, good_file;
    // unnamed gets the flag but no path, so it stands for a lab option without a file name.
    in_dir.lab_given = bad_file.lab_given = unnamed.lab_given = good_file.lab_given = true;
    in_dir.lab = dir.file("dir");
    bad_file.lab = dir.file("bad.toml");
    good_file.lab = dir.file("good.toml");

    // From the catalogue, and from an open lab on its second equation.
    for (bool lab_first : { false, true }) {
        SCOPED_TRACE(lab_first ? "a lab open" : "the catalogue");
        // The first round ends with good.toml open, so the second has to start from a reset too.
        lab_reset();
        N_prim = 7;
        origin.minX = -1.5;
        origin.H0 = 0.25f;
        std::string error;
        if (lab_first) {
            ASSERT_TRUE(open_start_lab(rhs, error)) << error;
            // A second equation makes index 1 valid. With it current, a refusal that put the index
            // back to 0 or replaced the list would show.
            current_lab.equations.push_back(current_lab.equations[0]);
            current_lab_equation = 1;
        }
        // Taken after the setup, since opening the lab may itself change what is compared.
        const LabState was = LabState::now();
        for (const LabInput* refused : { &bad_rhs, &bad_range, &in_dir, &bad_file, &unnamed }) {
            // Without this, the message of the previous refusal would satisfy the check that this
            // one gave its own.
            error.clear();
            EXPECT_FALSE(open_start_lab(*refused, error));
            EXPECT_FALSE(error.empty());
            LabState::now().expect_same(was);
        }
        // The page's checks of a good lab do not open it.
        EXPECT_EQ(check_lab_arguments({ "--rhs=y' = 2*x" }), "");
        LabState::now().expect_same(was);
        EXPECT_EQ(check_lab_text("[[equation]]\nname = \"e\"\nrhs = \"y' = 3\"\n"), "");
        LabState::now().expect_same(was);
        // A good one is opened.
        ASSERT_TRUE(open_start_lab(good_file, error)) << error;
        // The new lab replaces the open one: in the second round two equations become one. It also
        // guards the index below.
        ASSERT_EQ(current_lab.equations.size(), 1u);
        EXPECT_EQ(current_lab.equations[0].rhs_text, "y' = 2");
    }
    lab_reset();
}

} // namespace
