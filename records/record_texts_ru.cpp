// The captions of the lab-record pictures in Russian.
#include "platform/cp866.h"
#include "records/record_texts.h"

// The pictures draw code page 866 bytes, so each caption with Cyrillic letters needs the _cp866
// suffix; plain ASCII has the same bytes in both encodings. Spaces at the ends matter as in the
// English table: "Погрешность в точке " + "x = 1" + " от шага h" makes one title.
extern constexpr TextEntry<RecordText> kRecordTextsRu[] = {
    { RecordText::record_euler, "Эйлер"_cp866 },
    { RecordText::record_heun, "Эйлер-Коши"_cp866 },
    { RecordText::record_controlled, "Эйлер+контроль"_cp866 },
    { RecordText::record_runge_kutta, "Рунге-Кутта"_cp866 },
    { RecordText::record_exact, "Точное решение"_cp866 },
    { RecordText::record_steps_title, "Шаг h метода 3 вдоль счёта (лог.)"_cp866 },
    { RecordText::record_halved, "| деление"_cp866 },
    { RecordText::record_equation, "Уравнение "_cp866 },
    { RecordText::record_step, "Шаг = "_cp866 },
    { RecordText::record_tolerance, "Точность = "_cp866 },
    { RecordText::record_error_at, "Погрешность в точке "_cp866 },
    { RecordText::record_error_by_step, " от шага h"_cp866 },
    { RecordText::record_no_errors, "Нет измеренных погрешностей"_cp866 },
    { RecordText::record_step_axis, "шаг h"_cp866 },
    { RecordText::record_slope, "наклон "_cp866 },
    { RecordText::record_rounding_floor, "предел округления"_cp866 },
    { RecordText::record_float_no_order, "float: без порядка"_cp866 },
    { RecordText::record_double_no_order, "double: без порядка"_cp866 },
    // The order table is in English in both editions.
    { RecordText::record_order_slope_note, "(slope of lg e against lg E)" },
};
// The same compile-time check as for the English table, so a key added to RecordText has to be
// given a caption in both languages.
static_assert(complete_table(kRecordTextsRu));
