// The window's modifier keys: SDL's modifier bits as the key tables' shift
// state, apart from the window so that a test can hold them.
#pragma once

#include <cstdint>

#include "platform/key_tables.h"

namespace keys {

// Either key of a pair sets its state: SDL sets only the bit of the key
// held (KMOD_RCTRL alone for the right Ctrl).
Modifiers sdl_modifiers(uint16_t mod);

} // namespace keys
