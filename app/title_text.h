// The thirteen text lines of the title page, in the order they are drawn,
// with the x position of each (layout coordinates). Rows, fonts, colours and
// letter spacing are fixed by the page layout; the x positions centre each
// line on the page (column 320) for its font and spacing, and lines 8 and 9
// (series label and series name) are centred as one group.
#pragma once

#include "platform/cp866.h"

struct TitleLine {
    int x;
    const char* text; // code page 866
};

inline constexpr int kTitleLines = 13;

inline constexpr TitleLine title_lines[kTitleLines] = {
    { 166, "СЕВЕРОРЕЧЕНСКИЙ ГОСУДАРСТВЕННЫЙ"_cp866 }, // institution, font 1, spacing 2
    { 206, "ТЕХНИЧЕСКИЙ УНИВЕРСИТЕТ"_cp866 },
    { 96, "Факультет прикладной математики и информатики"_cp866 }, // font 0
    { 156, "Кафедра вычислительной математики"_cp866 }, // font 0
    { 164, "ПРАКТИКУМ"_cp866 }, // spacing 30
    { 211, "по численным методам и"_cp866 },
    { 176, "математическому моделированию"_cp866 },
    { 182, "Серия:"_cp866 },
    { 256, "ЧИСЛЕННЫЙ АНАЛИЗ"_cp866 }, // spacing 5
    { 206, "Лабораторная работа № 3"_cp866 },
    { 91, "Численные методы решения задачи"_cp866 }, // spacing 7
    { 61, "Коши для дифференциальных уравнений"_cp866 }, // spacing 7
    { 226, "Северореченск  2026"_cp866 },
};
