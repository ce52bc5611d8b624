#ifndef TJOBEXPORTRECORD_H
#define TJOBEXPORTRECORD_H

#include "TGeographicPoint.h"
#include "TWorldPoint.h"
#include "Task.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TColorManager;
class TRect;
class TFieldBoundarySet;
class TFieldValueMap;
class TFlagPointsData;
class TJobInfo;
class TPath;

namespace TC::Task_data::Elements::Client {
class Element_man;
}

class TJobExportRecord;

// Reads a stored job into a record: the job data readers above, which implement it.
class TJobExportRecordLoader
{
public:
    virtual int Load(TJobExportRecord &record, const QString &jobFolder) = 0;

protected:
    ~TJobExportRecordLoader() = default;
};

// A self-contained copy of one stored job, loaded apart from the job the world model has
// open: what every export of a job and the job report work on. The record owns the
// objects it loaded; a copy shares them without owning them, so only the record that
// loaded them frees them with DeleteObjects.
class TJobExportRecord
{
public:
    static constexpr int PathCount = 6;

    TJobExportRecord() = default;

    // The extents GetExtents fills, in this order.
    enum Extent : int { UnionExtent = 0, BoundaryExtent, CoverageExtent, ValueMapExtent, ExtentCount };

    // Loads the job of the job folder (on the internal drive, below the clients folder)
    // into this empty record and answers a job export result code: 12 loaded, 1 no data
    // to show, 2 no job folder or job file (also while no loader was handed down), 9 no
    // implement profile. The record is filled as far as the load got, whatever the code.
    int Load(const QString &jobFolder);
    // The loader Load hands the work to: the controllers' (TStoredJobLoader), handed down
    // at start; null for none.
    static void SetLoader(TJobExportRecordLoader *loader);

    // The union of the three others, the boundaries', the coverage's and the value
    // map's extent (invalid where there is none).
    void GetExtents(TRect extents[ExtentCount]) const;
    // The part of the job a page of at most maxWidth by maxHeight metres shows, and in
    // result 12 when the whole job fits, 1 with nothing to show, 6 when the coverage
    // (with the value map) does not fit, 5 when the boundaries do not fit beside it.
    TRect FitReportExtents(int maxWidth, int maxHeight, int &result) const;

    // Deletes the owned objects and sets their pointers to null.
    void DeleteObjects();
    // Drops the task handle, the texts and the work region; the objects stay as they are.
    void Clear();

    TJobInfo *jobInfo = nullptr;
    TFieldBoundarySet *boundaries = nullptr;
    // The job's work region: polygons of the local plane.
    std::vector<std::vector<TWorldPoint>> workRegion;
    // Path k holds boom k; those beyond the implement's booms stay null.
    std::array<TPath *, PathCount> paths {};
    TFlagPointsData *flagPoints = nullptr;
    // The crop sensor's per-point values (N-rates) of the job.
    TFieldValueMap *fieldValueMap = nullptr;
    // The job's colour scales of the map layers, freed with the last holder.
    std::shared_ptr<TColorManager> colorRanges;

    QString client;
    QString farm;
    QString field;
    QString implementName;
    QString implementFilePath;
    // The implement's second name, which the implement's profile is stored under; the
    // implement name when the job names none.
    QString vehicleName;
    QString jobName;
    QString jobFilePath;
    QString areaCountersFilePath;

    // The local-plane origin of the job's coverage.
    TGeographicPoint reference;
    TC::Task_data::Elements::Client::Element_man *elementManager = nullptr;
    // The first task of the job's task data; invalid when the job has none.
    TC::Task_data::Elements::Client::Task task;
    // The crop sensor the value map came from: 1 Yara, any other value the console's own.
    int cropSensorKind = 0;
};


#endif
