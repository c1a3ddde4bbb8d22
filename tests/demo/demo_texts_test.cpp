// The table of the demonstration's own texts: every key has a text in both
// languages, the English texts have no Cyrillic letters, and the current
// language chooses the table.
#include <gtest/gtest.h>

#include "demo/demo_texts.h"
#include "tests/support/text_tables.h"

namespace {

TEST(DemoTexts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<DemoText>();
}

TEST(DemoTexts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<DemoText>();
    EXPECT_STRNE(
        text(DemoText::demo_panel_1, Language::ru), text(DemoText::demo_panel_1, Language::en));
}

} // namespace
