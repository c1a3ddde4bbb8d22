// The data files of the two editions as the build makes them: the English
// ones, in the en/ folder of the data directory, are the same files as the
// Russian ones, colour and monochrome, and their texts hold no Cyrillic
// letter.
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> files_of(const fs::path& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() != ".stamp")
            names.insert(e.path().filename().string());
    return names;
}

// Code page 866's Cyrillic letters: А..п, р..я and Ё..ў.
bool cyrillic(unsigned char c)
{
    return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7);
}

TEST(DataLanguages, EachEditionHoldsTheSameFilesAndTheEnglishTextsNoCyrillic)
{
    const fs::path build = ODELAB_BUILD_DIR;
    for (const char* data : { "data", "data-mono" }) {
        SCOPED_TRACE(data);
        const fs::path ru = build / data;
        const fs::path en = ru / "en";
        ASSERT_TRUE(fs::is_directory(en));
        EXPECT_EQ(files_of(ru), files_of(en));
        for (const std::string& name : files_of(en)) {
            if (fs::path(name).extension() != ".dat" || name == "menu_g.dat")
                continue; // the fonts and pictures are not text
            const std::string bytes = testing_support::read_file((en / name).string());
            int letters = 0;
            for (unsigned char c : bytes)
                letters += cyrillic(c);
            EXPECT_EQ(letters, 0) << name;
        }
        // The Russian edition is Russian.
        const std::string menu = testing_support::read_file((ru / "menu.dat").string());
        int letters = 0;
        for (unsigned char c : menu)
            letters += cyrillic(c);
        EXPECT_GT(letters, 0);
    }
}

} // namespace
