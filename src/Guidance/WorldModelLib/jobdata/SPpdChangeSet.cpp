#include "SPpdChangeSet.h"

void SPpdChangeVector::SetAll(int count)
{
    flags.fill(true, count);
    UpdateAny();
}

void SPpdChangeVector::UpdateAny()
{
    any = flags.contains(true);
}
