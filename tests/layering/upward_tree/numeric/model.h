// A numerical-core header that draws: the toolkit is below it, yet screen code.
#pragma once
#include "toolkit/window.h"
