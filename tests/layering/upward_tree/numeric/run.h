// A numerical-core header that reaches up into the experiment screen.
#pragma once
#include "experiment/screen.h"
