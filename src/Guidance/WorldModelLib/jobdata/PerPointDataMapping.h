#ifndef PERPOINTDATAMAPPING_H
#define PERPOINTDATAMAPPING_H

#include "TPerPointDataJob.pb.h"

class QDate;
class QTime;
struct SJobPerPointData;
struct SJobPerPointDataInitialSetup;
struct SPpdChangeSet;

// How the central controller's per-point records become messages of the per-point data
// file. Points are delta-coded: a point carries only what differs from the previous
// point, the first point of every recording period carries everything.

// Works out which parts of current differ from previous; with complete, every part is
// written. Values are compared exactly: a NaN always counts as changed.
void ComputeChanges(SPpdChangeSet &changes, bool complete, const SJobPerPointData &current,
                    const SJobPerPointData &previous);

// Fills a new point message with the time and the parts of point that changes flags.
bool FillPoint(PbfJobPpd *message, const SJobPerPointData &point, const SPpdChangeSet &changes);

// Fills the set-up message with every field of setup, zero or empty ones included.
bool FillInitialSetup(PbfJobPpdInitialSetup *message, const SJobPerPointDataInitialSetup &setup);

// The console's codes in the file's enumerations; every input gives a valid value.
PbfEUnitsType ToPbfUnitsType(int unitCode);
PbfEProductType ToPbfProductType(int productType);
PbfEImplementFunction ToPbfImplementFunction(int implementFunction);
PbfESensorType ToPbfSensorType(int sensorKind);

// Milliseconds since midnight; 0 for a null time.
int MsecsSinceMidnight(const QTime &time);

// The Julian day number the file stores; 0 for a null date.
int JulianDay(const QDate &date);

#endif
