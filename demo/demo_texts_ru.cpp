// The demonstration's own texts in Russian.
#include "demo/demo_texts.h"
#include "platform/cp866.h"

extern constexpr TextEntry<DemoText> kDemoTextsRu[] = {
    { DemoText::demo_panel_1, "#0005 Метод численного@"_cp866 },
    { DemoText::demo_panel_2, "#0005  моделирования:@"_cp866 },
};
static_assert(complete_table(kDemoTextsRu));
