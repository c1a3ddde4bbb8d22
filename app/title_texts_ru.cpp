// The title page's lines in Russian.
#include "app/title_texts.h"
#include "platform/cp866.h"

// Supplies the Russian wording for the same keys, converted from the source's UTF-8 by _cp866. One
// byte per character matters because title_line_width counts bytes with strlen: title_work_2 has
// 35 characters, 518 dots wide, but its 67 UTF-8 bytes would measure 998 and start left of the
// page.
extern constexpr TextEntry<TitleText> kTitleTextsRu[] = {
    { TitleText::title_institution_1, "СЕВЕРОРЕЧЕНСКИЙ ГОСУДАРСТВЕННЫЙ"_cp866 },
    { TitleText::title_institution_2, "ТЕХНИЧЕСКИЙ УНИВЕРСИТЕТ"_cp866 },
    { TitleText::title_faculty, "Факультет прикладной математики и информатики"_cp866 },
    { TitleText::title_department, "Кафедра вычислительной математики"_cp866 },
    { TitleText::title_cycle_heading, "ПРАКТИКУМ"_cp866 },
    { TitleText::title_cycle_1, "по численным методам и"_cp866 },
    { TitleText::title_cycle_2, "математическому моделированию"_cp866 },
    { TitleText::title_series_label, "Серия:"_cp866 },
    { TitleText::title_series_name, "ЧИСЛЕННЫЙ АНАЛИЗ"_cp866 },
    { TitleText::title_work_number, "Лабораторная работа № 3"_cp866 },
    { TitleText::title_work_1, "Численные методы решения задачи"_cp866 },
    { TitleText::title_work_2, "Коши для дифференциальных уравнений"_cp866 },
    { TitleText::title_city_year, "Северореченск  2026"_cp866 },
};
// A row that complete_table rejects stops the build instead of surfacing on the title page.
static_assert(complete_table(kTitleTextsRu));
