/*
 * Leaves the correction set-up empty, so the settings passed in are ignored.
 */
#include "TGPSOtherAPI.h"

void TGPSOtherAPI::SetupSBAS(const TCorrectionSettings & /*settings*/)
{
}
