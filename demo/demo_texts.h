// The demonstration's own texts, one table per language (demo_texts_ru.cpp,
// demo_texts_en.cpp), found by the same key.
#pragma once

#include "platform/texts.h"

enum class DemoText {
    // The demonstration's method panel, above the method's caption.
    demo_panel_1,
    demo_panel_2,
    count
};

extern const TextEntry<DemoText> kDemoTextsRu[static_cast<size_t>(DemoText::count)];
extern const TextEntry<DemoText> kDemoTextsEn[static_cast<size_t>(DemoText::count)];

// The tables of DemoText, for text().
template <> struct TextTables<DemoText> {
    static constexpr const TextEntry<DemoText>* ru = kDemoTextsRu;
    static constexpr const TextEntry<DemoText>* en = kDemoTextsEn;
};
