#include "TTaskDataHelper.h"

#include "TaskDataAllocation.h"

#include "TFileSystemHelper.h"

#include <QDateTime>
#include <QDir>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>

using namespace TC::Task_data::Elements::Client;

namespace {

// An attribute reaches the copy as its text stands in the source, and only when the
// source has it: a missing coordinate, code or rate stays missing instead of becoming 0.
template <typename T>
void CopyAttribute(const TC::Task_data::Attributes::Client::Value<T> &from,
                   TC::Task_data::Attributes::Client::Value<T> to)
{
    QString text;
    if (from.get_text(text))
        to.set_text(text);
}

} // namespace

bool TTaskDataHelper::CopyProductGroups(const Task_data &from, Task_data to)
{
    if (!from.valid() || !to.valid())
        return false;
    for (int index = 0; index < from.num_product_groups(); ++index) {
        const Product_group source = from.get_product_groups(index);
        const Product_group copy = to.create_product_groups(true);
        CopyAttribute(source.id(), copy.id());
        CopyAttribute(source.designator(), copy.designator());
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
        CopyAttribute(source.id(), copy.id());
        CopyAttribute(source.designator(), copy.designator());
        CopyAttribute(source.product_group_id(), copy.product_group_id());
        CopyAttribute(source.value_presentation_id(), copy.value_presentation_id());
    }
    return true;
}

bool TTaskDataHelper::CopyTaskTreatmentZones(const Task &from, Task to, int &options)
{
    const int parts = options;
    if (!from.valid() || !to.valid())
        return false;
    if (parts & CopyDefaultZoneCode)
        CopyAttribute(from.default_treatment_zone_code(), to.default_treatment_zone_code());
    if (parts & CopyPositionLostZoneCode)
        CopyAttribute(from.position_lost_treatment_zone_code(), to.position_lost_treatment_zone_code());
    if (parts & CopyOutOfFieldZoneCode)
        CopyAttribute(from.out_of_field_treatment_zone_code(), to.out_of_field_treatment_zone_code());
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
    CopyAttribute(from.code(), zone.code());
    CopyAttribute(from.designator(), zone.designator());
    CopyAttribute(from.colour(), zone.colour());
    for (int index = 0; index < from.num_polygon(); ++index)
        CopyPolygon(from.get_polygon(index), zone.create_polygon(true));
    for (int index = 0; index < from.num_process_data_variable(); ++index) {
        const Process_data_variable source = from.get_process_data_variable(index);
        const Process_data_variable copy = zone.create_process_data_variable(true);
        CopyAttribute(source.ddi(), copy.ddi());
        CopyAttribute(source.value(), copy.value());
        CopyAttribute(source.product_id(), copy.product_id());
    }
    return true;
}

bool TTaskDataHelper::CopyPolygon(const Polygon &from, Polygon to)
{
    if (!from.valid() || !to.valid())
        return false;
    CopyAttribute(from.type(), to.type());
    for (int index = 0; index < from.num_linestring(); ++index)
        CopyLinestring(from.get_linestring(index), to.create_linestring(true));
    return true;
}

bool TTaskDataHelper::CopyLinestring(const Linestring &from, Linestring to)
{
    if (!from.valid() || !to.valid())
        return false;
    CopyAttribute(from.type(), to.type());
    for (int index = 0; index < from.num_point(); ++index)
        CopyPoint(from.get_point(index), to.create_point(true));
    return true;
}

bool TTaskDataHelper::CopyPoint(const Point &from, Point to)
{
    if (!from.valid() || !to.valid())
        return false;
    CopyAttribute(from.type(), to.type());
    CopyAttribute(from.north(), to.north());
    CopyAttribute(from.east(), to.east());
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
    QString fileName;
    from.file_name().get(fileName);

    // A file name that is not one plain name would reach outside the task-data folders.
    if (fileName.isEmpty() || !TFileSystemHelper::IsValidFileName(fileName) || fileName.contains('/')
        || fileName.startsWith('.'))
        return false;
    const QString source = GridFilePath(from, fileName);
    const QString destination = GridFilePath(grid, fileName);
    // QFile::copy never overwrites an existing file.
    if (source.isEmpty() || destination.isEmpty() || !QFile::copy(source, destination))
        return false;

    CopyAttribute(from.minimum_north(), grid.minimum_north());
    CopyAttribute(from.minimum_east(), grid.minimum_east());
    CopyAttribute(from.cell_north_size(), grid.cell_north_size());
    CopyAttribute(from.cell_east_size(), grid.cell_east_size());
    CopyAttribute(from.maximum_row(), grid.maximum_row());
    CopyAttribute(from.maximum_column(), grid.maximum_column());
    CopyAttribute(from.file_name(), grid.file_name());
    CopyAttribute(from.file_length(), grid.file_length());
    CopyAttribute(from.type(), grid.type());
    CopyAttribute(from.treatment_zone_code(), grid.treatment_zone_code());
    return true;
}

namespace {

// The attributes of the two elements with those letters: each absent in both, or
// present in both with the same text as a file holds it (a name too long for task data
// is written cut, and a copy read back from the file is not the less whole for it).
bool SameAttributes(const Element &a, const Element &b, const QStringList &keys)
{
    for (const QString &key : keys) {
        if (a.has_attribute(key) != b.has_attribute(key)
            || Element::WrittenText(a.GetKind(), key, a.get_attribute(key))
                   != Element::WrittenText(b.GetKind(), key, b.get_attribute(key)))
            return false;
    }
    return true;
}

// The same code, the same attributes and, in order, the same children, all the way down.
bool SameTree(const Element &a, const Element &b)
{
    if (a.GetKind() != b.GetKind() || a.num_children() != b.num_children())
        return false;
    QStringList keys = a.attribute_keys();
    QStringList otherKeys = b.attribute_keys();
    keys.sort();
    otherKeys.sort();
    if (keys != otherKeys || !SameAttributes(a, b, keys))
        return false;
    for (int index = 0; index < a.num_children(); ++index) {
        if (!SameTree(a.get_child(index), b.get_child(index)))
            return false;
    }
    return true;
}

// Whether the root has a child of item's code and identifier with those attributes
// alike; a source may give one identifier to several elements.
bool HoldsAlike(const Task_data &root, const Element &item, const QStringList &keys)
{
    const QString code = item.GetKind();
    const QString id = item.get_attribute(QStringLiteral("A"));
    for (int index = 0; index < root.num_children(code); ++index) {
        const Element child = root.get_child(code, index);
        if (child.get_attribute(QStringLiteral("A")) == id && SameAttributes(item, child, keys))
            return true;
    }
    return false;
}

} // namespace

bool TTaskDataHelper::HoldsPrescription(const Task &copy, const Task &source)
{
    if (!copy.valid() || !source.valid())
        return false;
    // Both go through the copy into tasks of their own: what the copy takes of each is
    // compared, and nothing it leaves behind.
    Task copied {QString()};
    Task original {QString()};
    int options = CopyDefaultZoneCode | CopyPositionLostZoneCode | CopyOutOfFieldZoneCode | CopyTreatmentZonesPart;
    CopyTaskTreatmentZones(copy, copied, options);
    CopyTaskTreatmentZones(source, original, options);
    if (!SameTree(copied, original) || (copy.num_grid() > 0) != (source.num_grid() > 0))
        return false;
    const QStringList gridKeys {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    if (source.num_grid() > 0 && !SameAttributes(copy.get_grid(0), source.get_grid(0), gridKeys))
        return false;

    // Every product group and product the zones may name, by its identifier.
    const Task_data sourceRoot = source.get_root();
    const Task_data copyRoot = copy.get_root();
    const struct
    {
        QString code;
        QStringList keys;
    } lists[] = {{Product_group::Kind, {"A", "B"}}, {Product::Kind, {"A", "B", "C", "D"}}};
    for (const auto &list : lists) {
        for (int index = 0; index < sourceRoot.num_children(list.code); ++index) {
            if (!HoldsAlike(copyRoot, sourceRoot.get_child(list.code, index), list.keys))
                return false;
        }
    }
    return true;
}


bool PanLessThanByAsp(const QDomElement &first, const QDomElement &second)
{
    // A null date and time orders before every valid one.
    const QDateTime a = AllocationStart(first);
    const QDateTime b = AllocationStart(second);
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && b.isValid();
    return a < b;
}
