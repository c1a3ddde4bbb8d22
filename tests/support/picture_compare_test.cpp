// The picture comparison of the tests: the count and summary of a mismatch,
// and the actual and difference pictures it leaves to look at.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/picture_compare.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::compare_pictures;
using testing_support::kDiffDark;
using testing_support::kDiffLight;
using testing_support::kDiffMarker;
using testing_support::TempDir;

// A picture from rows of hexadecimal digits, one digit a pixel.
IndexedImage picture(std::initializer_list<const char*> rows)
{
    IndexedImage p;
    for (const char* row : rows) {
        p.width = static_cast<int>(std::string(row).size());
        for (const char* c = row; *c; ++c)
            p.pixels.push_back(static_cast<uint8_t>(std::stoi(std::string(1, *c), nullptr, 16)));
        ++p.height;
    }
    return p;
}

IndexedImage read_back(const std::string& path)
{
    IndexedImage p;
    std::string error;
    EXPECT_TRUE(read_indexed_png(path, p, &error)) << path << ": " << error;
    return p;
}

TEST(PictureCompareTest, MismatchWritesTheActualAndTheDifferencePicture)
{
    TempDir dir;
    const IndexedImage expected = picture({ "0123", "4567", "89AF", "0000" });
    const IndexedImage actual = picture({ "0123", "4F67", "89AF", "000D" });
    const auto c = compare_pictures(actual, expected, dir.file("out"), "case", 10, 30);
    EXPECT_EQ(c.differing, 2);
    // The summary names each differing pixel at its screen place.
    EXPECT_EQ(c.summary, "2 pixels differ: (11,31) got 15 want 5 (13,33) got 13 want 0");
    ASSERT_EQ(c.actual_path, dir.file("out") + "/case-actual.png");
    ASSERT_EQ(c.diff_path, dir.file("out") + "/case-diff.png");

    const IndexedImage written = read_back(c.actual_path);
    EXPECT_EQ(written.width, 4);
    EXPECT_EQ(written.height, 4);
    EXPECT_EQ(written.pixels, actual.pixels);
    // Wrong pixels in the marker colour; the rest of the expected picture
    // greyed: dark colours dark grey, light ones light grey, black black.
    const uint8_t M = kDiffMarker, d = kDiffDark, l = kDiffLight;
    const IndexedImage diff = read_back(c.diff_path);
    EXPECT_EQ(diff.width, 4);
    EXPECT_EQ(diff.height, 4);
    EXPECT_EQ(
        diff.pixels, (std::vector<uint8_t> { 0, d, d, d, d, M, d, l, d, l, l, l, 0, 0, 0, M }));
    EXPECT_EQ(M, 13) << "bright magenta";
}

TEST(PictureCompareTest, SamePicturesWriteNothing)
{
    TempDir dir;
    const IndexedImage p = picture({ "12", "34" });
    const auto c = compare_pictures(p, p, dir.file("out"), "same");
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.summary, "");
    EXPECT_EQ(c.actual_path, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

TEST(PictureCompareTest, PixelsOnlyOnePictureHasCountAsWrong)
{
    TempDir dir;
    const IndexedImage expected = picture({ "11", "11" });
    const IndexedImage actual = picture({ "111", "111" });
    const auto c = compare_pictures(actual, expected, dir.path(), "wide");
    EXPECT_EQ(c.differing, 2);
    EXPECT_NE(c.summary.find("(2,0) got 1 want -1"), std::string::npos) << c.summary;
    EXPECT_NE(c.summary.find("sizes 3 x 2 and 2 x 2"), std::string::npos) << c.summary;
    const IndexedImage diff = read_back(c.diff_path);
    EXPECT_EQ(diff.width, 3);
    EXPECT_EQ(diff.pixels,
        (std::vector<uint8_t> {
            kDiffDark, kDiffDark, kDiffMarker, kDiffDark, kDiffDark, kDiffMarker }));
}

TEST(PictureCompareTest, SummaryStopsAtEightPixels)
{
    TempDir dir;
    const auto c = compare_pictures(
        picture({ "1111111111" }), picture({ "0000000000" }), dir.path(), "many");
    EXPECT_EQ(c.differing, 10);
    EXPECT_EQ(c.summary.rfind("10 pixels differ:", 0), 0u) << c.summary;
    EXPECT_NE(c.summary.find("(7,0)"), std::string::npos);
    EXPECT_EQ(c.summary.find("(8,0)"), std::string::npos);
}

// The assertion the tests use names both pictures in its failure, and they
// are there in the build tree's test-output folder.
TEST(PictureCompareTest, FailedAssertionNamesTheWrittenPictures)
{
    const testing::AssertionResult r
        = testing_support::same_picture(picture({ "12" }), picture({ "13" }), 5, 6);
    ASSERT_FALSE(r);
    const std::string message = r.message();
    EXPECT_EQ(message.rfind("1 pixels differ: (6,6) got 2 want 3", 0), 0u) << message;
    const std::string stem = testing_support::test_output_dir()
        + "/PictureCompareTest.FailedAssertionNamesTheWrittenPictures-1";
    for (const std::string& path : { stem + "-actual.png", stem + "-diff.png" }) {
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(testing_support::same_picture(picture({ "12" }), picture({ "12" })));
}

} // namespace
