/*
 * Gathers the extents of one stored job and picks the part of it that fits on a report page.
 * Loading is passed to a single loader shared by all records, which fills the record it is given.
 * GetExtents then measures boundaries, coverage and value map, and FitReportExtents builds on
 * those rectangles. DeleteObjects frees the loaded objects, while Clear resets the task, texts and
 * work region, so emptying a record of both takes both calls.
 */
#include "TJobExportRecord.h"

#include "TFieldBoundarySet.h"
#include "TFieldValueMap.h"
#include "TFlagPointsData.h"
#include "TJobInfo.h"
#include "TPath.h"
#include "Treatment_zone.h"
#include "Element.h"

#include "FeatureQueries.h"
#include "TJobExportResult.h"
#include "TRect.h"

#include <QReadLocker>

#include <algorithm>

namespace {

// The value map counts only with the crop sensor.
constexpr EFeature RecordCropSensorFeature = EFeature(96);

// Not owned here: whoever hands the loader down must keep it alive for as long as records may call
// Load.
TJobExportRecordLoader *StoredJobLoader = nullptr;

} // namespace

void TJobExportRecord::SetLoader(TJobExportRecordLoader *loader)
{
    StoredJobLoader = loader;
}

int TJobExportRecord::Load(const QString &jobFolder)
{
    return StoredJobLoader ? StoredJobLoader->Load(*this, jobFolder) : TJobExportResult::NoActiveJob;
}

// Each pointer is set to null after its delete, so a second call on the same record finds nothing
// to free. Copies of the record still hold the old addresses and must not be used afterwards.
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
    // Gives up only this record's share; the scales live on while another holder has them.
    colorRanges.reset();
    for (TPath *&path : paths) {
        delete path;
        path = nullptr;
    }
    // The manager's contents are destroyed through its own function first, while the object still
    // exists; only then is the object itself deleted.
    if (elementManager) {
        TC::Task_data::Elements::Client::Element_man::destroy(*elementManager);
        delete elementManager;
        elementManager = nullptr;
    }
}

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
    // Clearing a vector keeps its capacity, so this asks for the memory of a large region to be
    // given back.
    workRegion.shrink_to_fit();
}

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
        if (!path)
            continue;
        // The bounds are read under the path's own lock, which is released at the end of each
        // round, so two path locks are never held at once here.
        QReadLocker locker(&path->lock);
        coverage.Unite(*path->GetCoverageBounds());
    }
    TRect valueMap;
    if (fieldValueMap && IsFeatureEnabled(RecordCropSensorFeature))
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
    // A side exactly as long as the limit still fits.
    return rect.Width() > float(maxWidth) || rect.Height() > float(maxHeight);
}

} // namespace

TRect TJobExportRecord::FitReportExtents(int maxWidth, int maxHeight, int &result) const
{
    TRect extents[ExtentCount];
    GetExtents(extents);
    const TRect &all = extents[UnionExtent];
    // Only a rectangle with both sides 0 counts as nothing to show; a straight run of 200 by 0
    // metres goes on.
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
    TRect joined;
    const TRect &coverage = extents[CoverageExtent];
    if (HasExtent(coverage)) {
        fitted = coverage;
        joined = coverage;
        if (Exceeds(joined, maxWidth, maxHeight))
            result = TJobExportResult::PartialCoverage;
    }
    // The first failure ends the joining, as later extents are skipped once result is no longer
    // Success. With a limit of 1000 by 1000, coverage of 600 by 600 and boundaries that widen the
    // union to 1200, fitted stays at the coverage and result becomes 5.
    const auto join = [&](const TRect &extent, int failure) {
        if (result != TJobExportResult::Success || !HasExtent(extent))
            return;
        // Without coverage, the first extent that exists becomes the base, even if it is too large
        // and has to be cut below.
        if (fitted.Width() == 0.0f && fitted.Height() == 0.0f)
            fitted = extent;
        joined.Unite(extent);
        if (Exceeds(joined, maxWidth, maxHeight))
            result = failure;
        else
            fitted = joined;
    };
    join(extents[ValueMapExtent], TJobExportResult::PartialCoverage);
    join(extents[BoundaryExtent], TJobExportResult::PartialBoundary);
    // Cuts a base that was too large by itself: coverage of 1500 by 400 under a limit of 1000 by
    // 1000 becomes 1000 by 400, with result 6.
    fitted.SetSize(std::min(fitted.Width(), float(maxWidth)), std::min(fitted.Height(), float(maxHeight)));
    return fitted;
}
