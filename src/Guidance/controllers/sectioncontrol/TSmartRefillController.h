#ifndef TSMARTREFILLCONTROLLER_H
#define TSMARTREFILLCONTROLLER_H

#include "TSmartRefillHelper.h"
#include "TSwathInfo.h"
#include "TWorldPoint.h"

#include <QMetaType>
#include <QObject>
#include <QRecursiveMutex>
#include <QVector>

#include <vector>

class QTimerEvent;

using TWorldPointVector = std::vector<TWorldPoint>;

// A swath of the field with its full length and the part of it not yet worked. Only the
// first segment counts: a swath split by the boundary contributes its first piece alone.
struct TSmartRefillSwathInfo : public TSwathInfo
{
    TSmartRefillSwathInfo() = default;
    explicit TSmartRefillSwathInfo(const TSwathInfo &swath);

    // A NaN length never compares equal.
    bool operator==(const TSmartRefillSwathInfo &other) const;
    bool operator!=(const TSmartRefillSwathInfo &other) const { return !(*this == other); }

    float length = 0.0f;
    float remaining = 0.0f;
};

Q_DECLARE_METATYPE(TSmartRefillSwathInfo)
Q_DECLARE_METATYPE(QVector<TSmartRefillSwathInfo>)
Q_DECLARE_METATYPE(std::vector<TWorldPointVector>)

// The counting engine of smart refill, living in the central controller's worker thread:
// it tracks the implement along the swath worked now, counts the distance driven off that
// swath's remaining length, and derives from the tank contents, the rates and the working
// width how many swaths of the traversal plan the product still covers. Every public
// operation and the 100 ms tick hold one recursive mutex, so the GUI thread may call the
// operations directly.
class TSmartRefillController : public QObject
{
    Q_OBJECT

public:
    explicit TSmartRefillController(QObject *parent = nullptr);
    ~TSmartRefillController() override;

    bool IsActive();
    QVector<int> GetTraversalPlan();
    // Metres the product left in the tanks covers; FLT_MAX when nothing limits it.
    float ComputeProductRange();
    // Swaths of the plan the range covers from swath on; -1 without a plan, FLT_MAX when
    // it covers the rest of the plan.
    float ComputeRemainingSwaths(int swath, float range);

signals:
    void CurrentSwathChanged(int swathId);
    void NextSwathChanged(int nextSwathId);
    void RemainingSwathsChanged(float remainingSwaths);
    void SmartRefillDeactivated();
    void BelowLimit(bool below, int limit);
    void SuggestRefill(bool suggest);

public slots:
    void SetActive(bool active);
    void SetSwaths(QVector<TSmartRefillSwathInfo> swaths, std::vector<TWorldPointVector> inclusionRegion);
    void SetTraversalPlan(QVector<int> traversalPlan);
    void SetFirstSwathForAutoTraversalPlan(int firstSwath);
    void SetRefillLocation(TSmartRefillHelper::RefillLocation refillLocation);

private slots:
    void UpdateSmartRefill();
    void StartStopTimer(bool start);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool InSwathRange(int swath) const { return !m_swaths.isEmpty() && m_firstSwathId <= swath && swath <= m_lastSwathId; }
    // The record of a swath by its number; null when the list has none for it.
    TSmartRefillSwathInfo *FindSwath(int swath);
    // The plan from the first swath F through S on in direction of S, wrapping round,
    // over the numbers the swath list holds.
    QVector<int> BuildAutomaticPlan(int current) const;
    void CheckSuggestion(float remaining, int swath, const TWorldPoint &implement);
    void CheckLimit(float remaining);

    bool m_active = false;
    QVector<TSmartRefillSwathInfo> m_swaths;
    float m_totalLength = 0.0f;
    QVector<int> m_traversalPlan;
    int m_firstSwathId = 0;
    int m_lastSwathId = 0;
    int m_currentSwath = 0;
    int m_nextSwath = 0;
    int m_timerId = 0;
    TWorldPoint m_lastImplementPoint;
    int m_swathIndexOffset = 0;
    std::vector<TWorldPointVector> m_inclusionRegion;
    bool m_belowLimitArmed = false;
    bool m_autoPlanPending = false;
    int m_autoPlanFirstSwath = 0;
    float m_remainingSwaths = -1.0f;
    TSmartRefillHelper::RefillLocation m_refillLocation = TSmartRefillHelper::Other;
    bool m_suggestArmed = false;
    QRecursiveMutex m_mutex;
};

#endif
