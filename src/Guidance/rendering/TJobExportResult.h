#ifndef TJOBEXPORTRESULT_H
#define TJOBEXPORTRESULT_H

#include <QMetaType>
#include <QString>
#include <QVector>

// The answer of one job export: the job's name and a job export result code, with a
// message only where the code needs one.
struct TJobExportResult
{
    // Result codes shown to the operator (12 texts of the export failure message, 0
    // to 11); 12 is success.
    enum : int {
        UsbFailed = 0,
        NoData = 1,
        NoActiveJob = 2,
        NoTaskSelected = 3,
        CorruptHours = 4,
        PartialBoundary = 5,
        PartialCoverage = 6,
        MasterSwitchOn = 7,
        StillLoading = 8,
        NoImplement = 9,
        ImplementChanged = 10,
        UnexpectedError = 11,
        Success = 12,
    };

    QString jobName;
    int errorResult = Success;
    QString message;
};

Q_DECLARE_METATYPE(QVector<TJobExportResult *>)

#endif
