// The messages of labs and formulas, one table per language
// (lab_texts_ru.cpp, lab_texts_en.cpp), found by the same key. A message
// takes its values in place of %1, %2, ...: names, numbers and the file's
// own text, in UTF-8.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/texts.h"

enum class LabText {
    // The formulas.
    formula_too_long,
    forms_either,
    expected,
    expected_second_part,
    expected_equals_after,
    expected_end,
    unexpected,
    formula_empty,
    expected_name,
    nested_too_deep,
    too_long_to_evaluate,
    expected_number,
    expected_exponent,
    number_too_large,
    expected_close_paren,
    formula_ends,
    expected_open_after,
    expected_close_function,
    unknown_name,
    did_you_mean,
    write_times,
    separate_equations,
    decimal_comma,
    // The numbers of an equation.
    range_min_max,
    range_beyond_float,
    range_too_wide,
    range_too_narrow,
    bounds_order,
    bounds_subnormal,
    outside,
    start_outside,
    increment_zero,
    step_cannot_move,
    exact_undefined_at_start,
    exact_not_through_start,
    exact_slope,
    option_column,
    no_such_parameter,
    parameter_fixed,
    // The lab file.
    not_utf8,
    private_use,
    unknown_key,
    expected_equation_tables,
    no_equations,
    too_many_equations,
    expected_a_number,
    expected_finite,
    expected_pair,
    expected_string,
    expected_text,
    unknown_language,
    cannot_be_shown,
    longer_than,
    exact_system_form,
    exact_single_form,
    caption_expected_lines,
    caption_too_many,
    rhs_caption_too_long,
    no_name,
    no_rhs,
    start_undefined,
    parameters_table,
    not_a_name,
    reserved_name,
    turnable_missing,
    turnable_min_max,
    turnable_value_outside,
    turnable_by,
    bounds_table,
    beyond_float,
    cannot_read,
    // What the TOML reader found wrong, in the lab's words.
    toml_file_ends,
    toml_given_twice,
    toml_expected_equals,
    toml_expected_value,
    toml_after_value,
    toml_array,
    toml_inline_table,
    toml_inline_table_line,
    toml_expected_key,
    toml_string_not_closed,
    toml_string_control,
    toml_string_escape,
    toml_number,
    toml_table_header,
    toml_other,
    count
};

extern const TextEntry<LabText> kLabTextsRu[static_cast<size_t>(LabText::count)];
extern const TextEntry<LabText> kLabTextsEn[static_cast<size_t>(LabText::count)];

// The tables of LabText, for text().
template <> struct TextTables<LabText> {
    static constexpr const TextEntry<LabText>* ru = kLabTextsRu;
    static constexpr const TextEntry<LabText>* en = kLabTextsEn;
};

// The message of `key` in the current language, in UTF-8, with args[0] in
// place of %1, args[1] of %2 and so on.
std::string lab_text(LabText key, std::initializer_list<std::string_view> args = {});
