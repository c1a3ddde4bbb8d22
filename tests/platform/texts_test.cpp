// The tables of the program's own texts: every key has a text in both
// languages, the English texts are free of Cyrillic letters, and the
// language is named and found as the command line and the data directory
// take it.
#include <gtest/gtest.h>
#include <string>

#include "platform/texts.h"

namespace {

// Code page 866's Cyrillic letters: А..п, р..я and Ё..ў.
bool cyrillic(unsigned char c)
{
    return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7);
}

TEST(Texts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    for (int k = 0; k < static_cast<int>(Text::count); ++k) {
        const Text key = static_cast<Text>(k);
        const std::string ru = text(key, Language::ru);
        const std::string en = text(key, Language::en);
        EXPECT_FALSE(ru.empty()) << "key " << k;
        EXPECT_FALSE(en.empty()) << "key " << k;
        for (unsigned char c : en)
            EXPECT_FALSE(cyrillic(c)) << "key " << k << ": " << en;
    }
}

TEST(Texts, TheCurrentLanguageChoosesTheTable)
{
    for (Language l : { Language::en, Language::ru }) {
        set_language(l);
        EXPECT_EQ(language(), l);
        EXPECT_STREQ(text(Text::help_menu), text(Text::help_menu, l));
    }
    EXPECT_STRNE(text(Text::help_menu, Language::ru), text(Text::help_menu, Language::en));
}

TEST(Texts, LanguagesAreNamedRuAndEnAndEnglishIsAFolderOfTheData)
{
    const struct {
        const char* name;
        bool known;
        Language l;
        const char* folder;
    } cases[] = {
        { "ru", true, Language::ru, "" },
        { "en", true, Language::en, "en" },
        { "EN", false, Language::ru, "" },
        { "de", false, Language::ru, "" },
        { "", false, Language::ru, "" },
    };
    for (const auto& c : cases) {
        Language l = Language::ru;
        EXPECT_EQ(language_named(c.name, l), c.known) << c.name;
        EXPECT_EQ(l, c.l) << c.name;
        EXPECT_STREQ(language_folder(l), c.folder) << c.name;
    }
}

} // namespace
