// The demonstration's own texts in English. Each fits where its Russian
// text stands.
#include "demo/demo_texts.h"

extern constexpr TextEntry<DemoText> kDemoTextsEn[] = {
    { DemoText::demo_panel_1, "#0005   The numerical@" },
    { DemoText::demo_panel_2, "#0005      method:@" },
};
static_assert(complete_table(kDemoTextsEn));
