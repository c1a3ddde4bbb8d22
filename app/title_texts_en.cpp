// The title page's lines in English. Each fits the page as its Russian
// line does.
#include "app/title_texts.h"

// Supplies the English wording that text() finds by TitleText key. title_line_width measures each
// string at run time, so new wording recentres itself but must still fit the frame: the 35
// characters of title_work_1 at spacing 7 take 35 * 15 - 7 = 518 of 580 dots.
extern constexpr TextEntry<TitleText> kTitleTextsEn[] = {
    { TitleText::title_institution_1, "SEVERORECHENSK STATE" },
    { TitleText::title_institution_2, "TECHNICAL UNIVERSITY" },
    { TitleText::title_faculty, "Faculty of Applied Mathematics and Informatics" },
    { TitleText::title_department, "Department of Computational Mathematics" },
    { TitleText::title_cycle_heading, "PRACTICUM" },
    { TitleText::title_cycle_1, "in numerical methods and" },
    { TitleText::title_cycle_2, "mathematical modelling" },
    { TitleText::title_series_label, "Series:" },
    { TitleText::title_series_name, "NUMERICAL ANALYSIS" },
    { TitleText::title_work_number, "Laboratory Assignment 3" },
    { TitleText::title_work_1, "Numerical Methods for Initial Value" },
    { TitleText::title_work_2, "Problems in Differential Equations" },
    { TitleText::title_city_year, "Severorechensk  2026" },
};
// Needs the rows at compile time, hence constexpr here where the header says only const.
static_assert(complete_table(kTitleTextsEn));
