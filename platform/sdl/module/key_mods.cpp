/*
 * Tests SDL's modifier word against five masks, so lock states come through as well as held keys.
 */
#include "platform/sdl/module/key_mods.h"

#include <SDL.h>

namespace keys {

Modifiers sdl_modifiers(uint16_t mod)
{
    Modifiers mods;
    mods.shift = (mod & KMOD_SHIFT) != 0;
    mods.ctrl = (mod & KMOD_CTRL) != 0;
    mods.alt = (mod & KMOD_ALT) != 0;
    mods.caps_lock = (mod & KMOD_CAPS) != 0;
    mods.num_lock = (mod & KMOD_NUM) != 0;
    return mods;
}

} // namespace keys
