// The one file that may pick among the back ends.
#include "platform/scripted/display.h"
#include "platform/web/canvas.h"
