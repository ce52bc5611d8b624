/*
 * Rebuilds a stored job into a TJobExportRecord from nothing but its folder path. Load takes the
 * client, farm, field and job names out of the path, finds the job and implement files, and fills
 * the record step by step. A missing piece ends it early with a TJobExportResult code, and
 * whatever was filled by then stays in the record. The order matters: the reference point read
 * from a coverage file is what the boundaries, paths, per-point data and flag points are loaded
 * against, so it has to be found before them.
 */
#include "TStoredJobLoader.h"

#include "ControllersNumbers.h"

#include "TFieldBoundarySet.h"
#include "TFieldValueMap.h"
#include "TFlagPointsData.h"
#include "TJobExportRecord.h"
#include "TJobInfo.h"
#include "TPath.h"
#include "Treatment_zone.h"
#include "Element.h"

#include "BoundaryHelpers.h"
#include "FeatureQueries.h"
#include "TColorManager.h"
#include "TConfigManager.h"
#include "TCoverageFile.h"
#include "TDataLoader.h"
#include "TJobExportResult.h"
#include "TParamPeeker.h"
#include "TRect.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TViewManager.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QWriteLocker>

#include <algorithm>
#include <cstring>

namespace {

constexpr EParamID ImplementNameParam = EParamID(14330);
constexpr EParamID SecondImplementNameParam = EParamID(14333);
constexpr EParamID ValueMapWidthParam = EParamID(12);
constexpr EParamID WorkCategoriesParam = EParamID(12726);
constexpr EParamID ExcludedCategoriesParam = EParamID(12725);

// The local-plane origin stored at the head of a boom's coverage file; false when the
// file is shorter than its header.
bool ReadReference(const QString &fileName, TGeographicPoint &reference)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(TCoverageFile::HeaderSize);
    if (header.size() < TCoverageFile::HeaderSize)
        return false;
    // The first three doubles of the header make up the point, taken in the machine's own byte
    // order. They are copied out because the bytes of a QByteArray need not be aligned for a
    // double.
    double values[3];
    std::memcpy(values, header.constData(), sizeof values);
    reference = TGeographicPoint(values[0], values[1], values[2]);
    return true;
}

// A value that is unset or holds no list gives an empty set, and repeated names collapse into one.
QSet<QString> CategorySet(const QVariant &value)
{
    const QStringList names = value.toStringList();
    return QSet<QString>(names.begin(), names.end());
}

// Reads from the given file rather than from the live configuration; without a ConfigManager the
// text is empty.
QString FileParam(EParamID id, const QString &file)
{
    return ConfigManager ? ConfigManager->GetParamFromFile(id, file).toString() : QString();
}

} // namespace

int ReportMapViewIndex()
{
    TViewManager *views = VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
    return views ? views->MapViewIndex(0) : 0;
}

int TStoredJobLoader::Load(TJobExportRecord &record, const QString &jobFolder)
{
    const QStringList parts = jobFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int clients = -1;
    // The bound leaves room for five parts after the clients folder: client, farm, field, one
    // folder that is skipped, and the job. With the clients folder at index 0 of six parts, 0 + 5
    // < 6 holds and part 5 is the job; with five parts nothing matches. The first match wins.
    for (int i = 0; i + 5 < parts.size(); ++i) {
        if (parts[i] == TSystemSettings::ClientsFolder) {
            clients = i;
            break;
        }
    }
    if (clients < 0)
        return TJobExportResult::NoActiveJob;
    record.client = parts[clients + 1];
    record.farm = parts[clients + 2];
    record.field = parts[clients + 3];
    record.jobName = parts[clients + 5];

    const TSystemSettingsProxy settings;
    record.jobFilePath = settings.GetJobFilePath(record.client, record.farm, record.field, record.jobName);
    record.implementName = FileParam(ImplementNameParam, record.jobFilePath);
    record.vehicleName = FileParam(SecondImplementNameParam, record.jobFilePath);
    // The implement file is looked up by both names, so a job that stores just one of them uses it
    // twice.
    if (record.vehicleName.isEmpty())
        record.vehicleName = record.implementName;
    record.implementFilePath = settings.GetImplementPathForName(record.implementName, record.vehicleName);
    record.areaCountersFilePath =
        settings.GetJobAreaCountersPath(record.client, record.farm, record.field, record.jobName);
    // The names and paths are set before these checks, so a record refused here still carries
    // them.
    if (record.jobFilePath.isEmpty() || !QFileInfo(record.jobFilePath).isFile())
        return TJobExportResult::NoActiveJob;
    if (record.implementFilePath.isEmpty() || !QFileInfo(record.implementFilePath).isFile())
        return TJobExportResult::NoImplement;

    const TParamPeeker implement(record.implementFilePath);
    const TParamPeeker job(record.jobFilePath);
    // Passing the five texts in one call replaces the markers in a single pass, so a client or
    // field name that itself contains a percent sign and a digit is left as it is.
    const QString fieldFolder = QStringLiteral("%1/%2/%3/%4/%5")
                                    .arg(TSystemSettings::GetInternalDrivePath(), TSystemSettings::ClientsFolder,
                                         record.client, record.farm, record.field);
    const QString coverageFile =
        settings.GetCoverageFilePath(record.client, record.farm, record.field, record.jobName);
    // The clamp keeps the boom index inside record.paths. A count of 0 skips the search for the
    // reference below and so ends in NoData.
    const int booms = std::clamp(implement.GetParam(BoomCountParam).toInt(), 0, TJobExportRecord::PathCount);

    bool referenceFound = false;
    // Boom files that are absent or too short are passed over; the first complete header supplies
    // the reference for the whole job.
    for (int j = 0; j < booms && !referenceFound; ++j)
        referenceFound = ReadReference(TCoverageFile::BoomFileName(coverageFile, j), record.reference);
    if (!referenceFound)
        return TJobExportResult::NoData;

    // The object is handed to the record before it is filled, as are the ones below, so an early
    // return leaves nothing held only by a local pointer.
    record.jobInfo = new TJobInfo;
    {
        QWriteLocker locker(&record.jobInfo->GetLock());
        record.jobInfo->LoadFromFile(record.jobFilePath, booms);
    }

    record.boundaries = new TFieldBoundarySet;
    BoundaryHelpers::LoadBoundariesFromShapeFiles(*record.boundaries, fieldFolder, record.reference);
    record.workRegion = record.boundaries->ComputeRegion(CategorySet(job.GetParam(WorkCategoriesParam)),
                                           CategorySet(job.GetParam(ExcludedCategoriesParam)), 0.0f, false, false);

    for (int k = 0; k < booms; ++k) {
        TPath *path = new TPath(k);
        record.paths[size_t(k)] = path;
        QWriteLocker locker(&path->lock);
        path->SetProfile(record.implementName, record.vehicleName);
        path->SetFileName(coverageFile, booms);
    }
    const int version = job.GetParam(CoverageVersionParam).toInt();
    for (int l = 0; l < booms; ++l) {
        std::vector<float> widths;
        // Widths are addressed by boom and section: boom 1 with three sections reads the index
        // pairs (1,0), (1,1) and (1,2). A section count of 0 gives an empty list.
        const int sections = implement.GetParamIndexed(SectionCountParam, l).toInt();
        for (int m = 0; m < sections; ++m)
            widths.push_back(implement.GetParamIndexed2(SectionWidthParam, l, m).toFloat());
        TPath *path = record.paths[size_t(l)];
        QWriteLocker locker(&path->lock);
        path->SetSectionWidths(widths);
        bool hadCoverage = false;
        path->Open(coverageFile, record.implementName, record.vehicleName, record.reference, version, hadCoverage,
                   nullptr);
    }

    const bool cropSensor = IsFeatureEnabled(CropSensorFeature);
    // The map exists with or without the crop sensor feature; only its data, colour mapping and
    // image depend on it.
    record.fieldValueMap = new TFieldValueMap;
    record.fieldValueMap->SetWidth(implement.GetParam(ValueMapWidthParam).toFloat());
    if (cropSensor)
        TDataLoader::LoadPerPointDataIntoMap(
            settings.GetPerPointDataJobPath(record.client, record.farm, record.field, record.jobName),
            record.fieldValueMap, record.reference);

    TRect extents[TJobExportRecord::ExtentCount];
    record.GetExtents(extents);
    // A union that has shrunk to a single point counts as no data, while one with just a width or
    // just a height passes.
    if (!extents[TJobExportRecord::UnionExtent].IsValid() || (extents[TJobExportRecord::UnionExtent].Width() == 0.0f && extents[TJobExportRecord::UnionExtent].Height() == 0.0f))
        return TJobExportResult::NoData;

    record.flagPoints = new TFlagPointsData;
    record.flagPoints->LoadFromFile(settings.GetFlagPointsFilePath(record.client, record.farm, record.field),
                                    record.reference);

    record.colorRanges = TColorManager::CreateForStoredJob(job);
    if (cropSensor) {
        // The mapping is set before the image is updated, so that the image is built with the
        // colours of the report's view.
        record.fieldValueMap->SetColorMapper(
            record.colorRanges->GetColorMapping(ReportMapViewIndex(), 0, CropSensorDisplay));
        record.fieldValueMap->UpdateImage();
    }

    // A job without task data, or with a file that does not read, keeps an empty task.
    const QString taskData = QFileInfo(record.jobFilePath).canonicalPath() + QStringLiteral("/TASKDATA/")
        + TSystemSettings::TaskDataXml;
    if (QFileInfo(taskData).isFile()) {
        using TC::Task_data::Elements::Client::Element_man;
        record.elementManager = new Element_man(Element_man::create());
        if (record.elementManager->load_from_xml(taskData.toUtf8())) {
            // Of several tasks in the file, the first is the one the record gets.
            const TC::Task_data::Elements::Client::Task_data root = record.elementManager->get_client_root();
            if (root.valid() && root.num_tasks() > 0)
                record.task = root.get_tasks(0);
        }
    }
    return TJobExportResult::Success;
}

