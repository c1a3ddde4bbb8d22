// The texts of the pictures the picture generator draws, in English. Each
// fits where its Russian text stands.
#include "platform/cp866.h"
#include "tools/lib/picture_texts.h"

// Pairs each PictureText key with its English string, in the order of the enum, and reaches text()
// through the pointer TextTables<PictureText>::en. Strings are drawn as code page 866 bytes, which
// agree with ASCII, so plain literals serve as they are. Only the error heading needs _cp866, for
// its raised dot. The constexpr rows can be checked at compile time, while extern keeps the
// linkage that the header declares.
extern constexpr TextEntry<PictureText> kPictureTextsEn[] = {
    { PictureText::picture_problem_heading, "INITIAL VALUE PROBLEM" },
    { PictureText::picture_example, "Example: y' = -xy(1-x^2)" },
    { PictureText::picture_exact, "exact solution" },
    { PictureText::picture_euler, "explicit Euler" },
    { PictureText::picture_heun, "Heun's method" },
    { PictureText::picture_controlled, "Step-controlled Euler" },
    { PictureText::picture_runge_kutta, "Runge-Kutta method" },
    { PictureText::picture_table_heading, "COMPARING THE METHODS" },
    { PictureText::picture_column_method, "Method" },
    { PictureText::picture_column_step, "Step" },
    { PictureText::picture_row_euler, "Euler" },
    { PictureText::picture_row_heun, "Heun" },
    { PictureText::picture_row_controlled, "Euler+control" },
    { PictureText::picture_row_runge_kutta, "Runge-Kutta" },
    { PictureText::picture_step_constant, "constant" },
    { PictureText::picture_step_variable, "variable" },
    { PictureText::picture_order_note, "p - order of accuracy" },
    { PictureText::picture_evaluations_note, "f - evaluations of f per step" },
    { PictureText::picture_error_heading, "Error e = C·H^p"_cp866 },
    { PictureText::picture_euler_heading, "EXPLICIT EULER METHOD" },
    { PictureText::picture_heun_heading, "HEUN'S METHOD" },
    { PictureText::picture_controlled_heading, "STEP-CONTROLLED EULER" },
    { PictureText::picture_runge_kutta_heading, "RUNGE-KUTTA METHOD" },
    { PictureText::picture_error_bracket, "error" },
    { PictureText::picture_heun_value, "yH" },
    { PictureText::picture_euler_value, "yE" },
    { PictureText::picture_log_step, "log H" },
    { PictureText::picture_log_error, "log e" },
};
// Stops the build when complete_table() rejects the rows. The header sizes the array by
// PictureText::count, so a key added before count needs a row here and in the Russian table.
static_assert(complete_table(kPictureTextsEn));
