// The views' texts in Russian.
#include "experiment/view_texts.h"
#include "platform/cp866.h"

// Supplies the Russian wording for the same keys, with the same page markup as the English table.
// The _cp866 suffix turns Cyrillic literals into the one-byte codes the fonts are indexed by;
// "|R(hL)|" is ASCII and goes without it. The longest method names, such as the shortened implicit
// Euler, have 11 characters, as in English. The key names in the help texts are only words:
// step_key decides that PgUp doubles the step and PgDn halves it, so a change there has to be made
// in both tables.
extern constexpr TextEntry<ViewText> kViewTextsRu[] = {
    { ViewText::stability_title, "УСТОЙЧИВОСТЬ МЕТОДОВ"_cp866 },
    { ViewText::plane_header, "Плоскость z=hL"_cp866 },
    { ViewText::phase_header, "Эйлер и неявный Эйлер"_cp866 },
    { ViewText::step_label, "h ="_cp866 },
    { ViewText::lambda_label, "hL ="_cp866 },
    { ViewText::table_method, "Метод"_cp866 },
    { ViewText::table_growth, "|R(hL)|" },
    { ViewText::table_largest_step, "h макс"_cp866 },
    { ViewText::table_real_limit, "z макс"_cp866 },
    { ViewText::method_euler, "Эйлер"_cp866 },
    { ViewText::method_heun, "Эйлер-Коши"_cp866 },
    { ViewText::method_rk4, "Рунге-Кутта"_cp866 },
    { ViewText::method_implicit_euler, "Неявн.Эйлер"_cp866 },
    { ViewText::method_trapezoid, "Трапеции"_cp866 },
    { ViewText::any_step, "любой"_cp866 },
    { ViewText::help_stability, " PgUp-Шаг x2     PgDn-Шаг /2     Esc-Выход"_cp866 },
    { ViewText::page_title, "#1004ВИДЫ ЭКСПЕРИМЕНТА@"_cp866 },
    { ViewText::page_intro_1, "#1001Клавиши экрана эксперимента открывают виды@"_cp866 },
    { ViewText::page_intro_2, "#1001для текущего уравнения, точки и шага.@"_cp866 },
    { ViewText::page_f1, "#1001 F1  - эта страница@"_cp866 },
    { ViewText::page_stability_title, "#1004 F3  - Устойчивость@"_cp866 },
    { ViewText::page_stability_1, "#1001      Плоскость z = hL, L = df/dy (для системы@"_cp866 },
    { ViewText::page_stability_2, "#1001      - собственные числа), области |R(z)| <= 1@"_cp866 },
    { ViewText::page_stability_3, "#1001      методов, точки hL пути Эйлера; рядом пути@"_cp866 },
    { ViewText::page_stability_4, "#1001      явного и неявного Эйлера при том же шаге.@"_cp866 },
    { ViewText::page_stability_keys,
        "#1001      PgUp - шаг вдвое больше, PgDn - вдвое меньше@"_cp866 },
    { ViewText::page_return, "#1001 Esc - назад, к эксперименту@"_cp866 },
    { ViewText::help_page, " Esc-Выход"_cp866 },
};
// The compiler can read the entries here because the array is constexpr, which also requires
// _cp866 to convert its text at compile time.
static_assert(complete_table(kViewTextsRu));
