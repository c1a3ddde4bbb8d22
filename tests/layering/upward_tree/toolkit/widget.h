// A toolkit header that reaches up into the screens.
#pragma once
#include "app/screen.h"
