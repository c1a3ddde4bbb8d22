// The table of the status help lines and window headers: every key has a text
// in both languages, the English texts have no Cyrillic letters, and the
// current language chooses the table.
#include <gtest/gtest.h>

#include "tests/support/text_tables.h"
#include "toolkit/toolkit_texts.h"

namespace {

TEST(ToolkitTexts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<ToolkitText>();
}

TEST(ToolkitTexts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<ToolkitText>();
    EXPECT_STRNE(
        text(ToolkitText::help_menu, Language::ru), text(ToolkitText::help_menu, Language::en));
}

} // namespace
