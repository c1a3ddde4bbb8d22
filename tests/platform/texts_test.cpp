// The platform layer's own texts pass the checks of every table of texts,
// and the language is named and found as the command line and the data
// directory take it.
#include <gtest/gtest.h>

#include "platform/texts.h"
#include "tests/support/text_tables.h"

namespace {

TEST(Texts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<PlatformText>();
}

TEST(Texts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<PlatformText>();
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
