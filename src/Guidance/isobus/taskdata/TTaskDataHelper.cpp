#include "TTaskDataHelper.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    if (newJob) {
        if (JobControllerPtr)
            JobControllerPtr->CreateNewJob(job);
    } else {
        VerdaControllerPtr->LoadJob(job, false);
    }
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
