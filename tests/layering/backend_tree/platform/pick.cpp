// A second file that picks among the back ends.
#include "platform/scripted/display.h"
#include "platform/web/canvas.h"
