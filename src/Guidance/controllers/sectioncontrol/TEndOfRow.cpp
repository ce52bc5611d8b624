#include "TEndOfRow.h"

void TEndOfRow::Update(const TWorldPoint &, float, float, bool)
{
    // No end-of-row distance is configured yet, so there is nothing to warn of.
}
