#include "TTaskDataHelper.h"

#include "TFlagPointManager.h"
#include "TFlagPointsData.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TParamPeeker.h"
#include "TSystemSettings.h"

#include <QWriteLocker>

using namespace TC::Task_data::Elements::Client;

namespace {

// ISO 11783-10 point type of a flag.
constexpr qint8 FlagPointType = 1;
// Flag-point types below this are told apart by their colour alone.
constexpr int FirstIconType = 3;
// The implement profile's control mode (1: controlled through the task controller), the
// parameter that must be set for its device to be allocated, and its ISO NAME as hex text.
constexpr int ImplementControlModeParam = 6565;
constexpr int DeviceAllocationParam = 6571;
constexpr int ImplementNameParam = 6807;

} // namespace

void TTaskDataHelper::AddFlagPoints(const TFlagPointsData &points, const Partfield &partfield)
{
    if (!partfield.valid())
        return;
    Partfield field = partfield;
    QList<Point> flags;
    for (int index = 0; index < field.num_points(); ++index) {
        const Point point = field.get_point(index);
        qint8 type = 0;
        if (point.type().get(type) && type == FlagPointType)
            flags.append(point);
    }
    for (const Point &flag : qAsConst(flags))
        field.remove_point(flag);
    for (const TFlagPoint &flag : points.GetFlagPoints()) {
        Point point = field.create_point(true);
        point.type().set(FlagPointType, true);
        point.designator().set(flag.m_Name, true);
        point.north().set(flag.m_Position.latitude, true);
        point.east().set(flag.m_Position.longitude, true);
        point.colour().set(quint8(qBound(0, flag.m_Colour, 255)), true);
        point.icon_id().set(quint8(flag.m_Type), flag.m_Type >= FirstIconType);
    }
}

void TTaskDataHelper::LoadFlagPoints(const Partfield &partfield, TFlagPointsData &points)
{
    if (!partfield.valid())
        return;
    points.Clear();
    for (int index = 0; index < partfield.num_points(); ++index) {
        const Point point = partfield.get_point(index);
        qint8 pointType = 0;
        if (!point.type().get(pointType) || pointType != FlagPointType)
            continue;
        const quint8 colour = point.colour().get();
        // Types without an icon of their own are told by their colour.
        quint8 icon = 0;
        const int type = point.icon_id().get(icon) ? int(icon) : int(ColourToFlagType(colour));
        const int id = points.AddFlagPoint(TGeographicPoint(point.north().get(), point.east().get(), 0.0), type,
                                           point.designator().get());
        points.SetFlagPointColour(id, colour);
    }
}

void TTaskDataHelper::LoadPartfieldFlagPointsAndCrop(const Partfield &partfield)
{
    LoadFlagPoints(partfield, TFlagPointManager::Instance()->m_FlagPoints);
    if (!JobInfoPtr)
        return;
    // By the task data's index of identifiers: a table of every crop type of a set at the
    // import's bound held OK's screen for 17 ms to find one.
    const Crop_type crop(partfield.crop_type_id().target());
    const QString name = crop.valid() ? crop.designator().get() : QString();
    QWriteLocker locker(&JobInfoPtr->GetLock());
    JobInfoPtr->SetCropName(name);
}

void TTaskDataHelper::StoreTaskGuidance(const Task &task, const QString &fieldFolder)
{
    const Partfield partfield(task.partfield().target());
    if (!partfield.valid())
        return;
    WriteGuidancePatternFiles(partfield, fieldFolder + QLatin1Char('/') + TSystemSettings::ABLinesFolder,
                              fieldFolder + QLatin1Char('/') + TSystemSettings::PivotsFolder,
                              fieldFolder + QLatin1Char('/') + TSystemSettings::CurvesFolder);
    LoadPartfieldFlagPointsAndCrop(partfield);
}

bool TTaskDataHelper::HasMatchingDeviceAllocation(const QString &profile, const Task &task)
{
    const TParamPeeker peeker(profile);
    if (peeker.GetParam(EParamID(ImplementControlModeParam)).toInt() != 1)
        return false;
    if (peeker.GetParam(EParamID(DeviceAllocationParam)).toInt() == 0)
        return false;
    bool parsed = false;
    const quint64 name = peeker.GetParam(EParamID(ImplementNameParam)).toString().toULongLong(&parsed, 16);
    if (!parsed || name == 0)
        return false;
    if (task.num_device_allocation() == 0)
        return true;
    for (int index = 0; index < task.num_device_allocation(); ++index) {
        const Device_allocation allocation = task.get_device_allocation(index);
        quint64 master = 0;
        quint64 mask = 0;
        if (allocation.master_name().get(master) && allocation.master_mask().get(mask) && ((name ^ master) & mask) == 0)
            return true;
    }
    return false;
}
