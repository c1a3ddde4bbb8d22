// A back end that reaches into another one.
#include "platform/scripted/display.h"
#include "platform/web/canvas.h"
