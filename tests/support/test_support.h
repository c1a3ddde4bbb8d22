// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tests/support/picture_compare.h"

namespace testing_support {

// A fresh temporary directory, removed with its contents at destruction.
// `enter()` makes it the working directory (the loaders read from there)
// until destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    void enter();

private:
    std::string m_path;
    std::string m_previous;
};

// Writes `bytes` to `path`.
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

struct RunResult {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out; // standard output
    std::string err; // standard error, where the command line keeps it apart
};
// Runs a command line through the shell, capturing standard output.
RunResult run_command(const std::string& command);
// The same with standard error captured apart, in `err`; the command's
// working directory sees no file of it.
RunResult run_command_apart(const std::string& command);

// The names of the entries of `dir`, sorted.
std::vector<std::string> file_names(const std::string& dir);

// Quotes a string for the shell.
std::string shell_quote(const std::string& s);

// One run of the program in the scripted display: its exit status, its
// console output (standard output and standard error apart) and the screen
// it wrote.
struct ScreenRun {
    RunResult run;
    IndexedImage image;
    bool has_image = false;
};
// Runs the odelab program headless in `data_dir` with the key script `keys`
// and reads the picture it wrote. `extra` is added to the command line.
ScreenRun run_odelab(
    const std::string& keys, const std::string& data_dir, const std::string& extra = "");

// Where failing picture comparisons leave their pictures: test-output/ in
// the build tree.
std::string test_output_dir();

// Whether `actual` is `expected`. On a mismatch the message is the
// comparison's summary with the paths of the actual and the difference
// picture, which are named after the running test. `left`, `top`: the
// screen place of the pictures' top-left pixel.
testing::AssertionResult same_picture(
    const IndexedImage& actual, const IndexedImage& expected, int left = 0, int top = 0);
// The same for one rectangle of two screens.
testing::AssertionResult same_picture(
    const IndexedImage& actual, const IndexedImage& expected, Rect r);

// Copies every file of directory `from` into `to` (made if missing).
void copy_dir(const std::string& from, const std::string& to);

} // namespace testing_support
