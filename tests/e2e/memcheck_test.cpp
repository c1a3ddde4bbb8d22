// A tour of every screen and every action, on each display, with the memory checked: under
// valgrind's memcheck in an ordinary build, under the address and undefined-behaviour sanitizers
// (with leak detection) in a sanitized one. No error, and nothing left
// allocated at the end but the command line's own strings.
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/e2e/robustness.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

std::string valgrind_path()
{
    const auto r = testing_support::run_command("command -v valgrind 2>/dev/null");
    std::string path = r.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
        path.pop_back();
    return r.status == 0 ? path : "";
}

// The loss records of memcheck's report whose allocation did not come from
// reading the command line (the option strings of `main` live until exit,
// which the program leaves through) nor from the emergency exception pool of
// the C++ library linked into the program (made before main, kept to the end;
// valgrind frees it only in a shared libstdc++). The command line is known by
// the parser and by the scripted display's check of its options, which reads
// the key file into them (the parser calls it, often as a tail call that
// leaves no frame of its own): both are functions of another library, so
// that their names are in the stack in any build, with or without debugging
// information, where main's own helpers are inlined away.
std::string unexpected_loss_records(const std::string& report)
{
    const char* const exempt_frames[] = { "parse_command_line(", "check_scripted_display_options(",
        "_GLOBAL__sub_I_eh_alloc.cc" };
    std::istringstream in(report);
    std::string line, record, unexpected;
    bool from_options = false;
    auto finish = [&] {
        if (!record.empty() && !from_options)
            unexpected += record;
        record.clear();
        from_options = false;
    };
    while (std::getline(in, line)) {
        if (line.find(" in loss record ") != std::string::npos) {
            finish();
            record = line + "\n";
        } else if (!record.empty()) {
            // A record ends at the blank report line after its stack.
            if (line.find_first_not_of("=0123456789 ") == std::string::npos) {
                finish();
                continue;
            }
            record += line + "\n";
            for (const char* frame : exempt_frames)
                if (line.find(frame) != std::string::npos)
                    from_options = true;
        }
    }
    finish();
    return unexpected;
}

struct Display {
    const char* name;
    const char* bgi_way;
};

void PrintTo(const Display& d, std::ostream* os)
{
    *os << d.name;
}

class Memcheck : public ::testing::TestWithParam<Display> {
protected:
    void SetUp() override
    {
        testing_support::copy_dir(ODELAB_DATA_DIR, m_data.path());
        m_data.write("bgi_way.dat", GetParam().bgi_way);
        const auto reference = testing_support::run_odelab("Esc F10", m_data.path());
        ASSERT_EQ(reference.run.status, 0) << reference.run.out;
        ASSERT_TRUE(reference.has_image);
        m_main_menu = reference.image;
        m_keys.write("tour.keys", robustness::full_tour() + " F10 Enter");
    }

    // Runs the tour (under `tool`, when given) and checks that it ended
    // normally on the main menu.
    std::string tour(const std::string& tool, int seconds)
    {
        const auto r = robustness::start_program(
            m_data.path(), m_keys.file("tour.keys"), m_keys.file("tour.png"), seconds, tool);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(r.has_image);
        if (r.has_image) {
            EXPECT_TRUE(robustness::same_outside_menu_items(r.image, m_main_menu))
                << "the tour did not end on the main menu";
        }
        // The tools report on standard error.
        return r.out + r.err;
    }

    TempDir m_data;
    TempDir m_keys;
    IndexedImage m_main_menu;
};

TEST_P(Memcheck, TourUnderValgrind)
{
    if (robustness::kSanitized)
        GTEST_SKIP() << "valgrind does not run sanitized programs; the sanitizers check this build";
    const std::string valgrind = valgrind_path();
    if (valgrind.empty())
        GTEST_SKIP() << "valgrind not found";
    const std::string report = tour(testing_support::shell_quote(valgrind)
            + " -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all"
              " --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes",
        300);
    EXPECT_EQ(unexpected_loss_records(report), "");
}

TEST_P(Memcheck, TourUnderTheSanitizers)
{
    if (!robustness::kSanitized)
        GTEST_SKIP() << "not a sanitized build";
    // Leaks are looked for at exit (the sanitizers' default here); any
    // report makes the exit status non-zero.
    EXPECT_EQ(tour("", 300), "");
}

// The colour display, the Hercules display (the layout shifted right) and
// the monochrome CGA display.
INSTANTIATE_TEST_SUITE_P(Displays, Memcheck,
    ::testing::Values(Display { "Colour", "1 bgi\n" }, Display { "Hercules", "3 bgi\n" },
        Display { "Cga", "2 bgi\n" }),
    [](const ::testing::TestParamInfo<Display>& p) { return std::string(p.param.name); });

} // namespace
