// The status help lines and window headers in Russian.
#include "platform/cp866.h"
#include "toolkit/toolkit_texts.h"

// Holds the Russian wording under the same ToolkitText keys as the English table, so the callers
// of text() need no knowledge of the language. The source spells the texts in Cyrillic, and _cp866
// turns them into the encoding that the help lines and window headers are drawn from. Because the
// array is constexpr, that conversion is finished at compile time and costs nothing at run time.
// Leading blanks are part of the layout: OutStHelp draws from the left end of the bar, so they are
// the indent of the hint.
extern constexpr TextEntry<ToolkitText> kToolkitTextsRu[] = {
    { ToolkitText::help_unknown, "ERROR: Несуществующая подсказка        ESC - Выход"_cp866 },
    { ToolkitText::help_menu, " ∙-Смещение     ENTER-Выбор     F10-Выход"_cp866 },
    { ToolkitText::help_methods,
        " ∙-Смещение  F1-Общая инф. ENTER-Постp.мет. F9-Демонстрация  ESC-Выход"_cp866 },
    { ToolkitText::help_problems, " ∙-Смещение   ENTER-Выбоp   F9-Эксперимент   ESC-Выход"_cp866 },
    { ToolkitText::help_experiment_menu, " ∙-Смещение     ENTER-Выбор     ESC-Выход"_cp866 },
    { ToolkitText::help_method_text,
        " ∙-Просмотр текста  PgUp, PgDn -Листание  F9-Демонстрация  ESC-Выход"_cp866 },
    { ToolkitText::help_demo_menu, " ∙-Смещение     ENTER-Выбор     ESC-Выход"_cp866 },
    { ToolkitText::help_problem_text,
        " ∙-Просмотр текста  PgUp, PgDn -Листание   F9-Эксперимент  ESC-Выход"_cp866 },
    { ToolkitText::help_pages, " ∙-Просмотр текста   PgUp, PgDn -Листание    ESC-Выход"_cp866 },
    { ToolkitText::help_running,
        "В Н И М А Н И Е : любая клавиша останов_подолжение расчета  ESC-Выход"_cp866 },
    { ToolkitText::help_infinite, "Бесконечное значение правой части ESC-Выход"_cp866 },
    { ToolkitText::help_no_solution, " Точное решение не предусмотрено  ESC-Выход"_cp866 },
    { ToolkitText::help_undefined, " Неопределена правая часть уравнения  ESC-Выход"_cp866 },
    { ToolkitText::help_left_window, " Выход за границы окна  ESC-Выход"_cp866 },
    { ToolkitText::help_exact_work,
        " Точное решение требует слишком много шагов  ESC-Выход"_cp866 },
    { ToolkitText::help_parameter,
        " CTRL ■ - Смещение  'Серый +' - смена знака   ENTER-Выбор  "_cp866 },
    { ToolkitText::help_move,
        " /CTRL/ ∙,■ HOME, END, PgUp, PgDn - Смещение     ENTER-Выбор  "_cp866 },
    { ToolkitText::help_demo_step,
        "PgUp - быстро,PgDn - медленно,ENTER - шаг           ESC-стоп"_cp866 },
    { ToolkitText::help_demo_running,
        "Любая клавиша  - останов демонстрации               ESC - Выход"_cp866 },
    { ToolkitText::help_step_sign, "    'Серый +' - смена знака шага       ENTER - Выбор "_cp866 },
    { ToolkitText::window_program, "   МЕТОДЫ ЧИСЛЕННОГО МОДЕЛИРОВАНИЯ"_cp866 },
    { ToolkitText::window_x0, "X0:" },
    { ToolkitText::window_y0, "Y0:" },
};
// Checks this table separately from the English one, since a row present there says nothing about
// this one. "X0:" and "Y0:" need no suffix, as ASCII characters have the same codes in CP866.
static_assert(complete_table(kToolkitTextsRu));
