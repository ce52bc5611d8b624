#ifndef TWORLDMODEL_H
#define TWORLDMODEL_H

#include "TABLinePattern.h"
#include "TCurvePattern.h"
#include "TFieldValueMap.h"
#include "TPath.h"
#include "TPerPointDataJob.h"
#include "TPivotPattern.h"

#include <QReadWriteLock>

#include <atomic>

class TColorMapper;

// Everything the console knows about the field during a job: the guidance patterns, the
// coverage paths of the six booms, the job's per-point data and the field value map. Its
// members are public: other subsystems reach them through their proxies, the paths
// through PathPtr. Each member carries its own locking.
class TWorldModel
{
public:
    TWorldModel();
    TWorldModel(const TWorldModel &) = delete;
    TWorldModel &operator=(const TWorldModel &) = delete;
    virtual ~TWorldModel();

    // The per-point data load: the loader resets, reads with IsPPDLoadCancelled as its
    // cancel test and then flags the map valid (GetFlagPoints); the controller cancels
    // before it clears, closes or replaces the job.
    //
    // Answers whether a stop of the load was asked for, and takes the request back, so
    // one request stops one load.
    static bool IsPPDLoadCancelled();
    void CancelPPDLoad();
    // Empties the field value map for a new load: no stop request stands.
    void ResetPPDLoad();

    void ClearFieldValueMap();
    // Marks the field value map valid once the per-point data has been read into it.
    void GetFlagPoints();
    float GetFieldValueMaximum() const;
    float GetFieldValueMinimum() const;
    // Takes the scale and repaints the map in it at once.
    void SetFieldValueColorMapper(const TColorMapper &mapper);
    void SetFieldValueDataType(float value);
    // Paints the value along from → to, against the current GPS reference position.
    void AddFieldValue(const TWorldPoint &from, const TWorldPoint &to, float value);

    TABLinePattern m_ABLinePattern;
    TCurvePattern m_CurvePattern;
    // Owned; the same pointers as PathPtr.
    TPath *m_Paths[TPath::BoomCount] = {};
    TPerPointDataJob m_PerPointDataJob;
    TPivotPattern m_PivotPattern;
    TFieldValueMap m_FieldValueMap;
    // Taken for writing around the writes of the load-cancel flag only.
    QReadWriteLock m_Lock;

    static std::atomic<bool> m_PPDLoadCancelled;
};

// The one world model, built during static initialisation, before the first thread
// starts, and kept until exit.
extern TWorldModel WorldModel;

#endif
