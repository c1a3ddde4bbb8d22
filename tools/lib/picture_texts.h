// The texts of the pictures the picture generator draws, one table per
// language (picture_texts_ru.cpp, picture_texts_en.cpp), found by the same key.
#pragma once

#include "platform/texts.h"

enum class PictureText {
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
    picture_log_step, // the axis of the logarithm of the step
    picture_log_error, // the axis of the logarithm of the error
    count
};

extern const TextEntry<PictureText> kPictureTextsRu[static_cast<size_t>(PictureText::count)];
extern const TextEntry<PictureText> kPictureTextsEn[static_cast<size_t>(PictureText::count)];

// The tables of PictureText, for text().
template <> struct TextTables<PictureText> {
    static constexpr const TextEntry<PictureText>* ru = kPictureTextsRu;
    static constexpr const TextEntry<PictureText>* en = kPictureTextsEn;
};
