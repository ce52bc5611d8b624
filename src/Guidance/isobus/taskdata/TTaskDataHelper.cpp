#include "TTaskDataHelper.h"

#include "TFieldBoundarySet.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TFileSystemHelper.h"
#include "TLocalTime.h"
#include "TSystemSettings.h"
#include "Task.h"
#include "TVerdaController.h"

#include <QDateTime>
#include <QDir>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <type_traits>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

QString InternalTaskDataFolder()
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::TaskDataDir;
}

} // namespace

QString TTaskDataHelper::GetInternalTaskDataXmlPath()
{
    const QString folder = InternalTaskDataFolder();
    QDir().mkpath(folder);
    const QString exact = folder + "/" + TSystemSettings::TaskDataXml;
    if (QFileInfo::exists(exact))
        return exact;
    // Name filters ignore the letter case.
    const QFileInfoList matches =
        QDir(folder).entryInfoList({TSystemSettings::TaskDataXml}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return matches.isEmpty() ? QString() : matches.first().absoluteFilePath();
}

void TTaskDataHelper::CreateInternalTaskDataFile()
{
    CreateTaskDataFile(InternalTaskDataFolder() + "/" + TSystemSettings::TaskDataXml, GetDefaultRootAttributes());
}

STaskDataRootAttributes TTaskDataHelper::GetDefaultRootAttributes()
{
    STaskDataRootAttributes attributes;
    attributes.VersionMajor = 4;
    attributes.VersionMinor = 0;
    attributes.ManagementSoftwareManufacturer = QStringLiteral("Belvor Precision Agriculture");
    const TAppFeatures *features = GetAppFeatures();
    if (const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr)
        attributes.ManagementSoftwareVersion = brand->GetSoftwareVersionBeautified();
    attributes.DataTransferOrigin = 2;
    return attributes;
}

bool TTaskDataHelper::CreateTaskDataFile(const QString &path, const STaskDataRootAttributes &attributes)
{
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ISO11783_TaskData"));
    xml.writeAttribute(QStringLiteral("VersionMajor"), QString::number(attributes.VersionMajor));
    xml.writeAttribute(QStringLiteral("VersionMinor"), QString::number(attributes.VersionMinor));
    xml.writeAttribute(QStringLiteral("ManagementSoftwareManufacturer"), attributes.ManagementSoftwareManufacturer);
    xml.writeAttribute(QStringLiteral("ManagementSoftwareVersion"), attributes.ManagementSoftwareVersion);
    xml.writeAttribute(QStringLiteral("DataTransferOrigin"), QString::number(attributes.DataTransferOrigin));
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && file.commit();
}

void TTaskDataHelper::LoadJobForClientFarmField(const QString &client, const QString &farm, const QString &field,
                                                const QString &job, bool newJob)
{
    if (!VerdaControllerPtr)
        return;
    if (VerdaControllerPtr->m_isoManager)
        VerdaControllerPtr->m_isoManager->StopTask();
    VerdaControllerPtr->SetActiveTaskData(client, farm, field);
    if (job.isEmpty())
        return;
    if (!JobControllerPtr)
        return;
    if (newJob)
        JobControllerPtr->CreateNewJob(job);
    else
        JobControllerPtr->LoadJob(job, false);
}

namespace {

constexpr int NameRecordSize = 8;
constexpr int FieldFileName = 4;
constexpr int JobFileName = 6;

const QString JobsFolderName = QStringLiteral("Jobs");

void SetName(QStringList &names, int fileIndex, const QString &displayName)
{
    QString fileName = displayName;
    names[fileIndex] = TFileSystemHelper::GetValidFileName(fileName);
    names[fileIndex + 1] = displayName;
}

// A name that stays one folder of a path.
bool IsFolderName(const QString &name)
{
    return TFileSystemHelper::IsValidFileName(name) && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

void TTaskDataHelper::GetTaskClientFarmFieldNames(const TC::Task_data::Elements::Client::Task &task,
                                                  QStringList &names)
{
    while (names.size() < NameRecordSize)
        names.append(QString());
    const TC::Task_data::Elements::Client::Partfield field(task.partfield().target());
    if (field.valid() && !field.GetDesignator().isEmpty())
        SetName(names, FieldFileName, field.GetDesignator());
    SetName(names, JobFileName, task.GetDesignator());
}

QString TTaskDataHelper::GetFieldFolderPath(const QStringList &names)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || names.size() < NameRecordSize)
        return QString();
    for (int index : {0, 2, FieldFileName}) {
        if (!IsFolderName(names.at(index)))
            return QString();
    }
    return drive + TSystemSettings::TaskDataCffParentDir + "/" + names.at(0) + "/" + names.at(2) + "/"
        + names.at(FieldFileName);
}

QString TTaskDataHelper::GetJobFilePath(const QStringList &names)
{
    const QString field = GetFieldFolderPath(names);
    const QString job = names.value(JobFileName);
    if (field.isEmpty() || !IsFolderName(job))
        return QString();
    return field + "/" + JobsFolderName + "/" + job + "/" + job + TSystemSettings::IniExtension;
}

void TTaskDataHelper::AddDeviceAllocation(TC::Task_data::Elements::Client::Task task, quint64 name, quint64 mask)
{
    using namespace TC::Task_data::Elements::Client;
    constexpr quint8 EffectiveStampType = 4;
    for (const Device_allocation &existing : task.device_allocations()) {
        if (existing.master_name == name)
            return;
    }
    Device_allocation allocation;
    allocation.master_name = name;
    allocation.master_mask = mask;
    allocation.master_mask_present = true;
    allocation.stamp.start = TLocalTime::currentDateTime();
    allocation.stamp.type = EffectiveStampType;
    const TGPSInfoProxy gps;
    const int fix = gps.GetFixQuality();
    if (fix != 0) {
        const TGPSDataEx data = gps.GetGPSDataEx();
        allocation.stamp.has_position = true;
        allocation.stamp.position = {data.Latitude, data.Longitude, quint8(fix)};
    }
    task.add_device_allocation(allocation);
}

// The partfield elements of the task data hold no guidance groups yet: until they do, a
// pattern is kept in its own pattern file only, whatever task is selected.
void TTaskDataHelper::StoreABLinePattern(const TC::Task_data::Elements::Client::Task &, const QString &,
                                         const TABLinePatternProxy &)
{
}

void TTaskDataHelper::StoreCurvePattern(const TC::Task_data::Elements::Client::Task &, const QString &,
                                        const TCurvePatternProxy &, const TGPSInfoProxy &)
{
}

void TTaskDataHelper::StorePivotPattern(const TC::Task_data::Elements::Client::Task &, const QString &,
                                        const TPivotPatternProxy &, const TGPSInfoProxy &)
{
}

namespace {

using namespace TC::Task_data::Elements::Client;

struct SCachedTaskData
{
    QDateTime modified;
    qint64 size = -1;
    Task_data taskData;
};

QMutex CacheMutex;
QHash<QString, SCachedTaskData> Cache;

// ISO 11783-10 attributes of the prescription elements, each left absent when its text
// is missing or not a value of its type.
template <typename T>
void ReadNumber(const QXmlStreamAttributes &attributes, const char *name,
                TC::Task_data::Attributes::Client::Value<T> attribute, int base = 10)
{
    const QStringRef text = attributes.value(QLatin1String(name));
    if (text.isEmpty())
        return;
    bool ok = false;
    if constexpr (std::is_floating_point_v<T>) {
        const double value = text.toDouble(&ok);
        if (ok && std::isfinite(value))
            attribute.set(value, true);
    } else if constexpr (std::is_signed_v<T>) {
        const qlonglong value = text.toLongLong(&ok, base);
        if (ok && value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max())
            attribute.set(T(value), true);
    } else {
        const qulonglong value = text.toULongLong(&ok, base);
        if (ok && value <= std::numeric_limits<T>::max())
            attribute.set(T(value), true);
    }
}

void ReadText(const QXmlStreamAttributes &attributes, const char *name,
              TC::Task_data::Attributes::Client::String attribute)
{
    if (attributes.hasAttribute(QLatin1String(name)))
        attribute.set(attributes.value(QLatin1String(name)).toString(), true);
}

// An identifier or link, "PDT3", by its number.
void ReadId(const QXmlStreamAttributes &attributes, const char *name,
            TC::Task_data::Attributes::Client::Value<qint32> attribute)
{
    const QStringRef text = attributes.value(QLatin1String(name));
    constexpr int CodeLength = 3;
    if (text.size() <= CodeLength)
        return;
    bool ok = false;
    const int number = text.mid(CodeLength).toInt(&ok);
    if (ok)
        attribute.set(number, true);
}

void ReadPoints(QXmlStreamReader &xml, Linestring linestring)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == Point::Kind) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const Point point = linestring.create_point(true);
            ReadNumber(attributes, "A", point.type());
            ReadText(attributes, "B", point.designator());
            ReadNumber(attributes, "C", point.north());
            ReadNumber(attributes, "D", point.east());
        }
        xml.skipCurrentElement();
    }
}

void ReadLinestrings(QXmlStreamReader &xml, Polygon polygon)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == Linestring::Kind) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const Linestring linestring = polygon.create_linestring(true);
            ReadNumber(attributes, "A", linestring.type());
            ReadNumber(attributes, "C", linestring.width());
            ReadPoints(xml, linestring);
            continue;
        }
        xml.skipCurrentElement();
    }
}

void ReadTreatmentZone(QXmlStreamReader &xml, Treatment_zone zone)
{
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == Polygon::Kind) {
            const Polygon polygon = zone.create_polygon(true);
            ReadNumber(attributes, "A", polygon.type());
            ReadText(attributes, "B", polygon.designator());
            ReadLinestrings(xml, polygon);
            continue;
        }
        if (xml.name() == Process_data_variable::Kind) {
            const Process_data_variable variable = zone.create_process_data_variable(true);
            ReadNumber(attributes, "A", variable.ddi(), 16);
            ReadNumber(attributes, "B", variable.value());
            ReadId(attributes, "C", variable.product_id());
            ReadId(attributes, "D", variable.device_element_id());
        }
        xml.skipCurrentElement();
    }
}

// The children of a task element, up to its end.
void ReadTaskChildren(QXmlStreamReader &xml, Task task)
{
    const QXmlStreamAttributes taskAttributes = xml.attributes();
    ReadNumber(taskAttributes, "H", task.default_treatment_zone_code());
    ReadNumber(taskAttributes, "I", task.position_lost_treatment_zone_code());
    ReadNumber(taskAttributes, "J", task.out_of_field_treatment_zone_code());
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == Treatment_zone::Kind) {
            const Treatment_zone zone = task.create_treatment_zones(true);
            ReadNumber(attributes, "A", zone.code());
            ReadText(attributes, "B", zone.designator());
            ReadNumber(attributes, "C", zone.colour());
            ReadTreatmentZone(xml, zone);
            continue;
        }
        if (xml.name() == Grid::Kind) {
            const Grid grid = task.create_grid(true);
            ReadNumber(attributes, "A", grid.minimum_north());
            ReadNumber(attributes, "B", grid.minimum_east());
            ReadNumber(attributes, "C", grid.cell_north_size());
            ReadNumber(attributes, "D", grid.cell_east_size());
            ReadNumber(attributes, "E", grid.maximum_column());
            ReadNumber(attributes, "F", grid.maximum_row());
            ReadText(attributes, "G", grid.file_name());
            ReadNumber(attributes, "H", grid.file_length());
            ReadNumber(attributes, "I", grid.type());
            ReadNumber(attributes, "J", grid.treatment_zone_code());
        }
        xml.skipCurrentElement();
    }
}

// A reference of a task to an element read before or after it; resolved at the end.
struct STaskReferences
{
    Task task;
    QString customer;
    QString farm;
    QString partfield;
};

} // namespace

Task_data TTaskDataHelper::ReadTaskData(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != Task_data::Kind)
        return Task_data();
    Task_data taskData(xml.attributes().value(QStringLiteral("ManagementSoftwareManufacturer")).toString());
    QHash<QString, Element> customers;
    QHash<QString, Element> farms;
    QHash<QString, Partfield> partfields;
    QList<STaskReferences> tasks;
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto text = [&attributes](const char *name) { return attributes.value(QLatin1String(name)).toString(); };
        const QStringRef element = xml.name();
        if (element == Task_data::CustomerKind) {
            customers.insert(text("A"), Element(Task_data::CustomerKind, text("B")));
        } else if (element == Task_data::FarmKind) {
            farms.insert(text("A"), Element(Task_data::FarmKind, text("B")));
        } else if (element == Partfield::Kind) {
            partfields.insert(text("A"), Partfield(text("C")));
        } else if (element == Task::Kind) {
            Task task(text("B"));
            bool known = false;
            const int status = text("G").toInt(&known);
            if (known && status >= 0 && status <= 0xFF)
                task.status().set(quint8(status), true);
            tasks.append({task, text("C"), text("D"), text("E")});
            ReadId(attributes, "A", task.id());
            ReadTaskChildren(xml, task);
            continue;
        } else if (element == Product_group::Kind) {
            const Product_group group = taskData.create_product_groups(true);
            ReadId(attributes, "A", group.id());
            ReadText(attributes, "B", group.designator());
        } else if (element == Product::Kind) {
            const Product product = taskData.create_products(true);
            ReadId(attributes, "A", product.id());
            ReadText(attributes, "B", product.designator());
            ReadId(attributes, "C", product.product_group_id());
            ReadId(attributes, "D", product.value_presentation_id());
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        return Task_data();
    for (STaskReferences &references : tasks) {
        references.task.set_customer(customers.value(references.customer));
        references.task.set_farm(farms.value(references.farm));
        references.task.set_partfield(partfields.value(references.partfield));
        taskData.add_task(references.task);
    }
    return taskData;
}

Task_data TTaskDataHelper::LoadTaskData(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return Task_data();
    const QString key = info.absoluteFilePath();
    {
        QMutexLocker locker(&CacheMutex);
        const auto cached = Cache.constFind(key);
        if (cached != Cache.constEnd() && cached->modified == info.lastModified() && cached->size == info.size())
            return cached->taskData;
    }
    QFile file(key);
    if (!file.open(QIODevice::ReadOnly))
        return Task_data();
    Task_data taskData = ReadTaskData(file.readAll());
    // The grids' binary files lie beside the file.
    const QString folder = info.absolutePath();
    taskData.set_taskdata_save_path(folder);
    for (int index = 0; index < taskData.num_tasks(); ++index)
        taskData.get_tasks(index).set_taskdata_save_path(folder);
    QMutexLocker locker(&CacheMutex);
    Cache.insert(key, {info.lastModified(), info.size(), taskData});
    return taskData;
}

Task TTaskDataHelper::CreateTask(Task_data &taskData, const QString &client, const QString &farm,
                                 const QString &field, const QString &job)
{
    if (!taskData.valid())
        return Task();
    for (int index = 0; index < taskData.num_tasks(); ++index) {
        const Task task = taskData.get_tasks(index);
        if (task.GetDesignator() == job && task.customer().target().GetDesignator() == client
            && task.farm().target().GetDesignator() == farm && task.partfield().target().GetDesignator() == field)
            return task;
    }
    Task task(job, Partfield(field));
    task.set_taskdata_save_path(taskData.get_taskdata_save_path());
    task.set_customer(Element(Task_data::CustomerKind, client));
    task.set_farm(Element(Task_data::FarmKind, farm));
    if (task.num_data_log_triggers() == 0)
        CreateDataLogTriggers(task);
    taskData.add_task(task);
    return task;
}

void TTaskDataHelper::CreateDataLogTriggers(Task task)
{
    constexpr quint16 DefaultProcessDataDdi = 0xDFFF;
    // Time interval, distance interval, threshold limits, on change and total.
    constexpr quint8 EveryTriggerMethod = 31;
    if (!task.valid())
        return;
    Data_log_trigger trigger = task.create_data_log_triggers(true);
    trigger.ddi().set(DefaultProcessDataDdi, true);
    trigger.method().set(EveryTriggerMethod, true);
}

bool TTaskDataHelper::StoreBoundaryInPartfield(const TC::Task_data::Elements::Client::Partfield &,
                                               const TFieldBoundarySet &)
{
    return false;
}

bool TTaskDataHelper::LoadBoundaryFromPartfield(const TC::Task_data::Elements::Client::Partfield &,
                                                TFieldBoundarySet &set, const TGeographicPoint &)
{
    set.Clear();
    return false;
}

std::vector<std::vector<TWorldPoint>> TTaskDataHelper::GetRelatedFieldBoundaries(TISO_Manager *,
                                                                                const TGeographicPoint &, float)
{
    return {};
}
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
