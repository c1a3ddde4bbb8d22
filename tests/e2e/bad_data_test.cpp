// Damaged data files, one at a time: every shipped file cut at (nearly)
// every byte, with single bytes changed, emptied, and replaced by 10 MB of
// noise. Each start of the program on such a file, followed by a tour of the
// screens that use it, ends within its time and memory bounds with the error
// its loader reports, or runs as usual; it never crashes, hangs or leaves a
// sanitizer report.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/robustness.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

// How densely the big files are sampled: a sanitized program runs several
// times slower, so its build gets fewer starts.
constexpr double kDensity = robustness::kSanitized ? 0.12 : 1.0;
// Seconds one start may take, the tour included.
constexpr int kSecondsPerStart = 20;

// Cut at every offset (a sample in a sanitized build).
constexpr int kEvery = 0;

using CodeSet = std::function<bool(long)>;

bool none(long)
{
    return false;
}

// The menu codes: file, number and separator errors, n * 1000 + 21, 22 or
// 27 for menu n, a font slot of the file that UseFont refuses; and what a
// screen reports when a menu has more items than it has actions for (2, 11
// for a fifth method).
bool menu_codes(long c)
{
    const long n = c / 1000, r = c % 1000;
    return c == 2 || c == 11 || c == 26 || c == 27 || c == 34 || c == 35
        || (n >= 1 && n <= 9 && (r == 21 || r == 22 || r == 27));
}

struct Subject {
    std::string file;
    bool monochrome; // started on the monochrome display ("g" pictures)
    CodeSet text; // codes the text-form reporter may print
    CodeSet graphic; // codes the graphic error box may show at the end
    // Cut short before its end mark "@", the file must be refused.
    bool needs_end_mark;
    // A start without an error report ends on the shipped main menu.
    bool keeps_main_menu;
    int cuts; // offsets cut at, or kEvery
    int changes; // single-byte changes
    std::string tour;
    // What a start without the file gives (the outcome as `outcome_of`
    // names it).
    std::string missing;
};

// Tours of the screens that use each file. Every one ends on the main menu.
const std::string kScreensTour = "Esc" + robustness::methods_tour(true)
    + robustness::problems_tour() + robustness::experiment_tour(false, false);
const std::string kTextTour = "Esc" + robustness::methods_tour(false) + robustness::problems_tour();
const std::string kCaptionTour
    = "Esc" + robustness::methods_tour(true) + robustness::experiment_tour(false, false);
const std::string kCatalogueTour = "Esc" + robustness::experiment_tour(true, false)
    + " Enter Enter F9" + robustness::demo_tour() + " Esc Esc";
const std::string kPictureTour = "Esc" + robustness::methods_tour(false);

std::vector<Subject> subjects()
{
    const CodeSet fonts = [](long c) { return c >= 30 && c <= 33; };
    // A font of height 0 is no font: the menus drawn with it report 35.
    const CodeSet font_use = [](long c) { return c == 35; };
    const CodeSet pictures = [](long c) { return c == 7; };
    std::vector<Subject> s = {
        { "8x8.fnt", false, fonts, font_use, false, false, 64, 40, kScreensTour,
            "Error number: 30" },
        { "8x14lab.fnt", false, fonts, font_use, false, false, 64, 40, kScreensTour,
            "Error number: 30" },
        { "menu.dat", false, none, menu_codes, true, false, kEvery, 150, kScreensTour,
            "Error: 20" },
        { "menu_g.dat", false, none, none, false, true, kEvery, 0, kScreensTour, "Error: 24" },
        { "pgtext.dat", false, none, [](long c) { return c == 501 || c == 502 || c == 504; }, true,
            true, 800, 150, kTextTour, "Error: 500" },
        { "equ_priv.dat", false, none, [](long c) { return c == 49 || c == 50; }, true, true,
            kEvery, 150, kCaptionTour, "Error: 48" },
        { "data_eq.dat", false, none, none, false, true, kEvery, 150, kCatalogueTour,
            "Error number: 100" },
        { "kadr.dat", false, none, none, false, false, kEvery, 100, kScreensTour,
            "Error number: 10" },
        { "bgi_way.dat", false, [](long c) { return c == 9; }, none, false, false, kEvery, 40,
            kScreensTour, "Error number: 4" },
    };
    for (const char* name : { "tab1", "tab2", "el", "sh", "er", "rk" }) {
        for (bool mono : { false, true }) {
            // Picture 0 belongs to the main menu itself; the others are shown
            // on the methods and method construction screens.
            const bool main_menu = std::string(name) == "tab1";
            s.push_back({ std::string(name) + (mono ? "g" : "") + ".get", mono, none, pictures,
                false, !main_menu, 20, 16, main_menu ? "Esc" : kPictureTour, "runs" });
        }
    }
    return s;
}

void PrintTo(const Subject& s, std::ostream* os)
{
    *os << s.file;
}

// One start: the file's bytes and what the test knows about them.
struct Case {
    std::string what; // "cut at 120", "byte 33 = 0x1a", ...
    std::string bytes;
    bool must_fail = false;
    bool absent = false; // no such file at all
    std::string expected; // the outcome it must have, when the test knows it
};

// Offsets 1 to size - 1 (0 is the empty file, a case of its own): all of
// them, or `wanted` spread evenly with a random shift, plus the first and
// last few (headers, end marks).
std::vector<size_t> sample_offsets(size_t size, int wanted, std::mt19937& rng)
{
    std::vector<size_t> offsets;
    if (wanted == kEvery || static_cast<size_t>(wanted) >= size) {
        for (size_t i = 1; i < size; ++i)
            offsets.push_back(i);
        return offsets;
    }
    for (size_t i = 1; i < std::min<size_t>(size, 9); ++i) {
        offsets.push_back(i);
        offsets.push_back(size - i);
    }
    const size_t stride = std::max<size_t>(1, size / static_cast<size_t>(wanted));
    for (size_t i = rng() % stride; i < size; i += stride)
        offsets.push_back(i);
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

std::vector<Case> cases_for(const Subject& s, const std::string& original, std::mt19937& rng)
{
    std::vector<Case> cases;
    const size_t end_mark = original.rfind('@');
    int cuts = s.cuts;
    if (kDensity < 1) {
        const double wanted = s.cuts == kEvery ? static_cast<double>(original.size()) : s.cuts;
        cuts = std::max(10, static_cast<int>(wanted * kDensity));
    }
    for (size_t at : sample_offsets(original.size(), cuts, rng)) {
        const bool before_mark
            = s.needs_end_mark && end_mark != std::string::npos && at <= end_mark;
        cases.push_back(
            { "cut at " + std::to_string(at), original.substr(0, at), before_mark, false, "" });
    }
    // Bytes that mean something to the readers, and any other byte.
    const unsigned char telling[] = { 0, 10, 13, 26, '%', '@', '#', '-', '0', '9', ' ', 0xFF };
    const int changes = static_cast<int>(s.changes * kDensity);
    for (int i = 0; i < changes && !original.empty(); ++i) {
        const size_t at = rng() % original.size();
        unsigned char b = static_cast<unsigned char>(original[at]);
        if (i % 2 == 0)
            b = telling[rng() % std::size(telling)];
        else
            b ^= static_cast<unsigned char>(1 + rng() % 255);
        std::string bytes = original;
        bytes[at] = static_cast<char>(b);
        char what[64];
        std::snprintf(what, sizeof what, "byte %zu = 0x%02x", at, b);
        cases.push_back({ what, bytes, false, false, "" });
    }
    cases.push_back({ "empty", "", s.needs_end_mark, false, "" });
    cases.push_back({ "missing", "", false, true, s.missing });
    std::string noise(10u << 20, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    cases.push_back({ "10 MB of random bytes", noise, false, false, "" });
    return cases;
}

// The outcome of a start: the last text-form report, else the graphic
// error box of the last picture, else "runs".
std::string outcome_of(const robustness::Start& r, const robustness::ErrorBoxReader& box_reader)
{
    std::string other;
    const std::vector<int> text = robustness::text_errors(r.out, other);
    if (!text.empty())
        return "Error number: " + std::to_string(text.back());
    if (const auto box = box_reader.read(r.image))
        return "Error: " + std::to_string(*box);
    return "runs";
}

class BadData : public ::testing::TestWithParam<Subject> {
protected:
    static void SetUpTestSuite()
    {
        s_box = new robustness::ErrorBoxReader();
        for (bool mono : { false, true }) {
            TempDir dir;
            testing_support::copy_dir(ODELAB_DATA_DIR, dir.path());
            if (mono)
                dir.write("bgi_way.dat", "3 bgi\n");
            const auto r = testing_support::run_odelab("Esc F10", dir.path());
            ASSERT_EQ(r.run.status, 0) << r.run.out;
            ASSERT_TRUE(r.has_image);
            s_main_menu[mono] = r.image;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_box;
        s_box = nullptr;
    }

    // An error that ends the start gives status 1 and one line on standard
    // error naming the file; the missing catalogue is named too, but the
    // program goes on. Anything else ends with 0 and says nothing there.
    static std::string check_cause(const Subject& s, const robustness::Start& r)
    {
        const std::string said = "exit status " + std::to_string(r.status) + ", standard error \""
            + r.err.substr(0, 500) + "\"\n" + r.out.substr(0, 1500);
        if (r.status != 0 && r.status != 1)
            return said;
        if (r.err.empty())
            return r.status == 0 ? "" : said;
        const bool one_line = r.err.rfind("odelab: ", 0) == 0
            && r.err.find('\n') == r.err.size() - 1 && r.err.find(" in ") != std::string::npos;
        // A damaged menu.dat can make menu_g.dat read out of step.
        const bool names_file = r.err.find(" " + s.file + " ") != std::string::npos
            || (s.file == "menu.dat" && r.err.find(" menu_g.dat ") != std::string::npos);
        const bool goes_on = s.file == "data_eq.dat";
        if (!one_line || !names_file || r.status != (goes_on ? 0 : 1))
            return said;
        return "";
    }

    // Checks one start; returns what was wrong, or "".
    static std::string check(const Subject& s, const Case& c, const robustness::Start& r)
    {
        if (r.status == 124 || r.status == 137)
            return "hangs (no end within " + std::to_string(kSecondsPerStart) + " s)";
        std::string other;
        const std::vector<int> text = robustness::text_errors(r.out, other);
        if (const std::string cause = check_cause(s, r); !cause.empty())
            return cause;
        if (!other.empty())
            return "unexpected output:\n" + other.substr(0, 2000);
        if (!r.has_image)
            return "no picture written";
        const std::optional<long> box = s_box->read(r.image);
        if (!c.expected.empty()) {
            const std::string outcome = outcome_of(r, *s_box);
            return outcome == c.expected ? "" : outcome + ", not " + c.expected;
        }
        for (int code : text)
            if (!s.text(code))
                return "text-form error " + std::to_string(code);
        if (box && !s.graphic(*box))
            return "graphic error " + std::to_string(*box);
        const bool reported = !text.empty() || box.has_value();
        if (c.must_fail && !reported)
            return "loaded although its end mark is cut off";
        if (s.keeps_main_menu && !reported
            && !robustness::same_outside_menu_items(r.image, s_main_menu[s.monochrome]))
            return "the tour did not end on the main menu";
        return "";
    }

    static robustness::ErrorBoxReader* s_box;
    static IndexedImage s_main_menu[2];
};

robustness::ErrorBoxReader* BadData::s_box = nullptr;
IndexedImage BadData::s_main_menu[2];

TEST_P(BadData, EndsWithItsErrorOrRunsAsUsual)
{
    const Subject& s = GetParam();
    const std::string path = std::string(ODELAB_DATA_DIR) + "/" + s.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << s.file;
    const std::string original = testing_support::read_file(path);
    // Seeded by the file's name (FNV-1a): the same cases on every machine.
    uint32_t seed = 2166136261u;
    for (char ch : s.file)
        seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
    std::mt19937 rng(seed);
    const std::vector<Case> cases = cases_for(s, original, rng);

    TempDir keys;
    keys.write("tour.keys", s.tour + robustness::leave_script());

    // A pool of workers, each with its own copy of the data directory in
    // which it replaces the one file case after case.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::atomic<size_t> next { 0 };
    std::mutex mutex;
    std::vector<std::string> failures;
    std::map<std::string, int> outcomes;
    auto work = [&] {
        TempDir dir;
        testing_support::copy_dir(ODELAB_DATA_DIR, dir.path());
        if (s.monochrome)
            dir.write("bgi_way.dat", "3 bgi\n");
        for (size_t i = next++; i < cases.size(); i = next++) {
            const Case& c = cases[i];
            if (c.absent)
                std::filesystem::remove(dir.file(s.file));
            else
                dir.write(s.file, c.bytes);
            const auto r = robustness::start_program(
                dir.path(), keys.file("tour.keys"), dir.file("screen.png"), kSecondsPerStart);
            const std::string problem = check(s, c, r);
            std::lock_guard<std::mutex> lock(mutex);
            ++outcomes[outcome_of(r, *s_box)];
            if (!problem.empty()) {
                // The file is kept for a closer look.
                const std::string kept = std::string(ODELAB_BUILD_DIR) + "/bad_data_failures/"
                    + s.file + "." + std::to_string(i);
                std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
                testing_support::write_file(kept, c.bytes);
                failures.push_back(c.what + ": " + problem + " (kept as " + kept + ")");
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();

    std::string summary;
    for (const auto& [outcome, count] : outcomes)
        summary += "  " + outcome + ": " + std::to_string(count) + "\n";
    std::printf("%s, %zu starts:\n%s", s.file.c_str(), cases.size(), summary.c_str());
    for (size_t i = 0; i < failures.size() && i < 20; ++i)
        ADD_FAILURE() << s.file << ", " << failures[i];
    EXPECT_EQ(failures.size(), 0u) << s.file;
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, BadData, ::testing::ValuesIn(subjects()),
    [](const ::testing::TestParamInfo<Subject>& p) {
        std::string name;
        for (char c : p.param.file)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
