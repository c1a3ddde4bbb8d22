// The table of the lab-record pictures' captions: every key has a text in
// both languages, the English texts have no Cyrillic letters, and the current
// language chooses the table.
#include <gtest/gtest.h>

#include "records/record_texts.h"
#include "tests/support/text_tables.h"

namespace {

TEST(RecordTexts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<RecordText>();
}

TEST(RecordTexts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<RecordText>();
    EXPECT_STRNE(
        text(RecordText::record_exact, Language::ru), text(RecordText::record_exact, Language::en));
}

} // namespace
