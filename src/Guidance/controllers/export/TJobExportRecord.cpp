#include "TJobExportRecord.h"

#include "TFieldBoundarySet.h"
#include "TFieldValueMap.h"
#include "TFlagPointsData.h"
#include "TJobInfo.h"
#include "TPath.h"
#include "Treatment_zone.h"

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
    colorRanges.reset();
    for (TPath *&path : paths) {
        delete path;
        path = nullptr;
    }
    delete elementManager;
    elementManager = nullptr;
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
    workRegion.shrink_to_fit();
}
