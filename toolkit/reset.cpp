/*
 * Puts the whole toolkit back to its start state, resetting the menus and texts first and the core
 * last.
 */
#include "toolkit/reset.h"

#include "core/reset.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/graf.h"
#include "toolkit/menu.h"
#include "toolkit/pgtext.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

void toolkit_reset()
{
    menu_reset();
    pgtext_reset();
    equ_reset();
    NullGraf();
    sthelp_reset();
    window_reset();
    font_reset();
    core_reset();
}
