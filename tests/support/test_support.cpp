/*
 * Gives the tests their surroundings: temporary directories, file and shell helpers, runs of the
 * program and picture comparisons. Commands pass through run_command; run_command_apart and
 * run_odelab send standard error to a file in a temporary directory and read it back before that
 * directory is removed. Process-wide state is involved: the working directory, which TempDir
 * changes and puts back, the flag of the exit guard and the comparison counter. Linking this code
 * in is enough to install the guard.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program path that ends the process (platform_exit after a key read with
// no keys left, an error exit) would otherwise end a test binary with status
// 0 in the middle of a test, and the test would count as passed. This guard
// turns any exit during a test into a failure.
bool g_test_running = false;

class ExitGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { g_test_running = true; }
    void OnTestEnd(const testing::TestInfo&) override { g_test_running = false; }
};

void exit_during_test()
{
    // The child process of a death test is meant to exit, so the guard leaves it alone.
    if (g_test_running && !testing::internal::InDeathTestChild()) {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "\nThe process ended during test %s.%s\n",
            info ? info->test_suite_name() : "?", info ? info->name() : "?");
        std::fflush(stderr);
        // _exit ends the process at once with status 1, replacing the status it was ending with;
        // calling exit again from an exit handler is undefined. It does not flush stdio, hence the
        // fflush before it.
        _exit(1);
    }
}

// The constant exists only so that its initializer runs before main. The listener list takes
// ownership of the ExitGuard.
const bool g_guard_installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ExitGuard);
    std::atexit(exit_during_test);
    return true;
}();

} // namespace

namespace testing_support {

TempDir::TempDir()
{
    // mkdtemp overwrites the six X's in place, so it needs a writable string, which then holds the
    // real path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "odelab-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir()
{
    // Leaves the directory before deleting it. An empty m_previous means enter() was never called
    // and there is nowhere to return to.
    if (!m_previous.empty())
        std::filesystem::current_path(m_previous);
    // With an error code, a removal that fails does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const
{
    write_file(file(name), bytes);
}

void TempDir::enter()
{
    // Only the first call records where to return. A fixture that starts a second display enters
    // again, and would otherwise save the temporary directory itself.
    if (m_previous.empty())
        m_previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failed open, write or flush all show in the stream state
    // tested next.
    f.close();
    if (!f)
        ADD_FAILURE() << "cannot write the test's file " << path;
}

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

RunResult run_command(const std::string& command)
{
    RunResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    // Reads to the end of the output before pclose. Appending by length keeps zero bytes.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    const int raw = pclose(pipe);
    // Without a normal exit, or when popen fails, the status keeps its initial -1.
    if (raw != -1 && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    return result;
}

RunResult run_command_apart(const std::string& command)
{
    const TempDir apart;
    const std::string err = apart.file("stderr.txt");
    // The redirection at the end applies to the last command of the line only: in a list such as
    // a; b it would catch b alone.
    RunResult r = run_command(command + " 2>" + shell_quote(err));
    r.err = read_file(err);
    return r;
}

std::vector<std::string> file_names(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Within single quotes the shell takes everything literally except the quote itself, which has to
// close the string, add an escaped quote and reopen it: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

ScreenRun run_odelab(const std::string& keys, const std::string& data_dir, const std::string& extra)
{
    ScreenRun result;
    TempDir out;
    const std::string png = out.file("screen.png");
    const std::string err = out.file("stderr.txt");
    // `extra` goes in unquoted, so it can carry several options; a path inside it must be quoted
    // by the caller.
    const std::string command = shell_quote(ODELAB_BINARY) + " --headless --data "
        + shell_quote(data_dir) + " --keys " + shell_quote(keys) + " --out " + shell_quote(png)
        + " " + extra + " 2>" + shell_quote(err);
    result.run = run_command(command);
    result.run.err = read_file(err);
    result.has_image = read_indexed_png(png, result.image);
    return result;
}

std::string test_output_dir()
{
    // Made here: the run's first writer into it may be any test.
    const std::string dir = std::string(ODELAB_BUILD_DIR) + "/test-output";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

testing::AssertionResult same_picture(
    const IndexedImage& actual, const IndexedImage& expected, int left, int top)
{
    // One stem per comparison: a test that compares in a loop keeps every
    // failing picture.
    static int comparisons = 0;
    ++comparisons;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() : "picture";
    // Names of parameterized tests contain slashes, which would act as directories in a file name.
    // Suite/0.Draws as the third comparison of the process becomes Suite_0.Draws-3.
    for (char& ch : stem)
        if (ch == '/')
            ch = '_';
    stem += '-' + std::to_string(comparisons);
    const PictureComparison c
        = compare_pictures(actual, expected, test_output_dir(), stem, left, top);
    if (c.differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << c.summary << "\n  actual picture: " << c.actual_path
                                       << "\n  difference picture: " << c.diff_path;
}

testing::AssertionResult same_picture(
    const IndexedImage& actual, const IndexedImage& expected, Rect r)
{
    // Crops both screens, so differences outside `r` do not count, and passes its corner on as the
    // place of the cropped pictures.
    return same_picture(crop(actual, r), crop(expected, r), r.x0, r.y0);
}

void copy_dir(const std::string& from, const std::string& to)
{
    // Not recursive: subdirectories are skipped, and files already in `to` are overwritten.
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(),
                std::filesystem::path(to) / entry.path().filename(),
                std::filesystem::copy_options::overwrite_existing);
}

} // namespace testing_support
