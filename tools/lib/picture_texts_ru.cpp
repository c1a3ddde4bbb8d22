// The texts of the pictures the picture generator draws, in Russian.
#include "platform/cp866.h"
#include "tools/lib/picture_texts.h"

// Holds the Russian strings under the same keys and in the same order as the English table,
// reached through TextTables<PictureText>::ru. The _cp866 suffix matters for the width as well as
// the letters: the fonts have one glyph per byte, so "Рунге-Кутта" must be 11 bytes for 11 cells,
// where UTF-8 would give 21. The two logarithm labels are pure ASCII and go without it; "yЭ" and
// "yЭК" start with a Latin y but still need it.
extern constexpr TextEntry<PictureText> kPictureTextsRu[] = {
    { PictureText::picture_problem_heading, "ЗАДАЧА КОШИ"_cp866 },
    { PictureText::picture_example, "Пример: y' = -xy(1-x^2)"_cp866 },
    { PictureText::picture_exact, "точное решение"_cp866 },
    { PictureText::picture_euler, "метод Эйлера"_cp866 },
    { PictureText::picture_heun, "метод Эйлера-Коши"_cp866 },
    { PictureText::picture_controlled, "Эйлер с контролем шага"_cp866 },
    { PictureText::picture_runge_kutta, "метод Рунге-Кутта"_cp866 },
    { PictureText::picture_table_heading, "СРАВНЕНИЕ МЕТОДОВ"_cp866 },
    { PictureText::picture_column_method, "Метод"_cp866 },
    { PictureText::picture_column_step, "Шаг"_cp866 },
    { PictureText::picture_row_euler, "Эйлер"_cp866 },
    { PictureText::picture_row_heun, "Эйлер-Коши"_cp866 },
    { PictureText::picture_row_controlled, "Эйлер+контроль"_cp866 },
    { PictureText::picture_row_runge_kutta, "Рунге-Кутта"_cp866 },
    { PictureText::picture_step_constant, "постоянный"_cp866 },
    { PictureText::picture_step_variable, "переменный"_cp866 },
    { PictureText::picture_order_note, "p - порядок точности метода"_cp866 },
    { PictureText::picture_evaluations_note, "f - вычислений f(x,y) на шаге"_cp866 },
    { PictureText::picture_error_heading, "Погрешность e = C·H^p"_cp866 },
    { PictureText::picture_euler_heading, "МЕТОД ЭЙЛЕРА"_cp866 },
    { PictureText::picture_heun_heading, "МЕТОД ЭЙЛЕРА-КОШИ"_cp866 },
    { PictureText::picture_controlled_heading, "ЭЙЛЕР С КОНТРОЛЕМ ШАГА"_cp866 },
    { PictureText::picture_runge_kutta_heading, "МЕТОД РУНГЕ-КУТТА"_cp866 },
    { PictureText::picture_error_bracket, "ошибка"_cp866 },
    { PictureText::picture_heun_value, "yЭК"_cp866 },
    { PictureText::picture_euler_value, "yЭ"_cp866 },
    { PictureText::picture_log_step, "lg H" },
    { PictureText::picture_log_error, "lg e" },
};
// Evaluated by the compiler, which needs the table and its _cp866 strings to be constant
// expressions. Keep new rows in enum order, as the present ones are, in both languages.
static_assert(complete_table(kPictureTextsRu));
