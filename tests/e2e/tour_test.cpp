// The screen tour as stored pictures: every screen tools/render-screens
// makes, in colour (NAME.png) and monochrome (NAME-mono.png), rendered by
// the built program and compared with its reference in tour_data/expected/
// by decoded pixels (size and palette index of every pixel; the PNG bytes
// may differ). A mismatch leaves SCREEN's actual and difference pictures in
// the build tree's test-output/ as TourTest.<test>-SCREEN-actual.png and
// -diff.png and names them.
//
// A change of behaviour is a reviewed change of these pictures. After such a
// change,
//     ODELAB_UPDATE_REFERENCES=1 ctest -R tour
// (in the build directory) writes the screens that differ or are new into
// tests/e2e/tour_data/expected/ and removes the references of screens the
// tour no longer makes; look at them and commit them with the change.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/references.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::files_ending_in;
using testing_support::shell_quote;

const std::string kExpected = std::string(ODELAB_TEST_DATA) + "/tour_data/expected";

class TourTest : public testing::Test {
protected:
    // The tour is rendered once for the suite, by render-screens itself, so
    // that its key scripts are the only ones.
    static void SetUpTestSuite()
    {
        s_out = new testing_support::TempDir;
        s_render = testing_support::run_command(
            shell_quote(std::string(ODELAB_SOURCE_DIR) + "/tools/render-screens") + " "
            + shell_quote(ODELAB_BUILD_DIR) + " " + shell_quote(s_out->path()) + " 2>&1");
    }
    static void TearDownTestSuite()
    {
        delete s_out;
        s_out = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(s_render.status, 0) << "render-screens failed:\n" << s_render.out;
    }

    static std::vector<std::string> rendered() { return files_ending_in(s_out->path(), ".png"); }

    static testing_support::TempDir* s_out;
    static testing_support::RunResult s_render;
};

testing_support::TempDir* TourTest::s_out = nullptr;
testing_support::RunResult TourTest::s_render;

// Every screen of the tour, pixel for pixel as its reference; one failure
// for each screen that differs.
TEST_F(TourTest, EveryScreenIsItsReferencePicture)
{
    const std::vector<std::string> screens = rendered();
    ASSERT_GT(screens.size(), 100u)
        << "render-screens made only " << screens.size() << " screens:\n"
        << s_render.out;
    for (const std::string& file : screens) {
        const std::string name = file.substr(0, file.size() - 4);
        EXPECT_TRUE(testing_support::same_picture_as_reference(
            s_out->path() + "/" + file, kExpected + "/" + file, name));
    }
}

// The references are the tour: no screen without a reference, no reference
// of a screen the tour does not make. When updating, a reference without a
// screen is removed (the new screens are written by the test above).
TEST_F(TourTest, EveryScreenHasAReferenceAndEveryReferenceAScreen)
{
    const std::vector<std::string> screens = rendered();
    const std::vector<std::string> references = files_ending_in(kExpected, ".png");
    for (const std::string& file : references)
        if (!std::binary_search(screens.begin(), screens.end(), file)) {
            if (testing_support::updating_references()) {
                std::filesystem::remove(kExpected + "/" + file);
                std::printf("reference removed: %s\n", file.c_str());
            } else {
                ADD_FAILURE() << "the reference " << file
                              << " is of no screen of render-screens (ODELAB_UPDATE_REFERENCES=1 "
                                 "removes it)";
            }
        }
    if (testing_support::updating_references())
        return;
    for (const std::string& file : screens)
        EXPECT_TRUE(std::binary_search(references.begin(), references.end(), file))
            << "render-screens makes " << file << ", which has no reference in " << kExpected;
}

} // namespace
