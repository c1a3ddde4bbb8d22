/*
 * Starts the platform in its headless and its keyless form and checks what that leaves behind: the
 * installed back end, the working directory and the key buffer's source. These belong to the whole
 * process, so the tests put them back, the fixture in TearDown and the keyless tests by
 * platform_reset.
 */
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/reset.h"
#include "platform/scripted/scripted_display.h"
#include "platform/start.h"
#include "tests/support/test_support.h"

namespace {

// Remembers the working directory, since a start with a data directory changes it, and drops the
// installed display after the test.
class PlatformStartTest : public testing::Test {
protected:
    void SetUp() override { m_cwd = std::filesystem::current_path(); }
    void TearDown() override
    {
        set_backend(nullptr);
        std::filesystem::current_path(m_cwd);
    }
    std::filesystem::path m_cwd;
};

TEST_F(PlatformStartTest, HeadlessChangesToDataAndKeepsOutputInTheStartDirectory)
{
    testing_support::TempDir start;
    testing_support::TempDir data;
    // Must come before platform_start, which resolves the relative `out` against the directory
    // current at that time.
    start.enter();
    Options o;
    o.headless = true;
    o.out = "screen.png";
    o.data = data.path();
    std::string error;
    ASSERT_TRUE(platform_start(o, error)) << error;
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(data.path()));
    // The cast gives null both when there is no back end and when it is of another type.
    auto* d = dynamic_cast<ScriptedDisplay*>(backend());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::filesystem::path(d->out_path()).parent_path(),
        std::filesystem::canonical(start.path()));
    // No keys were given, so the script is at its end from the start.
    EXPECT_TRUE(d->used_up());
}

TEST_F(PlatformStartTest, MissingDataDirectoryIsRefused)
{
    Options o;
    o.headless = true;
    o.out = "screen.png";
    o.data = "/no/such/odelab/data";
    std::string error;
    EXPECT_FALSE(platform_start(o, error));
    EXPECT_NE(error.find("/no/such/odelab/data"), std::string::npos);
    // A refused start must not leave a display installed.
    EXPECT_EQ(backend(), nullptr);
}

// The record commands' display: no key ever comes, and a blocking read ends
// the command through the program's end, status 1 with its message.
TEST(KeylessStartDeathTest, BlockingReadEndsWithStatusOneAndTheMessage)
{
    const struct {
        const char* read;
        int (*call)();
    } reads[] = {
        { "getch", [] { return getch(); } },
        { "bioskey(0)", [] { return bioskey(0); } },
    };
    for (const auto& r : reads) {
        // EXPECT_EXIT makes the read in a child process, so its exit leaves this one running with
        // the display still installed. Hence a reset before each start and one after the loop.
        platform_reset();
        platform_start_keyless("odelab: the data files cannot be used");
        EXPECT_EXIT(
            r.call(), testing::ExitedWithCode(1), "^odelab: the data files cannot be used\n$")
            << r.read;
    }
    platform_reset();
}

TEST(KeylessStart, NoKeyIsEverSeenAndDelaysTakeNoTime)
{
    platform_reset();
    platform_start_keyless("unused");
    ASSERT_NE(backend(), nullptr);
    EXPECT_EQ(kbd::source(), backend()) << "the back end is the key buffer's source";
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(kbhit(), 0);
    // bioskey(1) asks without waiting, so it returns 0 here, where bioskey(0) would end the
    // program.
    EXPECT_EQ(bioskey(1), 0);
    delay(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    // The source has no keys, so getch can return only because it finds this one in the buffer.
    kbd::push_key(0x1E61);
    EXPECT_EQ(getch(), 'a') << "a key pushed into the buffer is still read";
    platform_reset();
    EXPECT_EQ(kbd::source(), nullptr) << "no back end, no source";
}

} // namespace
