// The texts of the error reports, one table per language
// (error_texts_ru.cpp, error_texts_en.cpp), found by the same key.
#pragma once

#include "platform/texts.h"

enum class ErrorText {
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
    count
};

extern const TextEntry<ErrorText> kErrorTextsRu[static_cast<size_t>(ErrorText::count)];
extern const TextEntry<ErrorText> kErrorTextsEn[static_cast<size_t>(ErrorText::count)];

// The tables of ErrorText, for text().
template <> struct TextTables<ErrorText> {
    static constexpr const TextEntry<ErrorText>* ru = kErrorTextsRu;
    static constexpr const TextEntry<ErrorText>* en = kErrorTextsEn;
};
