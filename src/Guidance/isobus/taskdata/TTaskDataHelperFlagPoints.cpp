#include "TTaskDataHelper.h"

#include "TFlagPointsData.h"

// The partfields of this task-data model keep no points of their own yet, so there is
// nowhere to write the flag points to; the field's flag-point file keeps them.
void TTaskDataHelper::AddFlagPoints(const TFlagPointsData &, const TC::Task_data::Elements::Client::Partfield &)
{
}
