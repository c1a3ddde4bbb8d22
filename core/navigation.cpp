/*
 * Holds the numbers the screens share; navigation_reset() restores their starting zeros.
 */
#include "core/navigation.h"

int N_met = 0;
int N_och = 0;
int N_kadr = 0;
int N_Kadr = 0;

void navigation_reset()
{
    N_met = 0;
    N_och = 0;
    N_kadr = 0;
    N_Kadr = 0;
}
