// A task-data file of any content, read the way the console reads a job's or an imported
// task data, every task followed to its customer, farm and partfield, and the job's task
// found or made in it.

#include "FuzzSupport.h"
#include "TTaskDataHelper.h"
#include "Task.h"

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;
using namespace TC::Task_data::Elements::Client;

std::vector<QByteArray> Seeds(const QString &folder)
{
    const QString file = folder + QStringLiteral("/TASKDATA.XML");
    TTaskDataHelper::CreateTaskDataFile(file, TTaskDataHelper::GetDefaultRootAttributes());
    return {ReadFile(file)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Task_data taskData = TTaskDataHelper::ReadTaskData(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    int length = taskData.management_software_manufacturer().size();
    for (int index = 0; index < taskData.num_tasks(); ++index) {
        const Task task = taskData.get_tasks(index);
        length += task.GetDesignator().size() + task.customer().target().GetDesignator().size()
                  + task.farm().target().GetDesignator().size() + task.partfield().target().GetDesignator().size()
                  + task.status().get();
        for (int zone = 0; zone < task.num_treatment_zones(); ++zone) {
            const Treatment_zone treatment = task.get_treatment_zones(zone);
            length += treatment.num_process_data_variable();
            for (int polygon = 0; polygon < treatment.num_polygon(); ++polygon) {
                for (int line = 0; line < treatment.get_polygon(polygon).num_linestring(); ++line)
                    length += treatment.get_polygon(polygon).get_linestring(line).num_point();
            }
        }
        length += task.num_grid();
    }
    length += taskData.num_products() + taskData.num_product_groups();
    const Task job = TTaskDataHelper::CreateTask(taskData, QStringLiteral("Miller"), QStringLiteral("Home Farm"),
                                                 QStringLiteral("North"), QStringLiteral("Spring"));
    Touch(double(length + (job.valid() ? 1 : 0)));
    return 0;
}
