/*
 * One call runs the configuration, navigation and platform resets, in that order.
 */
#include "core/reset.h"

#include "core/config.h"
#include "core/navigation.h"
#include "platform/reset.h"

void core_reset()
{
    config_reset();
    navigation_reset();
    platform_reset();
}
