// The screen toolkit's own texts: the status help lines and the window
// headers, one table per language (toolkit_texts_ru.cpp, toolkit_texts_en.cpp),
// found by the same key.
#pragma once

#include "platform/texts.h"

enum class ToolkitText {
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
    help_exact_work,
    help_parameter,
    help_move,
    help_demo_step,
    help_demo_running,
    help_step_sign,
    // Window headers.
    window_program,
    window_x0,
    window_y0,
    count
};

extern const TextEntry<ToolkitText> kToolkitTextsRu[static_cast<size_t>(ToolkitText::count)];
extern const TextEntry<ToolkitText> kToolkitTextsEn[static_cast<size_t>(ToolkitText::count)];

// The tables of ToolkitText, for text().
template <> struct TextTables<ToolkitText> {
    static constexpr const TextEntry<ToolkitText>* ru = kToolkitTextsRu;
    static constexpr const TextEntry<ToolkitText>* en = kToolkitTextsEn;
};
