#include "TTaskDataHelper.h"

#include "TFileSystemHelper.h"

#include <QDateTime>
#include <QDir>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>

using namespace TC::Task_data::Elements::Client;

namespace {

// An attribute whose value is read and written whatever the source holds: absent, the
// copy takes the value the read left in place.
template <typename T>
void CopyAlways(const TC::Task_data::Attributes::Client::Value<T> &from, TC::Task_data::Attributes::Client::Value<T> to)
{
    T value {};
    from.get(value);
    to.set(value, true);
}

// An optional attribute reaches the copy only when the source has it.
template <typename T>
void CopyIfIncluded(const TC::Task_data::Attributes::Client::Value<T> &from,
                    TC::Task_data::Attributes::Client::Value<T> to)
{
    if (from.is_flag_set_included())
        CopyAlways(from, to);
}

} // namespace

bool TTaskDataHelper::CopyProductGroups(const Task_data &from, Task_data to)
{
    if (!from.valid() || !to.valid())
        return false;
    for (int index = 0; index < from.num_product_groups(); ++index) {
        const Product_group source = from.get_product_groups(index);
        const Product_group copy = to.create_product_groups(true);
        CopyAlways(source.id(), copy.id());
        CopyAlways(source.designator(), copy.designator());
    }
    return true;
}

bool TTaskDataHelper::CopyProducts(const Task_data &from, Task_data to)
{
    if (!from.valid() || !to.valid())
        return false;
    for (int index = 0; index < from.num_products(); ++index) {
        const Product source = from.get_products(index);
        const Product copy = to.create_products(true);
        CopyAlways(source.id(), copy.id());
        CopyAlways(source.designator(), copy.designator());
        CopyIfIncluded(source.product_group_id(), copy.product_group_id());
        CopyIfIncluded(source.value_presentation_id(), copy.value_presentation_id());
    }
    return true;
}

bool TTaskDataHelper::CopyTaskTreatmentZones(const Task &from, Task to, int &options)
{
    const int parts = options;
    if (!from.valid() || !to.valid())
        return false;
    if (parts & CopyDefaultZoneCode)
        CopyIfIncluded(from.default_treatment_zone_code(), to.default_treatment_zone_code());
    if (parts & CopyPositionLostZoneCode)
        CopyIfIncluded(from.position_lost_treatment_zone_code(), to.position_lost_treatment_zone_code());
    if (parts & CopyOutOfFieldZoneCode)
        CopyIfIncluded(from.out_of_field_treatment_zone_code(), to.out_of_field_treatment_zone_code());
    if (parts & CopyTreatmentZonesPart) {
        for (int index = 0; index < from.num_treatment_zones(); ++index)
            CopyTreatmentZone(from.get_treatment_zones(index), to);
    }
    if ((parts & CopyFirstGrid) && from.num_grid() > 0)
        CopyGrid(from.get_grid(0), to);
    return true;
}

bool TTaskDataHelper::CopyTreatmentZone(const Treatment_zone &from, Task to)
{
    Treatment_zone zone = to.create_treatment_zones(true);
    CopyAlways(from.code(), zone.code());
    CopyIfIncluded(from.designator(), zone.designator());
    CopyIfIncluded(from.colour(), zone.colour());
    for (int index = 0; index < from.num_polygon(); ++index)
        CopyPolygon(from.get_polygon(index), zone.create_polygon(true));
    for (int index = 0; index < from.num_process_data_variable(); ++index) {
        const Process_data_variable source = from.get_process_data_variable(index);
        const Process_data_variable copy = zone.create_process_data_variable(true);
        CopyAlways(source.ddi(), copy.ddi());
        CopyAlways(source.value(), copy.value());
        CopyIfIncluded(source.product_id(), copy.product_id());
    }
    return true;
}

bool TTaskDataHelper::CopyPolygon(const Polygon &from, Polygon to)
{
    if (!from.valid() || !to.valid())
        return false;
    CopyAlways(from.type(), to.type());
    for (int index = 0; index < from.num_linestring(); ++index)
        CopyLinestring(from.get_linestring(index), to.create_linestring(true));
    return true;
}

bool TTaskDataHelper::CopyLinestring(const Linestring &from, Linestring to)
{
    if (!from.valid() || !to.valid())
        return false;
    CopyAlways(from.type(), to.type());
    for (int index = 0; index < from.num_point(); ++index)
        CopyPoint(from.get_point(index), to.create_point(true));
    return true;
}

bool TTaskDataHelper::CopyPoint(const Point &from, Point to)
{
    if (!from.valid() || !to.valid())
        return false;
    CopyAlways(from.type(), to.type());
    CopyAlways(from.north(), to.north());
    CopyAlways(from.east(), to.east());
    return true;
}

namespace {

QString GridFilePath(const Grid &grid, const QString &fileName)
{
    const QString folder = grid.get_element_man().get_taskdata_save_path();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).absolutePath() + "/" + QStringLiteral("%1.bin").arg(fileName);
}

} // namespace

bool TTaskDataHelper::CopyGrid(const Grid &from, Task to)
{
    if (!from.valid() || !to.valid())
        return false;
    Grid grid = to.num_grid() > 0 ? to.get_grid(0) : to.create_grid(true);
    double minimumNorth = 0.0;
    double minimumEast = 0.0;
    double cellNorth = 0.0;
    double cellEast = 0.0;
    quint32 cellsNorth = 0;
    quint32 cellsEast = 0;
    QString fileName;
    quint32 fileLength = 0;
    quint8 type = 0;
    quint8 zoneCode = 0;
    from.minimum_north().get(minimumNorth);
    from.minimum_east().get(minimumEast);
    from.cell_north_size().get(cellNorth);
    from.cell_east_size().get(cellEast);
    from.maximum_row().get(cellsNorth);
    from.maximum_column().get(cellsEast);
    from.file_name().get(fileName);
    const bool hasLength = from.file_length().get(fileLength);
    from.type().get(type);
    const bool hasZoneCode = from.treatment_zone_code().get(zoneCode);

    // A file name that is not one plain name would reach outside the task-data folders.
    if (fileName.isEmpty() || !TFileSystemHelper::IsValidFileName(fileName) || fileName.contains('/')
        || fileName.startsWith('.'))
        return false;
    const QString source = GridFilePath(from, fileName);
    const QString destination = GridFilePath(grid, fileName);
    // QFile::copy never overwrites an existing file.
    if (source.isEmpty() || destination.isEmpty() || !QFile::copy(source, destination))
        return false;

    grid.minimum_north().set(minimumNorth, true);
    grid.minimum_east().set(minimumEast, true);
    grid.cell_north_size().set(cellNorth, true);
    grid.cell_east_size().set(cellEast, true);
    grid.maximum_row().set(cellsNorth, true);
    grid.maximum_column().set(cellsEast, true);
    grid.file_name().set(fileName, true);
    if (hasLength)
        grid.file_length().set(fileLength, true);
    grid.type().set(type, true);
    if (hasZoneCode)
        grid.treatment_zone_code().set(zoneCode, true);
    return true;
}

namespace {

QDateTime AllocationStart(const QDomElement &allocation)
{
    const QDomElement stamp = allocation.elementsByTagName(QStringLiteral("ASP")).item(0).toElement();
    if (stamp.isNull())
        return QDateTime();
    return QDateTime::fromString(stamp.attribute(QStringLiteral("A")), Qt::ISODate);
}

} // namespace

bool PanLessThanByAsp(const QDomElement &first, const QDomElement &second)
{
    // A null date and time orders before every valid one.
    const QDateTime a = AllocationStart(first);
    const QDateTime b = AllocationStart(second);
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && b.isValid();
    return a < b;
}
