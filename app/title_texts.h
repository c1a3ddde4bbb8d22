// The title page's lines, one table per language (title_texts_ru.cpp,
// title_texts_en.cpp), found by the same key; app/title_text.h lays them out.
#pragma once

#include "platform/texts.h"

enum class TitleText {
    // The title page, in the order its lines are drawn.
    title_institution_1,
    title_institution_2,
    title_faculty,
    title_department,
    title_cycle_heading,
    title_cycle_1,
    title_cycle_2,
    title_series_label,
    title_series_name,
    title_work_number,
    title_work_1,
    title_work_2,
    title_city_year,
    count
};

extern const TextEntry<TitleText> kTitleTextsRu[static_cast<size_t>(TitleText::count)];
extern const TextEntry<TitleText> kTitleTextsEn[static_cast<size_t>(TitleText::count)];

// The text of `key` in language `l`.
inline const char* text(TitleText key, Language l)
{
    return table_text(kTitleTextsRu, kTitleTextsEn, key, l);
}

// The text of `key` in the current language.
inline const char* text(TitleText key)
{
    return text(key, language());
}
