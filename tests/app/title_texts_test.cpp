// The title page's lines: their table (every key has a text in both
// languages, the English texts have no Cyrillic letters, the current language
// chooses the table) and their places, inside the page's inner frame in each
// language.
#include <gtest/gtest.h>

#include "app/title_text.h"
#include "app/title_texts.h"
#include "tests/support/text_tables.h"

namespace {

TEST(TitleTexts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<TitleText>();
}

TEST(TitleTexts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<TitleText>();
    EXPECT_STRNE(
        text(TitleText::title_faculty, Language::ru), text(TitleText::title_faculty, Language::en));
}

TEST(TitleText, LinesFitInsideTheInnerFrameInEachLanguage)
{
    for (Language lang : { Language::ru, Language::en }) {
        set_language(lang);
        int x[kTitleLines];
        title_positions(x);
        int right[kTitleLines];
        for (int i = 0; i < kTitleLines; ++i) {
            right[i] = x[i] + title_line_width(i) - 1;
            // The thick inner frame covers columns 29..31 and 609..611.
            EXPECT_GE(x[i], 36) << language_folder(lang) << " line " << i + 1;
            EXPECT_LE(right[i], 604) << language_folder(lang) << " line " << i + 1;
        }
        // The series label and the series name share a row.
        EXPECT_LT(right[7] + 8, x[8]);
    }
    set_language(Language::ru);
}

} // namespace
