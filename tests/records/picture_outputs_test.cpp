// The picture outputs of the record commands: --png-size read and limited,
// the pictures' places tried before the run, the same file named twice
// refused, the sizes written; the SVG's text in UTF-8 and its scales drawn
// as the experiment screen draws them.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/graphics.h"
#include "plot/plot_window.h"
#include "records/picture.h"
#include "records/session.h"
#include "records/svg.h"
#include "tests/support/references.h"
#include "tests/support/test_support.h"
#include "toolkit/window.h"

namespace {

using testing_support::shell_quote;

// The limits hold for each side and include both ends: 64 and 6400 pass, 63 and 6401 are refused.
// The separator is x in either case. A number as long as 99999999999 is refused as badly formed,
// not as out of limits. On a refusal w and h must still be the 0 they were set to before the call.
TEST(PngSizeTest, TakesWidthByHeightWithinTheLimits)
{
    struct Case {
        const char* text;
        bool ok;
        int w, h;
        const char* message; // a part of the one line
    };
    const Case cases[] = {
        { "1280x960", true, 1280, 960, "" },
        { "64X64", true, 64, 64, "" },
        { "6400x4800", true, 6400, 4800, "" },
        { "63x100", false, 0, 0, "outside 64..6400" },
        { "100x6401", false, 0, 0, "outside 64..6400" },
        { "99999999999x10", false, 0, 0, "not WIDTHxHEIGHT" },
        { "1280", false, 0, 0, "not WIDTHxHEIGHT" },
        { "1280x", false, 0, 0, "not WIDTHxHEIGHT" },
        { "-640x480", false, 0, 0, "not WIDTHxHEIGHT" },
        { "640x480x2", false, 0, 0, "not WIDTHxHEIGHT" },
        { " 640x480", false, 0, 0, "not WIDTHxHEIGHT" },
        { "", false, 0, 0, "not WIDTHxHEIGHT" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        std::string error;
        // The expected message parts are English, so the language is set before the parser writes
        // its error.
        set_language(Language::en);
        EXPECT_EQ(parse_png_size(c.text, w, h, error), c.ok);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        if (!c.ok) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            // rfind with position 0 can match only at the very start, so this checks that the
            // message opens with the option's name. The message itself holds no line break.
            EXPECT_EQ(error.rfind("--png-size: ", 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos);
        }
    }
}

// The _cp866 literals give the bytes of code page 866 that svg_text takes, and the expected
// strings are the UTF-8 of this source. Plain ASCII has the same bytes in both, so those cases
// need no suffix. The control bytes 0x01 and 0x7F each come out as a question mark.
TEST(SvgTextTest, IsUtf8WithXmlCharactersEscaped)
{
    struct Case {
        std::string cp866;
        std::string utf8;
    };
    const Case cases[] = {
        { "Уравнение 6"_cp866, "Уравнение 6" },
        { "Шаг h метода 3 вдоль счёта"_cp866, "Шаг h метода 3 вдоль счёта" },
        { "a < b & c > \"d\"", "a &lt; b &amp; c &gt; &quot;d&quot;" },
        { std::string("\x01tab\x7F"), "?tab?" },
        { "°√№"_cp866, "°√№" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(svg_text(c.cp866), c.utf8) << c.utf8;
}

// The scales of the table picture are drawn by the figure in the screen's
// own layout: the windows 15 and 16 look as window_22_30 draws them, for
// the six-tick and the two-tick (equation 8) scales.
TEST(PictureScalesTest, AreTheExperimentScreensScales)
{
    CommandError error;
    ASSERT_TRUE(open_session(ODELAB_DATA_DIR, error)) << error.text;
    for (int eq : { 2, 6, 8, 13 }) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        take_equation(eq);
        table_picture_begin({ 1 });
        // The pixels are copied here because the loop below draws over the same two windows of the
        // same screen. Without the copy the screen would be compared with itself.
        const std::vector<uint8_t> picture = screen().pixels();
        for (int n : { 15, 16 }) {
            UseWind(n);
            out_wind();
            window_22_30(n);
        }
        const std::vector<uint8_t> program = screen().pixels();
        // Counts the unequal pixels inside the two frames only, as nothing outside them was drawn
        // again. The frames' end coordinates belong to the window, hence <= in both loops.
        long differ = 0;
        for (int n : { 15, 16 }) {
            const window_frame& w = frame[n];
            for (int y = w.starty; y <= w.endy; ++y)
                for (int x = w.startx; x <= w.endx; ++x) {
                    // Pixels lie row by row: on a screen 640 wide, x = 5 and y = 2 is index 2 *
                    // 640 + 5 = 1285.
                    const size_t i = static_cast<size_t>(y) * screen().width() + x;
                    differ += picture[i] != program[i];
                }
        }
        EXPECT_EQ(differ, 0);
        // Every label of the scales is a text of the figure.
        int labels = 0;
        // The whole && chain is one condition that adds 0 or 1. A shape counts if it is a text
        // with something other than spaces and its box lies entirely within window 15.
        for (const Shape& s : picture_figure().shapes())
            labels += s.kind == ShapeKind::text
                && s.text.find_first_not_of(' ') != std::string::npos && s.x0 >= frame[15].startx
                && s.y0 >= frame[15].starty && s.x1 <= frame[15].endx && s.y1 <= frame[15].endy;
        // One text more than the ticks: 2 + 1 = 3 for equation 8, 6 + 1 = 7 for the others.
        EXPECT_EQ(labels, eq == 8 ? 3 : 7);
        table_picture_end(false);
    }
}

// Each test gets its own directory, shared by all its cases. run() changes into it first, so
// relative names such as p.png land there, and it sends standard error to the file err, which
// every run writes anew. err() therefore returns the messages of the latest run only.
class PictureCommandTest : public testing::Test {
protected:
    testing_support::RunResult run(const std::string& args)
    {
        return testing_support::run_command("cd " + shell_quote(dir.path()) + " && "
            + shell_quote(ODELAB_BINARY) + " --lang en " + args + " --data "
            + shell_quote(ODELAB_DATA_DIR) + " 2>" + shell_quote(dir.file("err")));
    }
    std::string err() const { return testing_support::read_file(dir.file("err")); }
    testing_support::TempDir dir;
};

TEST_F(PictureCommandTest, PngSizeGivesThePicturesSize)
{
    struct Case {
        std::string args;
        int w, h;
    };
    const Case cases[] = {
        { "table --equation 4 --steps 5 --png p.png", 1280, 960 },
        { "table --equation 4 --steps 5 --png p.png --png-size 800x600 --svg p.svg", 800, 600 },
        { "order --equation 13 --to 0.5 --png p.png --png-size=2560x1920", 2560, 1920 },
        { "order --equation 13 --to 0.5 --png p.png --png-size 640x350", 640, 350 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The redirection ends up in the middle of the command, since run() appends --data after
        // it; the shell accepts it there. Every case writes the same p.png, and each size differs
        // from the one before, so a picture left over from the previous case would not match.
        ASSERT_EQ(run(c.args + " >/dev/null").status, 0) << err();
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(testing_support::read_rgb_png(dir.file("p.png"), w, h, rgb));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        if (c.args.find("--svg") != std::string::npos) {
            const std::string svg = testing_support::read_file(dir.file("p.svg"));
            // Only width and height follow --png-size; the drawing's own coordinates stay 640 by
            // 350.
            EXPECT_NE(svg.find("width=\"" + std::to_string(c.w) + "\" height=\""
                          + std::to_string(c.h) + "\" viewBox=\"0 0 640 350\""),
                std::string::npos);
        }
    }
}

// Refused with one line and status 2 before anything is computed or
// written.
TEST_F(PictureCommandTest, BadPictureOutputsAreRefusedFirst)
{
    // The arguments pass through the shell, so '' reaches the program as an empty file name. The
    // table case with only --svg - clashes although it names no --csv, because the rows go to
    // standard output by default.
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        { "table --equation 4 --png-size 800x600", "--png-size needs --png or --svg" },
        { "table --equation 4 --png p --png-size 10x10", "--png-size: 10x10 is outside" },
        { "table --equation 4 --svg ''", "--svg needs a file name" },
        { "table --equation 4 --svg nodir/p.svg", "nodir/p.svg" },
        { "order --equation 13 --to 0.5 --svg nodir/p.svg", "nodir/p.svg" },
        { "table --equation 4 --png p --svg p", "--png and --svg name the same file" },
        { "table --equation 4 --csv p --svg p", "--csv and --svg name the same file" },
        { "table --equation 4 --svg -", "--csv and --svg name the same file, standard output" },
        { "order --equation 13 --to 0.5 --svg -",
            "the report and --svg name the same file, standard output" },
        { "order --equation 13 --to 0.5 --csv c --svg c", "--csv and --svg name the same file" },
        // The places are tried before a long run starts.
        { "order --equation 13 --to 0.5 --halvings 20 --svg nodir/p.svg", "nodir/p.svg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        const std::string e = err();
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        // The shell itself creates err for the redirection, so it is the one file allowed. As the
        // directory is shared, a file written by one refused case would fail the later cases too.
        EXPECT_EQ(
            testing_support::files_ending_in(dir.path(), ""), std::vector<std::string> { "err" });
    }
}

} // namespace
