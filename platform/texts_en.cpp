// The platform layer's own texts in English.
#include "platform/texts.h"

extern constexpr TextEntry<PlatformText> kTextsEn[] = {
    { PlatformText::window_title, "odelab" },
};
static_assert(complete_table(kTextsEn));
