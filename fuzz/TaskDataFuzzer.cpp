// A task-data set of any content, its main file first and its external files after it,
// read the way the console reads a job's or an imported task data: every element walked,
// every task followed to its names, the job's task and the console's devices found or
// made in it.

#include "FuzzSupport.h"
#include "TTaskDataHelper.h"
#include "Task.h"
#include "Treatment_helper.h"

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;
using namespace TC::Task_data::Elements::Client;

// The main file, then the external files in the order their references name them.
QString ExternalName(size_t index)
{
    return QString::asprintf("CTR%05u.XML", unsigned(index));
}

std::vector<QByteArray> Seeds(const QString &folder)
{
    const QString file = folder + QStringLiteral("/TASKDATA.XML");
    TTaskDataHelper::CreateTaskDataFile(file, TTaskDataHelper::GetDefaultRootAttributes());
    const QByteArray empty = ReadFile(file);

    Element_man manager = Element_man::create();
    manager.load_from_xml(file.toUtf8());
    Task_data root = manager.get_client_root();
    TTaskDataHelper::AddVehicleDevice(root, -1200, 3100, 800, 0);
    const Task task = TTaskDataHelper::CreateTask(root, QStringLiteral("Miller"), QStringLiteral("Home Farm"),
                                                  QStringLiteral("North"), QStringLiteral("Spring"));
    TTaskDataHelper::AddDeviceAllocation(task, 0xA00086000D200001ULL, ~0ULL);
    Process_data_variable rate = Task(task).create_treatment_zones(true).create_process_data_variable(true);
    rate.ddi().set(6, true);
    rate.value().set(15000, true);
    manager.save_to_xml(file.toUtf8(), false);
    const QByteArray job = ReadFile(file);

    const QByteArray main = "<ISO11783_TaskData VersionMajor=\"4\"><XFR A=\"CTR00001\" B=\"1\"/>"
                            "<TSK A=\"TSK1\" B=\"Job\" C=\"CTR1\"/></ISO11783_TaskData>";
    const QByteArray external = "<XFC><CTR A=\"CTR1\" B=\"Miller\"/></XFC>";
    return {empty, job, JoinFiles({main, external})};
}

void Walk(const Element &element, int depth)
{
    Touch(element.GetKind());
    for (const QString &key : element.attribute_keys())
        Touch(element.get_attribute(key));
    if (depth < 64) {
        for (int index = 0; index < element.num_children(); ++index)
            Walk(element.get_child(index), depth + 1);
    }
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
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder folder;
    const QString main = folder.Write(QStringLiteral("TASKDATA.XML"), files.front());
    for (size_t index = 1; index < files.size(); ++index)
        folder.Write(ExternalName(index), files[index]);

    Element_man manager = Element_man::create();
    if (!manager.load_from_xml(main.toUtf8())) {
        Touch(double(manager.get_client_root().valid()));
        return 0;
    }
    Task_data root = manager.get_client_root();
    if (root.valid())
        Taken();
    Walk(root, 0);
    for (int index = 0; index < root.num_tasks(); ++index) {
        const Task task = root.get_tasks(index);
        STaskNames names;
        TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
        Touch(names.ClientFileName + names.FarmFileName + names.FieldFileName + names.TaskFileName);
        const TC::Task_data::Elements::Enhanced::Treatment_helper helper(task);
        Touch(double(helper.num_geo_products()));
        for (const Connection &connection : task.connections())
            Touch(connection.device_element_id_0().target().GetDesignator()
                  + connection.device_element_id_1().target().GetDesignator());
        Touch(double(task.device_allocations().size()));
    }
    Touch(double(TTaskDataHelper::GetActiveVehicleDevice(root).valid()));
    const Task job = TTaskDataHelper::CreateTask(root, QStringLiteral("Miller"), QStringLiteral("Home Farm"),
                                                 QStringLiteral("North"), QStringLiteral("Spring"));
    TTaskDataHelper::AddDeviceAllocation(job, 7, ~0ULL);
    Touch(double(job.valid()));
    return 0;
}
