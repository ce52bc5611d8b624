/*
 * Estimates how many planned swaths the tank contents still cover and signals when a refill is
 * due. A timer tick or a queued call runs UpdateSmartRefill, which takes the distance driven off
 * the current swath, advances the next swath of the plan, spreads the product range over the
 * remaining plan and passes the result to the suggestion and limit checks. Swaths, region and plan
 * are shared under m_mutex; methods that hold it call others that lock it again, so it has to be
 * recursive. Signals go out with it held.
 */
#include "TSmartRefillController.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TVerdaController.h"
#include "WPVectorHelpers.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QSet>
#include <QTimerEvent>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

constexpr int SwathLimitParam = 14370;
constexpr int TickMs = 100;
// Below this many swaths a refill is suggested at the chosen swath end.
constexpr float SuggestionThreshold = 2.0f;
// A swath with less than this share of its length left counts as done.
constexpr float DoneShare = 0.1f;

TWorldPoint ImplementPoint()
{
    return TGlobalVehImplementState().GetImplementPoint();
}

} // namespace

// Swath records.

TSmartRefillSwathInfo::TSmartRefillSwathInfo(const TSwathInfo &swath)
    : TSwathInfo(swath), length(swath.segments.isEmpty() ? 0.0f : swath.segments.first().Length()),
      remaining(length)
{
}

bool TSmartRefillSwathInfo::operator==(const TSmartRefillSwathInfo &other) const
{
    return swathId == other.swathId && length == other.length && remaining == other.remaining
        && segments == other.segments;
}

// The controller.

TSmartRefillController::TSmartRefillController(QObject *parent) : QObject(parent)
{
    // Queued connections look the type up by name to copy the argument into an event.
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

TSmartRefillController::~TSmartRefillController() = default;

bool TSmartRefillController::IsActive()
{
    QMutexLocker locker(&m_mutex);
    return m_active;
}

QVector<int> TSmartRefillController::GetTraversalPlan()
{
    QMutexLocker locker(&m_mutex);
    return m_traversalPlan;
}

void TSmartRefillController::SetActive(bool active)
{
    QMutexLocker locker(&m_mutex);
    if (active == m_active)
        return;
    m_active = active;
    // INT_MAX stands for no swath yet, so the next update reports the current one. Taking the
    // implement point anew keeps the distance travelled while inactive from counting as worked.
    m_currentSwath = INT_MAX;
    m_lastImplementPoint = ImplementPoint();
    m_remainingSwaths = -1.0f;
    // The timer must belong to the controller's own thread.
    QMetaObject::invokeMethod(this, "StartStopTimer", Qt::QueuedConnection, Q_ARG(bool, active));
    if (!active)
        emit SmartRefillDeactivated();
}

void TSmartRefillController::StartStopTimer(bool start)
{
    QMutexLocker locker(&m_mutex);
    if (start) {
        if (m_timerId == 0)
            m_timerId = startTimer(TickMs);
    } else if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void TSmartRefillController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId && m_timerId != 0)
        UpdateSmartRefill();
    else
        QObject::timerEvent(event);
}

void TSmartRefillController::SetSwaths(QVector<TSmartRefillSwathInfo> swaths,
                                       std::vector<TWorldPointVector> inclusionRegion)
{
    QMutexLocker locker(&m_mutex);
    m_inclusionRegion = std::move(inclusionRegion);
    m_totalLength = 0.0f;
    m_swaths.clear();
    m_traversalPlan.clear();
    m_currentSwath = INT_MAX;
    m_lastImplementPoint = ImplementPoint();
    m_remainingSwaths = -1.0f;
    if (!swaths.isEmpty()) {
        m_swaths = swaths;
        // Turns a swath number into a list index: with the first swath at -3 the offset is 3, and
        // swath -1 lands at index 2.
        m_swathIndexOffset = -swaths.first().swathId;
        m_firstSwathId = swaths.first().swathId;
        m_lastSwathId = swaths.last().swathId;
        for (const TSmartRefillSwathInfo &swath : qAsConst(m_swaths))
            m_totalLength += swath.length;
    }
    QMetaObject::invokeMethod(this, "UpdateSmartRefill", Qt::QueuedConnection);
}

void TSmartRefillController::SetTraversalPlan(QVector<int> traversalPlan)
{
    QMutexLocker locker(&m_mutex);
    // Setting the same plan again must not reset the progress; a different one restores the full
    // lengths.
    if (traversalPlan == m_traversalPlan)
        return;
    m_autoPlanPending = false;
    m_traversalPlan = traversalPlan;
    for (TSmartRefillSwathInfo &swath : m_swaths)
        swath.remaining = swath.length;
    m_nextSwath = m_traversalPlan.isEmpty() ? INT_MAX : m_traversalPlan.first();
    emit NextSwathChanged(m_nextSwath);
}

void TSmartRefillController::SetFirstSwathForAutoTraversalPlan(int firstSwath)
{
    QMutexLocker locker(&m_mutex);
    if (m_swaths.isEmpty())
        return;
    // Emptying the plan first makes the plan set below count as new even if it equals the old one,
    // so the lengths and the next swath start over.
    SetTraversalPlan(QVector<int>());
    m_autoPlanFirstSwath = firstSwath;
    // From an end swath the only way is towards the other end: with swaths 1 to 5, starting at 5
    // gives 5, 4, 3, 2, 1. From one in between the direction is still open and the plan waits for
    // UpdateSmartRefill.
    if (firstSwath != m_firstSwathId && firstSwath != m_lastSwathId) {
        // The direction follows the first other swath the vehicle works.
        m_autoPlanPending = true;
        return;
    }
    QVector<int> plan;
    const bool ascending = firstSwath == m_firstSwathId;
    for (int i = 0; i < m_swaths.size(); ++i)
        plan.append(m_swaths.at(ascending ? i : m_swaths.size() - 1 - i).swathId);
    SetTraversalPlan(plan);
}

void TSmartRefillController::SetRefillLocation(TSmartRefillHelper::RefillLocation refillLocation)
{
    QMutexLocker locker(&m_mutex);
    if (refillLocation != m_refillLocation)
        m_refillLocation = refillLocation;
}

TSmartRefillSwathInfo *TSmartRefillController::FindSwath(int swath)
{
    if (!InSwathRange(swath))
        return nullptr;
    // The list has every number from first to last unless lines missed the region.
    const int index = swath + m_swathIndexOffset;
    // The number check catches gaps: with swaths 4, 5 and 7, swath 7 computes index 3, past the
    // end, and the search below finds it at 2.
    if (index >= 0 && index < m_swaths.size() && m_swaths[index].swathId == swath)
        return &m_swaths[index];
    for (TSmartRefillSwathInfo &record : m_swaths) {
        if (record.swathId == swath)
            return &record;
    }
    return nullptr;
}

QVector<int> TSmartRefillController::BuildAutomaticPlan(int current) const
{
    QSet<int> present;
    for (const TSmartRefillSwathInfo &swath : m_swaths)
        present.insert(swath.swathId);
    const int first = m_autoPlanFirstSwath;
    // The swath worked second sets the direction, and the walk wraps at the range's ends: for 1 to
    // 6 with first 3 and current 4 the plan is 3, 4, 5, 6, 1, 2.
    const int step = current > first ? 1 : -1;
    QVector<int> plan;
    if (present.contains(first))
        plan.append(first);
    plan.append(current);
    int n = current + step;
    // One turn round the range visits every number once.
    for (int visited = 0; plan.size() < present.size() && visited <= m_lastSwathId - m_firstSwathId; ++visited) {
        if (n < m_firstSwathId)
            n = m_lastSwathId;
        else if (n > m_lastSwathId)
            n = m_firstSwathId;
        if (present.contains(n) && !plan.contains(n))
            plan.append(n);
        n += step;
    }
    return plan;
}

void TSmartRefillController::UpdateSmartRefill()
{
    QMutexLocker locker(&m_mutex);
    const bool masterOn = VerdaControllerPtr && VerdaControllerPtr->IsMasterSwitchOn();
    const int swath = TGuidanceInfoProxy().GetSwathNumber();
    const TWorldPoint implement = ImplementPoint();
    const float driven = m_lastImplementPoint.DistanceTo(implement);
    // Updated even with the master switch off, so distance driven unworked is not charged to a
    // swath later.
    m_lastImplementPoint = implement;

    if (swath != m_currentSwath) {
        m_currentSwath = swath;
        emit CurrentSwathChanged(swath);
    }
    if (!masterOn)
        return;

    TSmartRefillSwathInfo *record = FindSwath(swath);
    if (record && WPVectorHelpers::IsPointInPolygonSet(implement, m_inclusionRegion)) {
        if (m_autoPlanPending && swath != m_autoPlanFirstSwath) {
            SetTraversalPlan(BuildAutomaticPlan(swath));
            // SetTraversalPlan points at the plan's first swath, but the vehicle is already on a
            // later one. With the plan 3, 4, 5 and swath 4 the next swath becomes 4 here and 5 in
            // the loop below.
            m_nextSwath = swath;
            emit NextSwathChanged(swath);
            // SetTraversalPlan writes to the swath list, which can make the QVector detach and
            // move its data, so the old pointer must not be used.
            record = FindSwath(swath);
        }
        record->remaining -= driven;
        // Of a 400 m swath, less than 40 m left is set to 0; this also keeps the value from going
        // negative.
        if (record->remaining < DoneShare * record->length)
            record->remaining = 0.0f;
        // The next swath advances as soon as it is being worked, not when it is finished; the
        // plan's last swath has no successor and stays.
        if (swath == m_nextSwath) {
            for (int i = 0; i + 1 < m_traversalPlan.size(); ++i) {
                if (m_traversalPlan.at(i) == swath) {
                    m_nextSwath = m_traversalPlan.at(i + 1);
                    emit NextSwathChanged(m_nextSwath);
                    break;
                }
            }
        }
    }

    const float remaining = ComputeRemainingSwaths(swath, ComputeProductRange());
    if (remaining != m_remainingSwaths) {
        m_remainingSwaths = remaining;
        emit RemainingSwathsChanged(remaining);
    }
    CheckSuggestion(remaining, swath, implement);
    CheckLimit(remaining);
}

void TSmartRefillController::CheckSuggestion(float remaining, int swath, const TWorldPoint &implement)
{
    if (remaining < SuggestionThreshold) {
        if (!m_suggestArmed || m_refillLocation == TSmartRefillHelper::Other)
            return;
        const TSmartRefillSwathInfo *record = FindSwath(swath);
        if (!record || record->segments.isEmpty())
            return;
        const float toA = implement.DistanceTo(record->segments.first().Start());
        const float toB = implement.DistanceTo(record->segments.first().End());
        const float nearEnd = DoneShare * record->length;
        const bool atAnEnd = nearEnd > toA || nearEnd > toB;
        // The segment's start serves as the A side and its end as the B side. On a 400 m swath, 30
        // m from the start satisfies OnlyASide, while 50 m is not yet near enough.
        const bool atChosenEnd = (m_refillLocation == TSmartRefillHelper::OnlyASide && toA < toB)
                              || (m_refillLocation == TSmartRefillHelper::OnlyBSide && toA > toB);
        if (atAnEnd && atChosenEnd) {
            m_suggestArmed = false;
            emit SuggestRefill(true);
        }
    } else if (remaining >= SuggestionThreshold && !m_suggestArmed) {
        m_suggestArmed = true;
        emit SuggestRefill(false);
    }
}

void TSmartRefillController::CheckLimit(float remaining)
{
    const int limit = ConsoleParam(SwathLimitParam).toInt();
    // A negative estimate means there is no plan and does not count as below. With a limit of 3,
    // falling to 2.9 signals once and returning to 3.0 signals the release.
    const bool below = remaining >= 0.0f && float(limit) > remaining;
    if (m_belowLimitArmed && below) {
        m_belowLimitArmed = false;
        emit BelowLimit(true, limit);
    } else if (!m_belowLimitArmed && !below) {
        m_belowLimitArmed = true;
        emit BelowLimit(false, limit);
    }
}

float TSmartRefillController::ComputeProductRange()
{
    QMutexLocker locker(&m_mutex);
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features)
        return FLT_MAX;
    const float width = float(ConsoleParam(BoomWidthParam).toDouble());
    const int channels = features->GetRateChannelCount();
    float range = FLT_MAX;
    for (int channel = 0; channel < channels; ++channel) {
        TBaseECURateLogic *logic = features->GetRateLogic(channel);
        if (!logic)
            continue;
        const SChannelStatus status = logic->GetChannelStatus(0);
        const float applied = status.AppliedRate;
        const float second = status.SecondRate;
        // The larger of the two rates gives the shorter range: a rate of 200 at 12 m width uses
        // 0.24 per metre, so 1200 in the tank lasts 5000 m.
        const float perMetre = (second > applied ? second : applied) / 10000.0f * width;
        if (perMetre == 0.0f)
            continue;
        const float covered = status.TankContents / perMetre;
        if (covered < range)
            range = covered;
    }
    return range;
}

float TSmartRefillController::ComputeRemainingSwaths(int swath, float range)
{
    QMutexLocker locker(&m_mutex);
    if (m_traversalPlan.isEmpty())
        return -1.0f;
    if (range >= m_totalLength)
        return FLT_MAX;
    // A swath outside the plan gives -1 from indexOf; counting then starts at the plan's
    // beginning.
    const int start = std::max(m_traversalPlan.indexOf(swath), 0);
    float result = 0.0f;
    for (int k = start; k < m_traversalPlan.size(); ++k) {
        const TSmartRefillSwathInfo *record = FindSwath(m_traversalPlan.at(k));
        // A planned number without a line in the region has nothing to cover.
        if (!record || record->remaining == 0.0f)
            continue;
        // With three untouched 400 m swaths and a range of 900 m, two are covered and 100 m are
        // left, giving 2.25. The fraction is a share of the full length, even when part of the
        // swath is done.
        if (range - record->remaining < 0.0f)
            return result + range / record->length;
        range -= record->remaining;
        if (k + 1 < m_traversalPlan.size())
            result += 1.0f;
    }
    return FLT_MAX;
}
