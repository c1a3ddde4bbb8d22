/*
 * Drives the two error reporters, Error on standard output and Errorg on the graphics screen, and
 * checks what they show and how many keys they take. The tests queue their keys first, call the
 * reporter, then inspect the captured text or the framebuffer. The fixture resets the graphics,
 * configuration and keyboard state and installs a backend that counts blocking waits, so a
 * reporter that finds its keys queued leaves the count at 0.
 */
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/config.h"
#include "app/errors.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

// The low byte is the character, 0x0D for Enter and 0x61 for 'a'. F10 has 0 there, which marks an
// extended key that is read as two codes.
constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kLetterA = 0x1E61;
constexpr uint16_t kF10 = 0x4400;

// Counts the blocking reads that found no key, and answers each with Enter
// so that a reporter that waits once too often still returns.
class CountingBackend : public Backend {
public:
    explicit CountingBackend(int& waits)
        : m_waits(waits)
    { }
    void wait_key() override
    {
        ++m_waits;
        kbd::push_key(kEnter);
    }
    bool poll_key() override { return false; }
    void delay(unsigned) override { }

private:
    int& m_waits;
};

class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphics_reset();
        config_reset();
        kbd::reset();
        set_backend(std::make_unique<CountingBackend>(waits));
    }
    void TearDown() override
    {
        set_backend(nullptr);
        kbd::reset();
    }

    // Starts a colour screen filled with `colour`.
    void start_screen(int driver, int mode, int colour)
    {
        initgraph(&driver, &mode, "");
        kcr = driver == EGA;
        pxmax = getmaxx();
        pymax = getmaxy();
        screen().fill(static_cast<uint8_t>(colour));
    }

    int waits = 0;
};

struct LitBox {
    // The inverted limits let the first match set all four bounds. With no match x1 stays INT_MIN
    // and passes an upper-bound check, so the tests also check x0 or a lower bound.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    long count = 0;
};
LitBox pixels_of(uint8_t value)
{
    LitBox b;
    const Framebuffer& f = screen();
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            if (f.at(x, y) == value) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

TEST_F(ErrorsTest, ErrorPrintsTheNumberAndTakesOneKey)
{
    kbd::push_key(kLetterA);
    kbd::push_key(kEnter);
    testing::internal::CaptureStdout();
    Error(100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error number: 100\n");
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(kbd::pending(), 1);
}

TEST_F(ErrorsTest, ErrorgClearsExactlyTheBoxAndWritesInsideIt)
{
    start_screen(EGA, EGAHI, 2);
    kbd::push_key(kF10);
    Errorg(27);

    // The box (290,150)-(450,170) is cleared; its neighbours keep colour 2.
    const Framebuffer& f = screen();
    EXPECT_EQ(f.at(290, 150), 0);
    EXPECT_EQ(f.at(450, 170), 0);
    EXPECT_EQ(f.at(290, 170), 0);
    EXPECT_EQ(f.at(450, 150), 0);
    EXPECT_EQ(f.at(289, 160), 2);
    EXPECT_EQ(f.at(451, 160), 2);
    EXPECT_EQ(f.at(300, 149), 2);
    EXPECT_EQ(f.at(300, 171), 2);
    // 161 x 21 cleared pixels, some taken by the white text.
    const LitBox text = pixels_of(15);
    // White pixels replace cleared ones inside the box, so the two counts together make 3381. Text
    // straying outside would push the count of colour 2 below 220619.
    EXPECT_EQ(pixels_of(0).count + text.count, 161L * 21);
    EXPECT_EQ(pixels_of(2).count, 640L * 350 - 161 * 21);

    // "Error: 27" in 8 x 8 cells from x = 300, their bottom row 167.
    EXPECT_EQ(text.x0, 300);
    // Nine characters from x = 300 put the last cell at 364 to 371, where the rightmost lit pixel
    // must fall.
    EXPECT_LT(text.x1, 300 + 9 * 8);
    EXPECT_GE(text.x1, 300 + 8 * 8);
    EXPECT_EQ(text.y0, 160);
    EXPECT_LE(text.y1, 167);
}

TEST_F(ErrorsTest, ErrorgUsesTheDefaultFontWhateverStyleWasLeftBehind)
{
    start_screen(EGA, EGAHI, 2);
    settextstyle(SMALL_FONT, VERT_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(3);
    kbd::push_key(kF10);
    Errorg(5);
    const LitBox text = pixels_of(15);
    EXPECT_EQ(text.x0, 300);
    EXPECT_EQ(text.y0, 160);
    EXPECT_LE(text.y1, 167);
    EXPECT_EQ(getcolor(), 3);
}

TEST_F(ErrorsTest, ErrorgCutsALongNumberToTheBuffer)
{
    start_screen(EGA, EGAHI, 0);
    kbd::push_key(kF10);
    Errorg(INT_MIN);
    // 14 characters at most: "Error: -214748".
    const LitBox text = pixels_of(15);
    EXPECT_LT(text.x1, 300 + 14 * 8);
    EXPECT_GE(text.x1, 300 + 13 * 8);
}

TEST_F(ErrorsTest, ErrorgRestoresTheFullScreenViewport)
{
    start_screen(EGA, EGAHI, 0);
    kbd::push_key(kF10);
    Errorg(1);
    // With the viewport still on the box these points would be shifted or clipped.
    putpixel(5, 5, 9);
    putpixel(639, 349, 9);
    EXPECT_EQ(screen().at(5, 5), 9);
    EXPECT_EQ(screen().at(639, 349), 9);
}

TEST_F(ErrorsTest, ErrorgOnMonochromeIgnoresTheLayoutOffset)
{
    start_screen(HERCMONO, HERCMONOHI, 1);
    // A box moved by this offset would start at x = 330 and leave (290,150) at 1.
    Dx = 40;
    kbd::push_key(kF10);
    Errorg(2);
    EXPECT_EQ(screen().at(290, 150), 0);
    EXPECT_EQ(screen().at(289, 150), 1);
    EXPECT_EQ(screen().at(451, 170), 1);
    // Text and background are both 1 on this screen, so only the inside of the box is searched.
    long text = 0;
    for (int y = 151; y < 170; ++y)
        for (int x = 291; x < 450; ++x)
            text += screen().at(x, y);
    EXPECT_GT(text, 0);
    for (int x = 290; x <= 450; ++x)
        EXPECT_EQ(screen().at(x, 168), 0) << x;
}

// The letter gives one code, so the second read blocks once and takes the Enter that the backend
// pushes.
TEST_F(ErrorsTest, ErrorgNeedsTwoKeyCodes)
{
    struct Case {
        const char* name;
        uint16_t key;
        int waits; // blocking reads that found the buffer empty
    };
    const Case cases[] = {
        { "one ordinary key is not enough", kLetterA, 1 },
        { "one extended key gives both codes", kF10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_screen(EGA, EGAHI, 0);
        kbd::reset();
        // SetUp runs once for the whole test, so each row clears the buffer and the counter
        // itself.
        waits = 0;
        kbd::push_key(c.key);
        Errorg(3);
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(kbd::pending(), 0);
    }
}

} // namespace
