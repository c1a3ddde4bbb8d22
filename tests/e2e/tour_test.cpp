// The screen tour as stored pictures: every screen tools/render-screens
// makes, in colour (NAME.png) and monochrome (NAME-mono.png), in each
// language, rendered by the built program and compared with its reference in
// tour_data/expected/ (Russian) or tour_data/expected/en/ (English) by
// decoded pixels (size and palette index of every pixel; the PNG bytes may
// differ). A mismatch leaves SCREEN's actual and difference pictures in the
// build tree's test-output/ as TourTest.<test>-SCREEN-actual.png and
// -diff.png and names them. The strings of every screen (NAME.texts) are
// checked too: each inside its window and clear of the others.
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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/references.h"
#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::files_ending_in;
using testing_support::shell_quote;

// One rendering of the tour in a language, made once for the whole run.
struct Tour {
    testing_support::TempDir out;
    testing_support::RunResult render;
};

const Tour& tour(const std::string& lang)
{
    static std::map<std::string, std::unique_ptr<Tour>> tours;
    std::unique_ptr<Tour>& t = tours[lang];
    if (!t) {
        t = std::make_unique<Tour>();
        t->render = testing_support::run_command(
            shell_quote(std::string(ODELAB_SOURCE_DIR) + "/tools/render-screens") + " "
            + shell_quote(ODELAB_BUILD_DIR) + " " + shell_quote(t->out.path()) + " " + lang
            + " 2>&1");
    }
    return *t;
}

std::string expected_dir(const std::string& lang)
{
    const std::string dir = std::string(ODELAB_TEST_DATA) + "/tour_data/expected";
    return lang == "ru" ? dir : dir + "/" + lang;
}

std::vector<testing_support::ScreenEntry> screen_texts(const std::string& path)
{
    std::vector<testing_support::ScreenEntry> entries;
    std::string error;
    EXPECT_TRUE(
        testing_support::parse_screen_texts(testing_support::read_file(path), entries, error))
        << path << ": " << error;
    return entries;
}

class TourTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(tour(lang()).render.status, 0) << "render-screens failed:\n"
                                                 << tour(lang()).render.out;
    }

    static std::string lang() { return GetParam(); }
    static std::string out() { return tour(lang()).out.path(); }
    static std::vector<std::string> rendered() { return files_ending_in(out(), ".png"); }
};

// Every screen of the tour, pixel for pixel as its reference; one failure
// for each screen that differs.
TEST_P(TourTest, EveryScreenIsItsReferencePicture)
{
    const std::vector<std::string> screens = rendered();
    ASSERT_GT(screens.size(), 100u)
        << "render-screens made only " << screens.size() << " screens:\n"
        << tour(lang()).render.out;
    for (const std::string& file : screens) {
        const std::string name = file.substr(0, file.size() - 4);
        EXPECT_TRUE(testing_support::same_picture_as_reference(
            out() + "/" + file, expected_dir(lang()) + "/" + file, lang() + "-" + name));
    }
}

// The references are the tour: no screen without a reference, no reference
// of a screen the tour does not make. When updating, a reference without a
// screen is removed (the new screens are written by the test above).
TEST_P(TourTest, EveryScreenHasAReferenceAndEveryReferenceAScreen)
{
    const std::string expected = expected_dir(lang());
    const std::vector<std::string> screens = rendered();
    const std::vector<std::string> references = files_ending_in(expected, ".png");
    for (const std::string& file : references)
        if (!std::binary_search(screens.begin(), screens.end(), file)) {
            if (testing_support::updating_references()) {
                std::filesystem::remove(expected + "/" + file);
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
            << "render-screens makes " << file << ", which has no reference in " << expected;
}

// Every string on every screen lies inside its window and clear of the
// other strings.
TEST_P(TourTest, EveryStringStaysInsideItsWindowAndClearOfTheOthers)
{
    const std::vector<std::string> logs = files_ending_in(out(), ".texts");
    ASSERT_EQ(logs.size(), rendered().size());
    for (const std::string& file : logs) {
        const auto entries = screen_texts(out() + "/" + file);
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
            [](const testing_support::ScreenEntry& e) { return e.kind == 'T'; }))
            << file << " records no string";
        for (const std::string& fault : testing_support::layout_faults(entries))
            ADD_FAILURE() << file << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TourTest, testing::Values("ru", "en"),
    [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// An English screen differs from its Russian screen only where a string or
// a picture of either stands: windows, frames, fields and trajectories are
// the same pixels.
TEST(TourLanguages, EnglishScreensDifferFromTheRussianOnlyUnderTextAndPictures)
{
    const Tour& ru = tour("ru");
    const Tour& en = tour("en");
    ASSERT_EQ(ru.render.status, 0) << ru.render.out;
    ASSERT_EQ(en.render.status, 0) << en.render.out;
    const std::vector<std::string> screens = files_ending_in(ru.out.path(), ".png");
    ASSERT_EQ(screens, files_ending_in(en.out.path(), ".png"));
    for (const std::string& file : screens) {
        IndexedImage a, b;
        ASSERT_TRUE(read_indexed_png(ru.out.path() + "/" + file, a)) << file;
        ASSERT_TRUE(read_indexed_png(en.out.path() + "/" + file, b)) << file;
        ASSERT_EQ(a.width, b.width) << file;
        ASSERT_EQ(a.height, b.height) << file;
        const std::string log = file.substr(0, file.size() - 4) + ".texts";
        const auto ru_texts = screen_texts(ru.out.path() + "/" + log);
        const auto en_texts = screen_texts(en.out.path() + "/" + log);
        long stray = 0;
        std::string first;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.at(x, y) != b.at(x, y)
                    && !testing_support::under_text_or_picture(ru_texts, x, y)
                    && !testing_support::under_text_or_picture(en_texts, x, y)) {
                    if (stray++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y);
                }
        EXPECT_EQ(stray, 0) << file << ": " << stray
                            << " pixels differ away from every string, the first at " << first;
    }
}

} // namespace
