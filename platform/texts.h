// The texts a person reads that the program holds itself (the rest are in
// the data files of each language): one table per language, each found by
// the same key. The tables hold code page 866 bytes.
#pragma once

#include <cstddef>
#include <string>

enum class Language { ru, en };

// The language of the texts, of the data directory and of the pictures;
// Russian until it is set.
Language language();
void set_language(Language l);

// "ru" or "en". False for any other name.
bool language_named(const std::string& name, Language& l);

// The folder inside the data directory that holds the language's data
// files: "" for Russian (the data directory itself), "en" for English.
const char* language_folder(Language l);

enum class Text {
    // Status help lines.
    help_unknown,
    help_menu,
    help_methods,
    help_problems,
    help_experiment_menu,
    help_method_text,
    help_demo_menu,
    help_problem_text,
    help_pages,
    help_running,
    help_infinite,
    help_no_solution,
    help_undefined,
    help_left_window,
    help_parameter,
    help_move,
    help_demo_step,
    help_demo_running,
    help_step_sign,
    // Window headers.
    window_program,
    window_x0,
    window_y0,
    // The demonstration's method panel, above the method's caption.
    demo_panel_1,
    demo_panel_2,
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
    // Errors: the message box, the text screen and the line on standard error.
    error_box, // before the error number
    error_console, // before the error number
    error_no_memory,
    error_cannot_open,
    error_no_display_type,
    error_no_length,
    error_malformed,
    error_cannot_load,
    error_in,
    error_current_directory,
    error_data_hint,
    // The lab-record pictures.
    record_euler,
    record_heun,
    record_controlled,
    record_runge_kutta,
    record_exact,
    record_steps_title,
    record_halved,
    record_equation, // followed by its number
    record_step, // followed by the step
    record_tolerance, // followed by the tolerance
    record_error_at, // followed by "x = " or "t = " and the point
    record_error_by_step, // after the point
    record_no_errors,
    record_step_axis,
    record_slope, // followed by the slope
    record_rounding_floor,
    record_float_no_order,
    record_double_no_order,
    // The pictures the picture generator draws.
    picture_problem_heading,
    picture_example,
    picture_exact,
    picture_euler,
    picture_heun,
    picture_controlled,
    picture_runge_kutta,
    picture_table_heading,
    picture_column_method,
    picture_column_step,
    picture_row_euler,
    picture_row_heun,
    picture_row_controlled,
    picture_row_runge_kutta,
    picture_step_constant,
    picture_step_variable,
    picture_order_note,
    picture_evaluations_note,
    picture_error_heading,
    picture_euler_heading,
    picture_heun_heading,
    picture_controlled_heading,
    picture_runge_kutta_heading,
    picture_error_bracket,
    picture_heun_value,
    picture_euler_value,
    // The window's title bar.
    window_title,
    count
};

// The text of `key` in the current language.
const char* text(Text key);

// The text of `key` in language `l`.
const char* text(Text key, Language l);

// One row of a language's table.
struct TextEntry {
    Text key;
    const char* text;
};

// A table holds every key once, in the order of the enumeration.
template <size_t N> constexpr bool complete_table(const TextEntry (&table)[N])
{
    if (N != static_cast<size_t>(Text::count))
        return false;
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(table[i].key) != i)
            return false;
    return true;
}

// The tables (texts_ru.cpp, texts_en.cpp).
extern const TextEntry kTextsRu[static_cast<size_t>(Text::count)];
extern const TextEntry kTextsEn[static_cast<size_t>(Text::count)];
