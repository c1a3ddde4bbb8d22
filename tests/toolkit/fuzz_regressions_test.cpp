// Inputs that made a reader fault under the fuzzer (fuzz/), fed to the same
// reader again and drawn the way the screens draw them: each must give its
// error number or load, and nothing may read or write out of bounds (the
// sanitizer build checks that).
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "fuzz/fuzz_support.h"
#include "platform/graphics.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/reset.h"
#include "toolkit/window.h"

using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

const fs::path kInputs = fs::path(ODELAB_TEST_DATA) / "fuzz_regressions";

// The parts of a fuzz input that stands for several files.
std::vector<std::string> split_files(const std::string& input)
{
    std::vector<std::string> files;
    size_t from = 0;
    for (;;) {
        const size_t at = input.find(fuzz::kFileSeparator, from);
        files.push_back(input.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos)
            return files;
        from = at + fuzz::kFileSeparator.size();
    }
}

void start_screen(bool colour)
{
    toolkit_reset();
    testing_support::start_screen(
        colour ? testing_support::kColourDisplay : testing_support::kMonochromeDisplay);
}

void load_shipped_fonts()
{
    const std::string bin = std::string(ODELAB_SOURCE_DIR) + "/data/bin/";
    ASSERT_EQ(LoadFont((bin + "8x8.fnt").c_str(), 0), 0);
    ASSERT_EQ(LoadFont((bin + "8x14lab.fnt").c_str(), 1), 0);
}

// Loads the font into slot 1 and draws every code with it.
int feed_font(const TempDir& dir, const std::string& input)
{
    dir.write("f.fnt", input);
    const int status = LoadFont(dir.file("f.fnt").c_str(), 1);
    if (UseFont(1, 14) == 0) {
        std::string codes;
        for (int c = 1; c < 256; ++c)
            codes.push_back(static_cast<char>(c));
        OutTextxy(0, 20, codes.c_str(), 0);
    }
    return status;
}

// Loads "menu.dat" and "menu_g.dat"; when they load, draws every menu and
// moves its markers.
int feed_menu(const TempDir& dir, const std::string& input)
{
    const auto files = split_files(input);
    dir.write("menu.dat", files[0]);
    if (files.size() > 1)
        dir.write("menu_g.dat", files[1]);
    load_shipped_fonts();
    const int status = Load_Menu(dir.file("menu.dat").c_str(), dir.file("menu_g.dat").c_str());
    for (int n = 1; status == 0 && n <= kMenuCount; ++n) {
        UseMenu(n);
        menu_out();
        NumMarkGo(1);
        NumActiveGo(NumMarkGo(-1));
    }
    NullMenu();
    return status;
}

struct Case {
    const char* input; // under fuzz_regressions/
    int (*feed)(const TempDir&, const std::string&);
    int status; // on both displays
};

const Case kCases[] = {
    // A font file of only its height byte: no width, so the cells would be
    // 65,536 pixels wide.
    { "font/height-byte-only.fnt", feed_font, 33 },
    // An item position of 2^31 - 1, to which the offsets were added in int.
    { "menu/huge-position.dat", feed_menu, kMenuBadSeparator },
};

TEST(FuzzRegressions, EveryKeptInputGivesItsResultOnBothDisplays)
{
    for (const Case& c : kCases) {
        const std::string input = testing_support::read_file((kInputs / c.input).string());
        ASSERT_FALSE(input.empty()) << c.input;
        for (bool colour : { true, false }) {
            SCOPED_TRACE(std::string(c.input) + (colour ? " (colour)" : " (monochrome)"));
            TempDir dir;
            start_screen(colour);
            EXPECT_EQ(c.feed(dir, input), c.status);
        }
    }
    toolkit_reset();
}

// A kept input that no case feeds would guard nothing.
TEST(FuzzRegressions, EveryKeptInputHasACase)
{
    std::set<std::string> listed;
    for (const Case& c : kCases)
        listed.insert(c.input);
    for (const auto& entry : fs::recursive_directory_iterator(kInputs)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), kInputs).generic_string();
        EXPECT_TRUE(listed.count(name)) << name << " is fed by no case";
    }
}

} // namespace
