#include "TTaskDataHelper.h"

#include "TFlagPointsData.h"

using namespace TC::Task_data::Elements::Client;

namespace {

// ISO 11783-10 point type of a flag.
constexpr qint8 FlagPointType = 1;
// Flag-point types below this are told apart by their colour alone.
constexpr int FirstIconType = 3;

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
