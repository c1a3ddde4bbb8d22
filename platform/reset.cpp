/*
 * Detaches the back end first, then resets keyboard, graphics, console and text log in turn.
 */
#include "platform/reset.h"

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text_log.h"

void platform_reset()
{
    set_backend(nullptr);
    kbd::reset();
    graphics_reset();
    console::reset();
    text_log::reset();
}
