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

// The text of `key` in language `l`.
inline const char* text(DemoText key, Language l)
{
    return table_text(kDemoTextsRu, kDemoTextsEn, key, l);
}

// The text of `key` in the current language.
inline const char* text(DemoText key)
{
    return text(key, language());
}
