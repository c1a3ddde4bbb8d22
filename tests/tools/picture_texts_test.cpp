// The table of the picture generator's texts: every key has a text in both
// languages, the English texts have no Cyrillic letters, and the current
// language chooses the table.
#include <gtest/gtest.h>

#include "tests/support/text_tables.h"
#include "tools/lib/picture_texts.h"

namespace {

TEST(PictureTexts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<PictureText>();
}

TEST(PictureTexts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<PictureText>();
    EXPECT_STRNE(text(PictureText::picture_exact, Language::ru),
        text(PictureText::picture_exact, Language::en));
}

} // namespace
