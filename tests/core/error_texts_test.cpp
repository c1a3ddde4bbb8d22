// The table of the error reports' texts: every key has a text in both
// languages, the English texts have no Cyrillic letters, and the current
// language chooses the table.
#include <gtest/gtest.h>

#include "core/error_texts.h"
#include "tests/support/text_tables.h"

namespace {

TEST(ErrorTexts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<ErrorText>();
}

TEST(ErrorTexts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<ErrorText>();
}

} // namespace
