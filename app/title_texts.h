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

// The tables of TitleText, for text().
template <> struct TextTables<TitleText> {
    static constexpr const TextEntry<TitleText>* ru = kTitleTextsRu;
    static constexpr const TextEntry<TitleText>* en = kTitleTextsEn;
};
