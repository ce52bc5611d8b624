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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QXmlStreamReader>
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
    const Task_data taskData = ReadTaskData(file.readAll());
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
    task.set_customer(Element(Task_data::CustomerKind, client));
    task.set_farm(Element(Task_data::FarmKind, farm));
    taskData.add_task(task);
    return task;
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
