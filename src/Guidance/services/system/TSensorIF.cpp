/*
 * Gives sensors without an unscaled reading a default of 0.
 */
#include "TSensorIF.h"

int TSensorIF::GetValueLabel(int) const
{
    return 0;
}
