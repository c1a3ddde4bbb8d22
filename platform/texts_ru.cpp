// The platform layer's own texts in Russian.
#include "platform/texts.h"

extern constexpr TextEntry<PlatformText> kTextsRu[] = {
    { PlatformText::window_title, "odelab" },
};
static_assert(complete_table(kTextsRu));
