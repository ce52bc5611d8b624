#include "TTaskDataHelper.h"

TTaskDataHelper::TDeviceTotals TTaskDataHelper::GetDeviceTotals(const TC::Task_data::Elements::Client::Task &,
                                                                const std::vector<quint64> &)
{
    // The console's task data does not read its time logs back, so no device of a task
    // has logged totals to give: a device without totals has no entry.
    return TDeviceTotals();
}
