#ifndef TWORLDMODEL_H
#define TWORLDMODEL_H

#include "TABLinePattern.h"
#include "TCurvePattern.h"
#include "TPerPointDataJob.h"
#include "TPivotPattern.h"

#include <QReadWriteLock>

#include <atomic>

// Everything the console knows about the field during a job. Its members are public:
// other subsystems reach them through their proxies.
class TWorldModel
{
public:
    TWorldModel() = default;
    TWorldModel(const TWorldModel &) = delete;
    TWorldModel &operator=(const TWorldModel &) = delete;
    virtual ~TWorldModel() = default;

    // Answers whether a stop of the per-point data load was asked for, and takes the
    // request back, so one request stops one load.
    static bool IsPPDLoadCancelled();
    // Prepares a new per-point data load: no stop request stands.
    void ResetPPDLoad();

    TABLinePattern m_ABLinePattern;
    TCurvePattern m_CurvePattern;
    TPerPointDataJob m_PerPointDataJob;
    TPivotPattern m_PivotPattern;
    QReadWriteLock m_Lock;

    static std::atomic<bool> m_PPDLoadCancelled;
};

// The one world model, built before the first thread starts and kept until exit.
extern TWorldModel WorldModel;

#endif
