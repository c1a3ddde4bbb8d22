// Stored references: expected pictures and outputs kept beside the tests in
// tests/<unit>_data/expected/, compared exactly. A change of behaviour is a
// reviewed change of these files: with the environment variable
// ODELAB_UPDATE_REFERENCES=1 the comparisons write what the program gives
// now in place of each reference that differs (and the tours remove the
// references of screens they no longer make), and pass.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// Whether this run writes new references instead of comparing
// (ODELAB_UPDATE_REFERENCES set and not "0").
bool updating_references();

// The names of the files in `dir` that end in `suffix`, sorted.
std::vector<std::string> files_ending_in(const std::string& dir, const std::string& suffix);

// Whether the PNG `actual_path` has the size and palette indices of the
// reference `expected_path`. On a mismatch the actual and the difference
// picture go to test-output/ as TEST-NAME-actual.png and TEST-NAME-diff.png
// (TEST: the running test) and the message names them. When updating, a
// reference that is missing or differs is replaced by the actual picture.
testing::AssertionResult same_picture_as_reference(
    const std::string& actual_path, const std::string& expected_path, const std::string& name);

// The same for RGB pictures (the record commands' 4:3 pictures): the size
// and every pixel's colour; on a mismatch the actual picture and a
// difference picture (wrong pixels magenta over a grey copy of the
// reference) go to test-output/.
testing::AssertionResult same_rgb_picture_as_reference(
    const std::string& actual_path, const std::string& expected_path, const std::string& name);

// An RGB (or palette) PNG read back as R, G, B bytes a pixel; false when
// it cannot be read.
bool read_rgb_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);

// The same for a text output: byte for byte, the first differing line in the
// message and the whole output in test-output/TEST-NAME-actual.txt.
testing::AssertionResult same_text_as_reference(
    const std::string& actual, const std::string& expected_path, const std::string& name);

// The stem of the files a failing comparison of the running test leaves in
// test-output/: "Suite.Test-NAME", with "/" made "_".
std::string output_stem(const std::string& name);

} // namespace testing_support
