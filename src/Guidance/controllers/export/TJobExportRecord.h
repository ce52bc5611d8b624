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
class TFieldBoundarySet;
class TFieldValueMap;
class TFlagPointsData;
class TJobInfo;
class TPath;

namespace TC::Task_data::Elements::Client {
class Element_man;
}

// A self-contained copy of one stored job, loaded apart from the job the world model has
// open: what every export of a job and the job report work on. The record owns the
// objects it loaded; a copy shares them without owning them, so only the record that
// loaded them frees them with DeleteObjects.
class TJobExportRecord
{
public:
    static constexpr int PathCount = 6;

    TJobExportRecord() = default;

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
