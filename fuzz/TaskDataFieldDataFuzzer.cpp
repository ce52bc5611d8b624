// Task data of any content taken over as the console takes an imported task's field data:
// its partfields' guidance patterns written as the console's pattern files, their
// boundaries, neighbours, flag points and shapefiles read, and the device totals of its
// tasks gathered.

#include "FuzzSupport.h"
#include "TFieldBoundarySet.h"
#include "TFlagPointsData.h"
#include "TTaskDataHelper.h"
#include "Task.h"

#include <QFileInfo>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;
using namespace TC::Task_data::Elements::Client;

const TGeographicPoint Reference(52.0, 5.0, 10.0);

// Field data as the console itself stores it: patterns, boundaries, flag points and a
// logged time of a device.
std::vector<QByteArray> Seeds(const QString &folder)
{
    const QString file = folder + QStringLiteral("/TASKDATA.XML");
    TTaskDataHelper::CreateTaskDataFile(file, TTaskDataHelper::GetDefaultRootAttributes());
    Element_man manager = Element_man::create();
    manager.load_from_xml(file.toUtf8());
    Task_data root = manager.get_client_root();
    const Task task = TTaskDataHelper::CreateTask(root, QStringLiteral("Miller"), QStringLiteral("Home Farm"),
                                                  QStringLiteral("North"), QStringLiteral("Spring"));
    Partfield field = task.get_partfield();
    for (const quint8 type : {quint8(1), quint8(3), quint8(4)}) {
        Guidance_pattern pattern = TTaskDataHelper::CreateGuidancePattern(field, QStringLiteral("Line"), type);
        pattern.radius().set(25000, true);
        Linestring linestring = pattern.create_linestring(true);
        linestring.type().set(5, true);
        for (int index = 0; index < 3; ++index) {
            Point point = linestring.create_point(true);
            point.type().set(qint8(6 + index), true);
            point.north().set(52.0 + index * 0.001, true);
            point.east().set(5.0, true);
        }
    }
    TFieldBoundarySet boundaries;
    boundaries.SetReferencePoint(Reference);
    boundaries.AddBoundaryFromGeographic({{52.0, 5.0, 10.0}, {52.01, 5.0, 10.0}, {52.01, 5.01, 10.0}}, {});
    TFieldBoundaryAttributes excluded;
    excluded.m_RegionType = RegionTypeExcluded;
    boundaries.AddBoundaryFromGeographic({{52.002, 5.002, 10.0}, {52.003, 5.002, 10.0}, {52.003, 5.003, 10.0}},
                                         excluded);
    TTaskDataHelper::StoreBoundaryInPartfield(field, boundaries);
    TFlagPointsData flags;
    flags.AddFlagPoint(TGeographicPoint(52.004, 5.004, 0.0), 5, QStringLiteral("Stone"));
    TTaskDataHelper::AddFlagPoints(flags, field);
    Device device(QStringLiteral("Sprayer"), 0xA00086000D200001ULL);
    root.add_device(device);
    Device_element element(0, 1, QStringLiteral("Sprayer"), 0, 0);
    device.add_element(element);
    Device_process_data data = device.create_process_data(true);
    data.object_id().set(1, true);
    data.ddi().set(2, true);
    data.designator().set(QStringLiteral("Rate"), true);
    element.add_object_reference(1);
    Time time = Task(task).create_time(true);
    Data_log_value value = time.create_data_log_values(true);
    value.ddi().set(2, true);
    value.value().set(1500, true);
    value.device_element_id().set_target(element);
    manager.save_to_xml(file.toUtf8(), false);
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
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder folder;
    const QString main = folder.Write(QStringLiteral("TASKDATA.XML"), files.front());
    Element_man manager = Element_man::create();
    if (!manager.load_from_xml(main.toUtf8()))
        return 0;
    const Task_data root = manager.get_client_root();
    if (root.num_partfields() > 0)
        Taken();
    for (int index = 0; index < root.num_partfields() && index < 8; ++index) {
        const Partfield field = root.get_partfields(index);
        const QString fieldFolder = folder.FilePath(QStringLiteral("Field%1").arg(index));
        TTaskDataHelper::WriteGuidancePatternFiles(field, fieldFolder + QStringLiteral("/ABLines"),
                                                   fieldFolder + QStringLiteral("/Pivots"),
                                                   fieldFolder + QStringLiteral("/Curves"));
        TFieldBoundarySet boundaries;
        TTaskDataHelper::LoadBoundaryFromPartfield(field, boundaries, Reference);
        Touch(double(boundaries.GetBoundaryCount()));
        Touch(double(TTaskDataHelper::GetPartfieldBoundaryRings(field, Reference).size()));
        TFlagPointsData flags;
        TTaskDataHelper::LoadFlagPoints(field, flags);
        Touch(double(flags.GetFlagPoints().size()));
        TTaskDataHelper::WritePartfieldShapefiles(field, fieldFolder + QStringLiteral("/Field"),
                                                  QStringLiteral("_boundary"), QStringLiteral("_exzone"));
    }
    Touch(double(TTaskDataHelper::GetPartfieldsNear(root, Customer(), Farm(), Reference, 15000.0).size()));
    for (int index = 0; index < root.num_tasks(); ++index) {
        const TTaskDataHelper::TDeviceTotalsMap totals = TTaskDataHelper::GetDeviceTotals(root.get_tasks(index), {});
        for (auto device = totals.cbegin(); device != totals.cend(); ++device)
            for (const TTaskDataHelper::SDeviceTotal &total : device.value())
                Touch(total.Title);
    }
    return 0;
}
