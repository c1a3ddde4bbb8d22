/*
 * Compares what a test produced with a stored reference and gives the verdict as a gtest assertion
 * result. The picture, RGB and text comparisons share one order: load both sides, pass on an exact
 * match, then in update mode copy the actual file over the reference, then fail if there is no
 * reference, and last describe the mismatch. Because the match comes first, an update leaves equal
 * references untouched. Files left by a mismatch take their names from the running test, through
 * output_stem.
 */
#include "tests/support/references.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <png.h>

#include "platform/png_writer.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_support.h"

namespace testing_support {

namespace fs = std::filesystem;

bool updating_references()
{
    // Unset, empty and exactly "0" mean compare; any other value, even "00" or "no", turns
    // updating on.
    const char* v = std::getenv("ODELAB_UPDATE_REFERENCES");
    return v && *v && std::string(v) != "0";
}

std::vector<std::string> files_ending_in(const std::string& dir, const std::string& suffix)
{
    std::vector<std::string> names;
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // The strict size test keeps the subtraction below from wrapping and leaves out a file
        // named just like the suffix.
        if (entry.is_regular_file() && name.size() > suffix.size()
            && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    // Directory iteration has no specified order, so the sort makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string output_stem(const std::string& name)
{
    // Null when no test is running; the stem then starts with "test".
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    stem += "-" + name;
    // Parameterized gtest names contain slashes, which would be taken as directories in a path:
    // suite "A/B", test "C/0" and name "x" give "A_B.C_0-x".
    for (char& ch : stem)
        if (ch == '/')
            ch = '_';
    return stem;
}

namespace {

testing::AssertionResult updated(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::create_directories(fs::path(to).parent_path(), ec);
    // This call sets ec anew, so the check below judges the copy alone; a directory that could not
    // be made shows up as a failed copy.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return testing::AssertionFailure()
            << "cannot write the reference " << to << ": " << ec.message();
    std::printf("reference updated: %s\n", to.c_str());
    return testing::AssertionSuccess();
}

} // namespace

testing::AssertionResult same_picture_as_reference(
    const std::string& actual_path, const std::string& expected_path, const std::string& name)
{
    IndexedImage actual, expected;
    std::string error;
    // Checked before the update branch, so an unreadable actual picture can never replace a
    // reference.
    if (!read_indexed_png(actual_path, actual, &error))
        return testing::AssertionFailure()
            << name << ": no picture " << actual_path << ": " << error;
    const bool have_expected = read_indexed_png(expected_path, expected, &error);
    if (have_expected && differing_pixels(actual, expected) == 0)
        return testing::AssertionSuccess();
    if (updating_references())
        return updated(actual_path, expected_path);
    if (!have_expected)
        return testing::AssertionFailure()
            << name << ": no reference picture " << expected_path << " (" << error
            << "); ODELAB_UPDATE_REFERENCES=1 writes it";
    const PictureComparison c
        = compare_pictures(actual, expected, test_output_dir(), output_stem(name));
    return testing::AssertionFailure()
        << name << ": " << c.summary << "\n  reference: " << expected_path
        << "\n  actual picture: " << c.actual_path << "\n  difference picture: " << c.diff_path;
}

bool read_rgb_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The format must be set between the two read calls: PNG_IMAGE_SIZE depends on it, and the
    // finishing call converts palette pixels to three bytes each.
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The sizes are stored only on success; after a failed read the caller's width and height are
    // unchanged.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

testing::AssertionResult same_rgb_picture_as_reference(
    const std::string& actual_path, const std::string& expected_path, const std::string& name)
{
    int aw = 0, ah = 0, ew = 0, eh = 0;
    std::vector<uint8_t> actual, expected;
    if (!read_rgb_png(actual_path, aw, ah, actual))
        return testing::AssertionFailure() << name << ": no picture " << actual_path;
    const bool have_expected = read_rgb_png(expected_path, ew, eh, expected);
    if (have_expected && aw == ew && ah == eh && actual == expected)
        return testing::AssertionSuccess();
    if (updating_references())
        return updated(actual_path, expected_path);
    if (!have_expected)
        return testing::AssertionFailure() << name << ": no reference picture " << expected_path
                                           << "; ODELAB_UPDATE_REFERENCES=1 writes it";
    const std::string dir = test_output_dir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string stem = dir + "/" + output_stem(name);
    fs::copy_file(actual_path, stem + "-actual.png", fs::copy_options::overwrite_existing, ec);
    long differing = 0;
    std::string first;
    // Only with equal sizes does one byte offset mean the same place in both pictures.
    if (aw == ew && ah == eh) {
        std::vector<uint8_t> diff(expected.size());
        for (size_t i = 0; i < expected.size(); i += 3) {
            const bool wrong = actual[i] != expected[i] || actual[i + 1] != expected[i + 1]
                || actual[i + 2] != expected[i + 2];
            // The sum of three channels over 6 is half their mean, so greys run from 64 for black
            // to 191 for white (64 + 765 / 6) and never reach the marker's 255 or 0.
            const uint8_t grey
                = static_cast<uint8_t>(64 + (expected[i] + expected[i + 1] + expected[i + 2]) / 6);
            diff[i] = wrong ? 255 : grey;
            diff[i + 1] = wrong ? 0 : grey;
            diff[i + 2] = wrong ? 255 : grey;
            // The offset i counts bytes, i / 3 pixels: at width 4, i = 18 is pixel 6, column 2 of
            // row 1.
            if (wrong && differing++ == 0)
                first = " (the first at " + std::to_string(i / 3 % aw) + ", "
                    + std::to_string(i / 3 / aw) + ")";
        }
        if (std::FILE* f = std::fopen((stem + "-diff.png").c_str(), "wb")) {
            write_rgb_png(f, aw, ah, diff);
            std::fclose(f);
        }
    }
    return testing::AssertionFailure()
        << name << ": " << aw << "x" << ah << " against the reference's " << ew << "x" << eh << ", "
        << differing << " pixels differ" << first << "\n  reference: " << expected_path
        << "\n  actual picture: " << stem << "-actual.png\n  difference picture: " << stem
        << "-diff.png";
}

testing::AssertionResult same_text_as_reference(
    const std::string& actual, const std::string& expected_path, const std::string& name)
{
    // Kept apart from the text, so that an empty output does not match a missing reference.
    const bool have_expected = fs::is_regular_file(expected_path);
    const std::string expected = have_expected ? read_file(expected_path) : std::string();
    if (have_expected && actual == expected)
        return testing::AssertionSuccess();
    const std::string dir = test_output_dir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string actual_path = dir + "/" + output_stem(name) + "-actual.txt";
    // Written before the update branch, because updated() copies from a file and the text exists
    // only in memory until here.
    write_file(actual_path, actual);
    if (updating_references())
        return updated(actual_path, expected_path);
    if (!have_expected)
        return testing::AssertionFailure()
            << name << ": no reference " << expected_path
            << "; ODELAB_UPDATE_REFERENCES=1 writes it\n  actual output: " << actual_path;

    // The first line that differs, numbered from 1.
    size_t line = 1, a = 0, e = 0;
    // The texts are known to differ, so the loop ends at an unequal line or where one text runs
    // out.
    while (true) {
        const size_t an = actual.find('\n', a), en = expected.find('\n', e);
        const std::string al = actual.substr(a, an == std::string::npos ? an : an - a);
        const std::string el = expected.substr(e, en == std::string::npos ? en : en - e);
        if (al == el && (an == std::string::npos || en == std::string::npos))
            return testing::AssertionFailure()
                << name << ": the outputs agree up to line " << line << ", then one goes on"
                << "\n  reference: " << expected_path << "\n  actual output: " << actual_path;
        if (al != el) {
            return testing::AssertionFailure()
                << name << ": line " << line << " differs\n  got:  " << al << "\n  want: " << el
                << "\n  reference: " << expected_path << "\n  actual output: " << actual_path;
        }
        // Both line ends were found if control gets here, so neither sum wraps; a start equal to
        // the text's length reads as an empty last line.
        a = an + 1;
        e = en + 1;
        ++line;
    }
}

} // namespace testing_support
