#ifndef TSTOREDJOBLOADER_H
#define TSTOREDJOBLOADER_H

#include "TJobExportRecord.h"

// Loads a stored job into a job export record with the controllers' readers of its
// per-point data and colour scales; the application hands it down at start
// (TJobExportRecord::SetLoader).
class TStoredJobLoader final : public TJobExportRecordLoader
{
public:
    int Load(TJobExportRecord &record, const QString &jobFolder) override;
};

// The parameter set of map view 0, whose colour scales the report's maps take.
int ReportMapViewIndex();

#endif
