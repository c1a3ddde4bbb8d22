// The thirteen text lines of the title page, in the order they are drawn.
// Rows, fonts, colours and letter spacing are fixed by the page layout; each
// line is centred on the page (column 320) for its font and spacing, and
// lines 8 and 9 (series label and series name) are centred as one group.
#pragma once

#include <cstring>

#include "app/title_texts.h"

inline constexpr int kTitleLines = 13;

inline constexpr TitleText title_lines[kTitleLines] = {
    TitleText::title_institution_1, // font 1, spacing 2
    TitleText::title_institution_2,
    TitleText::title_faculty, // font 0
    TitleText::title_department, // font 0
    TitleText::title_cycle_heading, // spacing 30
    TitleText::title_cycle_1,
    TitleText::title_cycle_2,
    TitleText::title_series_label,
    TitleText::title_series_name, // spacing 5
    TitleText::title_work_number,
    TitleText::title_work_1, // spacing 7
    TitleText::title_work_2, // spacing 7
    TitleText::title_city_year,
};

// Dots between two letters of each line.
inline constexpr int kTitleSpacing[kTitleLines] = { 2, 2, 2, 2, 30, 2, 2, 2, 5, 2, 7, 7, 2 };

// Both fonts are 8 dots wide.
inline int title_line_width(int i)
{
    const int n = static_cast<int>(std::strlen(text(title_lines[i])));
    return n == 0 ? 0 : n * (8 + kTitleSpacing[i]) - kTitleSpacing[i];
}

// The series label and its name stand this far apart.
inline constexpr int kSeriesGap = 16;

// The x of each line in the current language (layout coordinates).
inline void title_positions(int (&x)[kTitleLines])
{
    for (int i = 0; i < kTitleLines; ++i)
        x[i] = 320 - title_line_width(i) / 2;
    const int group = title_line_width(7) + kSeriesGap + title_line_width(8);
    x[7] = 320 - group / 2;
    x[8] = x[7] + title_line_width(7) + kSeriesGap;
}
