#include "TTaskDataHelper.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TFileSystemHelper.h"
#include "TISO_Manager.h"
#include "TIsobusControllerServices.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextStream>

using namespace TC::Task_data::Elements::Client;

QHash<QString, Task_data> TTaskDataHelper::m_TaskDataCache;
QMutex TTaskDataHelper::m_TaskDataCacheMutex;

namespace {

const QString RootElementSkeleton = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><ISO11783_TaskData />");

// What the console writes into a task-data file's root: the standard's version whose
// elements it writes, and itself as the management software of the data it begins and as
// the task controller.
constexpr quint8 ConsoleVersionMajor = 4;
constexpr quint8 ConsoleVersionMinor = 3;
const QString ConsoleManufacturer = QStringLiteral("Belvor Precision Agriculture");

QString ConsoleSoftwareVersion()
{
    const TAppFeatures *features = GetAppFeatures();
    if (const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr)
        return brand->GetSoftwareVersionBeautified();
    // Every brand runs the same build.
    return TBrandSpecifics(0, TBrandSpecifics::BrandGeneric, 0).GetSoftwareVersionBeautified();
}

QString InternalTaskDataFolder()
{
    // The drive path ends in its separator.
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::TaskDataDir;
}

// The managers of the cached documents live as long as the program, like the cache.
QList<Element_man> &CachedManagers()
{
    static QList<Element_man> managers;
    return managers;
}

} // namespace

QString TTaskDataHelper::GetInternalTaskDataXmlPath()
{
    const QString folder = InternalTaskDataFolder();
    QDir().mkpath(folder);
    const QString exact = folder + "/" + TSystemSettings::TaskDataXml;
    if (QFileInfo::exists(exact))
        return exact;
    // Name filters are wildcard patterns; the letter case is ignored.
    const QFileInfoList matches =
        QDir(folder).entryInfoList({TSystemSettings::TaskDataXml}, QDir::Files, QDir::Name);
    return matches.isEmpty() ? QString() : matches.first().absoluteFilePath();
}

void TTaskDataHelper::CreateInternalTaskDataFile()
{
    CreateTaskDataFile(InternalTaskDataFolder() + "/" + TSystemSettings::TaskDataXml, GetDefaultRootAttributes());
}

STaskDataRootAttributes TTaskDataHelper::GetDefaultRootAttributes()
{
    STaskDataRootAttributes attributes;
    attributes.VersionMajor = ConsoleVersionMajor;
    attributes.VersionMinor = ConsoleVersionMinor;
    attributes.ManagementSoftwareManufacturer = ConsoleManufacturer;
    attributes.ManagementSoftwareVersion = ConsoleSoftwareVersion();
    attributes.DataTransferOrigin = 2;
    return attributes;
}

void TTaskDataHelper::StampConsoleRootAttributes(Task_data root)
{
    if (!root.valid())
        return;
    // The file is written as the console writes task data, whoever wrote it first.
    root.ver_major().set(ConsoleVersionMajor, true);
    root.ver_minor().set(ConsoleVersionMinor, true);
    // A farm-management program's name and version stay; task data the console began
    // names the console there, with its version.
    QString manufacturer;
    if (!root.mngt_sw_manufacturer().get(manufacturer) || manufacturer.isEmpty()) {
        manufacturer = ConsoleManufacturer;
        root.mngt_sw_manufacturer().set(manufacturer, true);
    }
    // The version is required with the name; another program's that it did not give stays
    // empty.
    QString version;
    if (!root.mngt_sw_ver().get(version) || version.isEmpty())
        root.mngt_sw_ver().set(manufacturer == ConsoleManufacturer ? ConsoleSoftwareVersion() : QString(), true);
    root.tc_manufacturer().set(ConsoleManufacturer, true);
    root.tc_ver().set(ConsoleSoftwareVersion(), true);
}

bool TTaskDataHelper::CreateTaskDataFile(const QString &path, const STaskDataRootAttributes &attributes)
{
    if (QFileInfo::exists(path))
        return true;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !QDir().mkpath(QFileInfo(path.left(slash)).absoluteFilePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream.setGenerateByteOrderMark(false);
        stream << RootElementSkeleton;
    }
    file.close();

    Element_man manager = Element_man::create();
    bool stamped = manager.load_from_xml(path.toUtf8(), TC::Task_data::Elements::Client::String_filter());
    if (stamped) {
        Task_data root = manager.get_client_root();
        root.ver_major().set(attributes.VersionMajor, true);
        root.ver_major().set_flag_included(true);
        root.ver_minor().set(attributes.VersionMinor, true);
        root.ver_minor().set_flag_included(true);
        root.mngt_sw_manufacturer().set(attributes.ManagementSoftwareManufacturer, true);
        root.mngt_sw_manufacturer().set_flag_included(true);
        root.mngt_sw_ver().set(attributes.ManagementSoftwareVersion, true);
        root.mngt_sw_ver().set_flag_included(true);
        root.data_xfer_origin().set(attributes.DataTransferOrigin, true);
        root.data_xfer_origin().set_flag_included(true);
        stamped = manager.save_to_xml(path.toUtf8(), false);
    }
    Element_man::destroy(manager);
    // An unstamped skeleton left behind would pass for a finished file at the next call.
    if (!stamped)
        QFile::remove(path);
    return stamped;
}

Task_data TTaskDataHelper::LoadTaskData(const QString &path)
{
    // Held for the whole call: a second caller waits while a first one parses.
    QMutexLocker locker(&m_TaskDataCacheMutex);
    const auto cached = m_TaskDataCache.constFind(path);
    if (cached != m_TaskDataCache.constEnd())
        return *cached;
    Element_man manager = Element_man::create();
    // Only a document that was read is kept: a file that cannot be read yet is tried
    // again by the next call.
    if (!manager.load_from_xml(path.toUtf8(), TC::Task_data::Elements::Client::String_filter())) {
        Element_man::destroy(manager);
        return Task_data();
    }
    CachedManagers().append(manager);
    const Task_data root = manager.get_client_root();
    m_TaskDataCache.insert(path, root);
    return root;
}

Task_data TTaskDataHelper::ReadTaskData(const QByteArray &bytes)
{
    // The caller holds the only handle; the document lives as long as it does.
    Element_man manager = Element_man::create();
    if (!manager.load_from_xml_data(bytes, QString()))
        return Task_data();
    return manager.get_client_root();
}

void TTaskDataHelper::LoadJobForClientFarmField(const QString &client, const QString &farm, const QString &field,
                                                const QString &job, bool newJob)
{
    TIsobusControllerServices *const controller = IsobusControllerServices;
    if (!controller)
        return;
    if (TISO_Manager *iso = controller->GetISOManager()) {
        iso->StopTask();
        iso->SelectTask(Task());
    }
    controller->SetActiveTaskData(client, farm, field);
    if (!job.isEmpty())
        controller->OpenJob(job, newJob);
}

namespace {

// A name that stays one folder of a path.
bool IsFolderName(const QString &name)
{
    return !name.isEmpty() && TFileSystemHelper::IsValidFileName(name) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

void SetNames(const QString &displayName, QString &fileName, QString &name)
{
    name = displayName;
    QString safe = displayName;
    TFileSystemHelper::GetValidFileName(safe);
    fileName = safe;
}

template <typename T>
QString DisplayName(const T &element)
{
    QString designator;
    element.designator().get(designator);
    return designator.isEmpty() ? element.get_id_as_string() : designator;
}

} // namespace

QString TTaskDataHelper::GetFieldFolderPath(const STaskNames &names)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    for (const QString *name : {&names.ClientFileName, &names.FarmFileName, &names.FieldFileName}) {
        if (!IsFolderName(*name))
            return QString();
    }
    return drive + TSystemSettings::TaskDataCffParentDir + "/" + TSystemSettings::ClientsFolder + "/"
        + names.ClientFileName + "/" + names.FarmFileName + "/" + names.FieldFileName;
}

QString TTaskDataHelper::GetJobFilePath(const STaskNames &names)
{
    const QString field = GetFieldFolderPath(names);
    if (field.isEmpty() || !IsFolderName(names.TaskFileName))
        return QString();
    // The jobs folder's name comes with its separator.
    return field + TSystemSettings::JobsFolder + "/" + names.TaskFileName + "/" + names.TaskFileName
        + TSystemSettings::IniExtension;
}

QString TTaskDataHelper::GetDisplayName(const Task &task)
{
    return DisplayName(task);
}

QString TTaskDataHelper::GetDisplayName(const Partfield &partfield)
{
    return DisplayName(partfield);
}

QString TTaskDataHelper::GetDisplayName(const Farm &farm)
{
    return DisplayName(farm);
}

QString TTaskDataHelper::GetDisplayName(const Customer &customer)
{
    return DisplayName(customer);
}

void TTaskDataHelper::GetTaskClientFarmFieldNames(const Task &task, STaskNames &names)
{
    if (!task.valid())
        return;
    SetNames(GetDisplayName(task), names.TaskFileName, names.TaskName);
    const Partfield partfield(task.partfield().target());
    Farm farm(task.farm().target());
    Customer customer(task.customer().target());
    if (partfield.valid()) {
        SetNames(GetDisplayName(partfield), names.FieldFileName, names.FieldName);
        if (!farm.valid())
            farm = Farm(partfield.farm_id().target());
        if (!customer.valid())
            customer = Customer(partfield.customer_id().target());
    }
    if (farm.valid()) {
        SetNames(GetDisplayName(farm), names.FarmFileName, names.FarmName);
        if (!customer.valid())
            customer = Customer(farm.customer_id().target());
    }
    if (customer.valid())
        SetNames(GetDisplayName(customer), names.ClientFileName, names.ClientName);
}
