/*
 * Gathers what the export of one stored job needs and works out which part of the field fits the
 * report. Load takes the names from the job's folder path, finds the files, reads the local origin
 * from a coverage file and places boundaries, coverage, per-point data and flag points against
 * that origin. It returns a result code, and an early return leaves the objects created so far in
 * the record until DeleteObjects frees them. Clear resets the plain values. FitReportExtents
 * builds on GetExtents, which measures whatever is loaded.
 */
#include "TJobExportRecord.h"

#include "ControllersNumbers.h"

#include "TFieldBoundarySet.h"
#include "TFieldValueMap.h"
#include "TFlagPointsData.h"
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
#include <QReadLocker>
#include <QSet>
#include <QStringList>
#include <QWriteLocker>

#include <algorithm>
#include <cstring>

// Each pointer is nulled after its delete, so a second call, or one after a Load that ended early,
// finds nothing to free twice.
void TJobExportRecord::DeleteObjects()
{
    delete jobInfo;
    jobInfo = nullptr;
    delete boundaries;
    boundaries = nullptr;
    delete flagPoints;
    flagPoints = nullptr;
    delete fieldValueMap;
    fieldValueMap = nullptr;
    // The ranges go after the value map, because Load gave the map one of their colour mappings.
    colorRanges.reset();
    // The loop variable is a reference to the pointer, so the array entry itself becomes null and
    // not a copy.
    for (TPath *&path : paths) {
        delete path;
        path = nullptr;
    }
    if (elementManager) {
        // Destroy works on the manager object, so it has to come before the delete.
        TC::Task_data::Elements::Client::Element_man::destroy(*elementManager);
        delete elementManager;
        elementManager = nullptr;
    }
}

// Resets the values alone; the owned objects are left to DeleteObjects.
void TJobExportRecord::Clear()
{
    task = TC::Task_data::Elements::Client::Task();
    client.clear();
    farm.clear();
    field.clear();
    implementName.clear();
    implementFilePath.clear();
    vehicleName.clear();
    jobName.clear();
    jobFilePath.clear();
    areaCountersFilePath.clear();
    workRegion.clear();
    // Clearing keeps the vector's buffer, so the shrink asks for that memory back.
    workRegion.shrink_to_fit();
}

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
    double values[3];
    // The bytes are copied because the buffer need not be aligned for doubles. The three values
    // take 24 bytes in the machine's own byte order, so the header must be at least that long.
    std::memcpy(values, header.constData(), sizeof values);
    reference = TGeographicPoint(values[0], values[1], values[2]);
    return true;
}

QSet<QString> CategorySet(const QVariant &value)
{
    const QStringList names = value.toStringList();
    return QSet<QString>(names.begin(), names.end());
}

QString FileParam(EParamID id, const QString &file)
{
    // Without a configuration manager the result is an empty string, the same as for a parameter
    // holding no text.
    return ConfigManager ? ConfigManager->GetParamFromFile(id, file).toString() : QString();
}

} // namespace

int ReportMapViewIndex()
{
    TViewManager *views = VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
    // View 0 stands in when there is no controller or no view manager.
    return views ? views->MapViewIndex(0) : 0;
}

int TJobExportRecord::Load(const QString &jobFolder)
{
    const QStringList parts = jobFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int clients = -1;
    // The first part equal to the clients folder counts, and five more must follow it. Found at
    // index 2, it makes part 3 the client, 4 the farm, 5 the field and 7 the job, so the path
    // needs at least eight parts; part 6 is not read.
    for (int i = 0; i + 5 < parts.size(); ++i) {
        if (parts[i] == TSystemSettings::ClientsFolder) {
            clients = i;
            break;
        }
    }
    if (clients < 0)
        return TJobExportResult::NoActiveJob;
    client = parts[clients + 1];
    farm = parts[clients + 2];
    field = parts[clients + 3];
    jobName = parts[clients + 5];

    const TSystemSettingsProxy settings;
    jobFilePath = settings.GetJobFilePath(client, farm, field, jobName);
    implementName = FileParam(ImplementNameParam, jobFilePath);
    vehicleName = FileParam(SecondImplementNameParam, jobFilePath);
    // A job file that names no second implement uses the first name for both, and the lookup below
    // needs the pair.
    if (vehicleName.isEmpty())
        vehicleName = implementName;
    implementFilePath = settings.GetImplementPathForName(implementName, vehicleName);
    areaCountersFilePath = settings.GetJobAreaCountersPath(client, farm, field, jobName);
    // Both files are checked before an object is created, so these two failures leave nothing to
    // free.
    if (jobFilePath.isEmpty() || !QFileInfo(jobFilePath).isFile())
        return TJobExportResult::NoActiveJob;
    if (implementFilePath.isEmpty() || !QFileInfo(implementFilePath).isFile())
        return TJobExportResult::NoImplement;

    // Parameters come from the stored files and not from the live configuration, which may belong
    // to another job.
    const TParamPeeker implement(implementFilePath);
    const TParamPeeker job(jobFilePath);
    const QString fieldFolder = QStringLiteral("%1/%2/%3/%4/%5")
                                    .arg(TSystemSettings::GetInternalDrivePath(), TSystemSettings::ClientsFolder,
                                         client, farm, field);
    const QString coverageFile = settings.GetCoverageFilePath(client, farm, field, jobName);
    // The count comes from a file, so it is limited to the path slots. A count of 0 leaves the
    // search below without a file and ends in NoData.
    const int booms = std::clamp(implement.GetParam(BoomCountParam).toInt(), 0, PathCount);

    bool referenceFound = false;
    // The first boom with a complete header gives the origin for the whole record; booms without
    // one are passed over.
    for (int j = 0; j < booms && !referenceFound; ++j)
        referenceFound = ReadReference(TCoverageFile::BoomFileName(coverageFile, j), reference);
    if (!referenceFound)
        return TJobExportResult::NoData;

    jobInfo = new TJobInfo;
    {
        QWriteLocker locker(&jobInfo->GetLock());
        jobInfo->LoadFromFile(jobFilePath, booms);
    }

    boundaries = new TFieldBoundarySet;
    BoundaryHelpers::LoadBoundariesFromShapeFiles(*boundaries, fieldFolder, reference);
    workRegion = boundaries->ComputeRegion(CategorySet(job.GetParam(WorkCategoriesParam)),
                                           CategorySet(job.GetParam(ExcludedCategoriesParam)), 0.0f, false, false);

    for (int k = 0; k < booms; ++k) {
        TPath *path = new TPath(k);
        paths[size_t(k)] = path;
        QWriteLocker locker(&path->lock);
        path->SetProfile(implementName, vehicleName);
        path->SetFileName(coverageFile, booms);
    }
    const int version = job.GetParam(CoverageVersionParam).toInt();
    // Opening is a second pass, so that by now the booms in use have their profile and file name.
    for (int l = 0; l < booms; ++l) {
        std::vector<float> widths;
        const int sections = implement.GetParamIndexed(SectionCountParam, l).toInt();
        for (int m = 0; m < sections; ++m)
            widths.push_back(implement.GetParamIndexed2(SectionWidthParam, l, m).toFloat());
        TPath *path = paths[size_t(l)];
        QWriteLocker locker(&path->lock);
        // The widths must be set before Open, because the coverage file learns the boom's sections
        // when it is opened.
        path->SetSectionWidths(widths);
        bool hadCoverage = false;
        // Whether coverage was found is not used here: the extents below decide if the job holds
        // anything. No guide-lock is passed for a stored job.
        path->Open(coverageFile, implementName, vehicleName, reference, version, hadCoverage, nullptr);
    }

    const bool cropSensor = IsFeatureEnabled(CropSensorFeature);
    // The map is created in either case; without the crop sensor feature it just stays without
    // per-point data.
    fieldValueMap = new TFieldValueMap;
    fieldValueMap->SetWidth(implement.GetParam(ValueMapWidthParam).toFloat());
    if (cropSensor)
        TDataLoader::LoadPerPointDataIntoMap(settings.GetPerPointDataJobPath(client, farm, field, jobName),
                                             fieldValueMap, reference);

    TRect extents[ExtentCount];
    GetExtents(extents);
    // A union of 0 by 0 is a single point and counts as no data, but 100 by 0 goes on. Boundaries
    // alone are enough to pass.
    if (!extents[UnionExtent].IsValid() || (extents[UnionExtent].Width() == 0.0f && extents[UnionExtent].Height() == 0.0f))
        return TJobExportResult::NoData;

    flagPoints = new TFlagPointsData;
    flagPoints->LoadFromFile(settings.GetFlagPointsFilePath(client, farm, field), reference);

    colorRanges = TColorManager::CreateForStoredJob(job);
    if (cropSensor) {
        // The mapping is set before the image is updated, so that the update can use the job's
        // colours.
        fieldValueMap->SetColorMapper(colorRanges->GetColorMapping(ReportMapViewIndex(), 0, CropSensorDisplay));
        fieldValueMap->UpdateImage();
    }

    // A job without task data, or with a file that does not read, keeps an empty task.
    const QString taskData = QFileInfo(jobFilePath).canonicalPath() + QStringLiteral("/TASKDATA/")
        + TSystemSettings::TaskDataXml;
    if (QFileInfo(taskData).isFile()) {
        using TC::Task_data::Elements::Client::Element_man;
        // The manager stays in the record because the task is taken from it. DeleteObjects frees
        // it, also when the file does not read.
        elementManager = new Element_man(Element_man::create());
        if (elementManager->load_from_xml(taskData.toUtf8())) {
            const TC::Task_data::Elements::Client::Task_data root = elementManager->get_client_root();
            // A file with several tasks contributes just its first one.
            if (root.valid() && root.num_tasks() > 0)
                task = root.get_tasks(0);
        }
    }
    return TJobExportResult::Success;
}

// Works on a partly loaded record too: whatever is absent leaves its rectangle as constructed,
// which is how Load can call it before it has finished.
void TJobExportRecord::GetExtents(TRect extents[ExtentCount]) const
{
    TRect boundary;
    if (boundaries) {
        for (const std::vector<TWorldPoint> &ring : boundaries->GetLocalRings())
            for (const TWorldPoint &point : ring)
                boundary.ExtendToInclude(point, 0.0f);
    }
    TRect coverage;
    for (TPath *path : paths) {
        // Slots beyond the job's boom count are null.
        if (!path)
            continue;
        QReadLocker locker(&path->lock);
        coverage.Unite(*path->GetCoverageBounds());
    }
    TRect valueMap;
    // The value map counts just while the crop sensor feature is enabled, matching the condition
    // under which Load fills it.
    if (fieldValueMap && IsFeatureEnabled(CropSensorFeature))
        valueMap = fieldValueMap->GetBoundingRect();
    TRect all = boundary;
    all.Unite(coverage);
    all.Unite(valueMap);
    extents[UnionExtent] = all;
    extents[BoundaryExtent] = boundary;
    extents[CoverageExtent] = coverage;
    extents[ValueMapExtent] = valueMap;
}

namespace {

bool HasExtent(const TRect &rect)
{
    return rect.IsValid() && !rect.IsEmpty();
}

bool Exceeds(const TRect &rect, int maxWidth, int maxHeight)
{
    // Too much in one direction is enough, and a size equal to the limit still fits.
    return rect.Width() > float(maxWidth) || rect.Height() > float(maxHeight);
}

} // namespace

// With a limit of 1000 by 1000, coverage of 600 by 400 fits and so does its union of 900 by 500
// with the value map. If the boundaries widen that to 1200 by 700, the result is PartialBoundary
// and the 900 by 500 rectangle is returned.
TRect TJobExportRecord::FitReportExtents(int maxWidth, int maxHeight, int &result) const
{
    TRect extents[ExtentCount];
    GetExtents(extents);
    const TRect &all = extents[UnionExtent];
    if (!all.IsValid() || (all.Width() == 0.0f && all.Height() == 0.0f)) {
        result = TJobExportResult::NoData;
        return all;
    }
    result = TJobExportResult::Success;
    if (!Exceeds(all, maxWidth, maxHeight))
        return all;

    // The coverage matters most, then the value map, then the boundaries: each joins
    // only while everything before it still fits.
    TRect fitted(0.0f, 0.0f, 0.0f, 0.0f);
    // The running union of what has been tried; fitted holds the last state that was accepted.
    TRect joined;
    const TRect &coverage = extents[CoverageExtent];
    if (HasExtent(coverage)) {
        fitted = coverage;
        joined = coverage;
        if (Exceeds(joined, maxWidth, maxHeight))
            result = TJobExportResult::PartialCoverage;
    }
    const auto join = [&](const TRect &extent, int failure) {
        // The first failure stands: once something did not fit, later extents are not tried, even
        // if they are small.
        if (result != TJobExportResult::Success || !HasExtent(extent))
            return;
        // Without coverage the first extent present takes its place, so that even one too large by
        // itself leaves a rectangle to cut down.
        if (fitted.Width() == 0.0f && fitted.Height() == 0.0f)
            fitted = extent;
        joined.Unite(extent);
        if (Exceeds(joined, maxWidth, maxHeight))
            result = failure;
        else
            fitted = joined;
    };
    // A value map that does not fit is reported with the same code as coverage that does not fit.
    join(extents[ValueMapExtent], TJobExportResult::PartialCoverage);
    join(extents[BoundaryExtent], TJobExportResult::PartialBoundary);
    // This changes something just when the first extent alone was over the limit: 1500 by 400
    // against 1000 by 1000 becomes 1000 by 400.
    fitted.SetSize(std::min(fitted.Width(), float(maxWidth)), std::min(fitted.Height(), float(maxHeight)));
    return fitted;
}
