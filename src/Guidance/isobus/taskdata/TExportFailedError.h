#ifndef TEXPORTFAILEDERROR_H
#define TEXPORTFAILEDERROR_H

#include <QMetaType>

// The result of every export of job or task data: 0 to 11 a failure or a warning the
// operator is told about, 12 success. The values are those of TJobExportResult's codes.
// Registered under this name by whoever receives it across threads.
enum TExportFailedError : int {
    ExportUsbFailed = 0,
    ExportNoData = 1,
    ExportNoActiveJob = 2,
    ExportNoTaskSelected = 3,
    ExportCorruptHours = 4,
    ExportPartialBoundary = 5,
    ExportPartialCoverage = 6,
    ExportMasterSwitchOn = 7,
    ExportStillLoading = 8,
    ExportNoImplement = 9,
    ExportImplementChanged = 10,
    ExportUnexpectedError = 11,
    ExportSuccess = 12,
};

Q_DECLARE_METATYPE(TExportFailedError)

#endif
