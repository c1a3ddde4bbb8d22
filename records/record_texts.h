// The captions of the lab-record pictures, one table per language
// (record_texts_ru.cpp, record_texts_en.cpp), found by the same key.
#pragma once

#include "platform/texts.h"

enum class RecordText {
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
    record_order_slope_note, // after the fitted exponent of the order table
    count
};

extern const TextEntry<RecordText> kRecordTextsRu[static_cast<size_t>(RecordText::count)];
extern const TextEntry<RecordText> kRecordTextsEn[static_cast<size_t>(RecordText::count)];

// The tables of RecordText, for text().
template <> struct TextTables<RecordText> {
    static constexpr const TextEntry<RecordText>* ru = kRecordTextsRu;
    static constexpr const TextEntry<RecordText>* en = kRecordTextsEn;
};
