/*
 * Builds the swath list from the AB line and the computed region, keeps it with the operator's
 * plan, and hands both to the counting controller at the moment smart refill is switched on.
 * Because the controller gets them only then, a new list or a new first swath switches smart
 * refill off first. The controller's signals come back as calls that raise or clear two alarms.
 * Every change of the active state goes through SetSmartRefillActive, which also tells the
 * operator about a deactivation. VerdaControllerPtr, BoundaryControllerPtr, the alarm manager and
 * the feature list are each tested for null before use.
 */
#include "TSmartRefillManager.h"

#include "ConsoleAccess.h"
#include "ConsoleObjects.h"
#include "ControllersNumbers.h"

#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TDashboard.h"
#include "TFieldController.h"
#include "THeadlandManager.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TControllerScreens.h"
#include "TDashboardBlock.h"
#include "TSteeringAPI.h"
#include "TSwathInfo.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QPixmap>

#include <algorithm>

namespace {

constexpr int LimitAlarmParam = 14369;
constexpr int SuggestAlarmParam = 14371;
constexpr int BlockParam = 14365;
constexpr int ABLineDefined = 2;

// Looked up afresh on each call and not stored, so callers must handle null while there is no
// central controller.
TSmartRefillController *Controller()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_smartRefillController : nullptr;
}

bool FeatureEnabled()
{
    TAppFeatures *features = ConsoleAppFeatures();
    return features && features->IsEnabled(SmartRefillFeature);
}

TAlarm *NewAlarm(int id, const QString &text)
{
    return new TAlarm(id, text, 3, 1, -1, EDiagnosticComponent(0), -1, EDTCSeverity(2), QString(), -999, -1,
                      QString(), QString(), false, 0);
}

} // namespace

TSmartRefillManager::TSmartRefillManager(QObject *parent) : QObject(parent)
{
    // The text keeps its %0 placeholder; OnBelowLimit fills it in when the alarm is raised.
    m_limitAlarmText = tr("Smart Refill Limit") + QLatin1Char('\n') + tr("Fewer than %0 swath(s) remaining.");
    m_messageDialog = new TMessageDialog(MainScreen, tr("Smart Refill"), QString(), TMessageDialog::OkDialog, false,
                                         QPixmap());
    m_limitAlarm = NewAlarm(LimitAlarmParam, m_limitAlarmText);
    m_suggestAlarm = NewAlarm(SuggestAlarmParam, tr("Smart Refill") + QLatin1Char('\n')
                                                     + tr("Please consider refilling before you continue working "
                                                          "the next swath."));
    // The block has to exist before SetBlockRegistered, which does nothing for a null block.
    m_block = ControllerScreens::CreateSmartRefillBlock();
    SetBlockRegistered(FeatureEnabled());
    if (TSmartRefillController *controller = Controller()) {
        connect(controller, &TSmartRefillController::BelowLimit, this, &TSmartRefillManager::OnBelowLimit);
        connect(controller, &TSmartRefillController::SuggestRefill, this, &TSmartRefillManager::OnSuggestRefill);
    }
    if (TAlarmManager *alarms = ConsoleAlarms()) {
        alarms->AddAlarm(m_limitAlarm);
        alarms->AddAlarm(m_suggestAlarm);
    }
}

TSmartRefillManager::~TSmartRefillManager()
{
    for (QObject *owned : {static_cast<QObject *>(m_messageDialog.data()), static_cast<QObject *>(m_limitAlarm.data()),
                           static_cast<QObject *>(m_block.data()), static_cast<QObject *>(m_suggestAlarm.data())}) {
        // A QPointer turns null once its object is deleted elsewhere, and an object with a parent
        // is deleted by that parent. Only what is still alive and has no parent is deleted here,
        // which avoids a double delete.
        if (owned && !owned->parent())
            delete owned;
    }
}

TDashboardBlock *TSmartRefillManager::GetBlock() const
{
    return m_block;
}

TMessageDialog *TSmartRefillManager::GetMessageDialog() const
{
    return m_messageDialog;
}

TAlarm *TSmartRefillManager::GetLimitAlarm() const
{
    return m_limitAlarm;
}

TAlarm *TSmartRefillManager::GetSuggestAlarm() const
{
    return m_suggestAlarm;
}

void TSmartRefillManager::ShowMessage(const QString &text)
{
    if (!m_messageDialog)
        return;
    m_messageDialog->SetMessage(text);
    m_messageDialog->ShowWindow(false);
}

void TSmartRefillManager::SetSmartRefillActive(bool active)
{
    // A repeated request returns here, so the deactivation message and signal appear only on a
    // real change from active to inactive. SetSwathsAndRegion relies on this, as it asks for
    // deactivation on every rebuild.
    if (active == m_active)
        return;
    m_active = active;
    TSmartRefillController *controller = Controller();
    if (active) {
        if (!controller)
            return;
        // Swaths, then plan, then activation: the controller has its complete data before it is
        // told to start. An empty plan means the operator chose an inner swath, and the controller
        // then works out the direction itself.
        controller->SetSwaths(m_swaths, m_inclusionRegion);
        if (!m_traversalPlan.isEmpty())
            controller->SetTraversalPlan(m_traversalPlan);
        else
            controller->SetFirstSwathForAutoTraversalPlan(m_firstSwath);
        controller->SetActive(true);
        return;
    }
    if (controller)
        controller->SetActive(false);
    ShowMessage(tr("Smart Refill has been deactivated."));
    emit SmartRefillDeactivated();
}

void TSmartRefillManager::OnBelowLimit(bool below, int limit)
{
    TAlarmManager *alarms = ConsoleAlarms();
    if (!alarms || !m_limitAlarm)
        return;
    if (below) {
        // The replacement works on a copy, so m_limitAlarmText keeps %0 for the next limit. With
        // limit 3 the operator reads "Fewer than 3 swath(s) remaining."
        m_limitAlarm->SetAlarmDisplayString(QString(m_limitAlarmText).replace(QLatin1String("%0"),
                                                                               QString::number(limit)));
        alarms->ActivateAlarm(m_limitAlarm);
    } else {
        alarms->DeactivateAlarm(m_limitAlarm);
    }
}

void TSmartRefillManager::OnSuggestRefill(bool suggest)
{
    TAlarmManager *alarms = ConsoleAlarms();
    if (!alarms || !m_suggestAlarm)
        return;
    if (suggest)
        alarms->ActivateAlarm(m_suggestAlarm);
    else
        alarms->DeactivateAlarm(m_suggestAlarm);
}

void TSmartRefillManager::UpdateSwaths()
{
    std::vector<TWorldPointVector> region;
    QVector<TSmartRefillSwathInfo> swaths;
    TABLinePatternProxy line;
    // Without a defined AB line both lists stay empty, and SetSwathsAndRegion then emits NoSwaths
    // instead of keeping swaths of an earlier line.
    if (line.GetState() == ABLineDefined) {
        THeadlandManager *headland = VerdaControllerPtr ? VerdaControllerPtr->m_headlandManager : nullptr;
        const float width = m_includeHeadland && headland ? headland->GetHeadlandWidth() : 0.0f;
        if (BoundaryControllerPtr)
            region = BoundaryControllerPtr->ComputeRegion(width, false, true, nullptr);
        for (const TSwathInfo &swath : ComputeRegionSwaths(region, line.GetBaseSegment()))
            swaths.append(TSmartRefillSwathInfo(swath));
    }
    SetSwathsAndRegion(swaths, region);
}

void TSmartRefillManager::SetSwathsAndRegion(const QVector<TSmartRefillSwathInfo> &swaths,
                                             const std::vector<TWorldPointVector> &region)
{
    // Deactivation comes before the lists are replaced, because a running controller would go on
    // counting with the swaths it was given at activation.
    SetSmartRefillActive(false);
    m_inclusionRegion = region;
    m_swaths = swaths;
    m_hasSplitSwaths = std::any_of(m_swaths.cbegin(), m_swaths.cend(),
                                   [](const TSmartRefillSwathInfo &swath) { return swath.segments.size() > 1; });
    // The first and last entries are taken as the lowest and highest number, here and in
    // SetFirstSwath, so the list must be in ascending order of swathId.
    if (m_swaths.isEmpty())
        emit NoSwaths();
    else
        emit SwathsMinMaxUpdated(m_swaths.first().swathId, m_swaths.last().swathId);
}

void TSmartRefillManager::SetIncludeHeadland(bool include)
{
    if (include == m_includeHeadland)
        return;
    m_includeHeadland = include;
    UpdateSwaths();
    if (m_active)
        SetSmartRefillActive(false);
}

void TSmartRefillManager::SetFirstSwath(int first)
{
    if (m_active)
        SetSmartRefillActive(false);
    // An empty plan is what makes SetSmartRefillActive choose the automatic plan, so the old plan
    // has to go before the cases below are tried.
    m_traversalPlan.clear();
    if (m_swaths.isEmpty())
        return;
    const int lo = m_swaths.first().swathId;
    const int hi = m_swaths.last().swathId;
    // For swaths -2 to 3, first = -2 gives the plan -2, -1, 0, 1, 2, 3 and first = 3 gives the
    // reverse. First = 1 leaves the plan empty and only sets m_firstSwath. A number outside the
    // list leaves m_firstSwath as it was. With a single swath this first branch applies.
    if (first == lo) {
        for (int swath = lo; swath <= hi; ++swath)
            m_traversalPlan.append(swath);
    } else if (first == hi) {
        for (int swath = hi; swath >= lo; --swath)
            m_traversalPlan.append(swath);
    } else if (lo <= first && first <= hi) {
        m_firstSwath = first;
    }
}

void TSmartRefillManager::SetRefillLocation(TSmartRefillHelper::RefillLocation location)
{
    if (TSmartRefillController *controller = Controller())
        controller->SetRefillLocation(location);
}

// The checks run in a fixed order and stop at the first failure, so the operator sees one message
// at a time. SetSmartRefillActive does not repeat them; its caller asks here first.
bool TSmartRefillManager::CanActivate(bool showMessages)
{
    const auto refuse = [&](const QString &text) {
        if (showMessages)
            ShowMessage(text);
        return false;
    };
    if (!BoundaryControllerPtr || !BoundaryControllerPtr->HasActiveBoundary())
        return refuse(tr("Please create a boundary before activating smart refill."));
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones.
    if (!(float(ConsoleParam(BoomWidthParam).toDouble()) > 0.0f))
        return refuse(tr("Please set up or load an implement before activating smart refill."));
    if (ConsoleParam(JobNameParam).toString().isEmpty())
        return refuse(tr("Please create or load a job before activating smart refill."));
    // With a steering API present its answer alone decides, and the state of the AB line pattern
    // is read only without one.
    const TSteeringAPI *steering = VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
    const bool lineReady = steering ? steering->ReportsOwnEngageState()
                                    : TABLinePatternProxy().GetState() == ABLineDefined;
    if (GetCurrentGuidanceMode() != 0 || TSystemSettingsProxy().GetActiveABLinePath().isEmpty() || !lineReady)
        return refuse(tr("Please create or load an AB Line before activating smart refill."));
    // Split swaths give a notice and do not prevent activation, since the calculation uses the
    // first segment of each swath.
    if (m_hasSplitSwaths && showMessages)
        ShowMessage(tr("Please note that the field boundary shape prevents the complete traversal of certain "
                       "swaths.  The yellow guidelines (as shown in the AB Line Numbers layer) will not be "
                       "included in the Smart Refill calculations."));
    return true;
}

void TSmartRefillManager::SetBlockRegistered(bool registered)
{
    // Recreated screens bring a new dashboard; the block registers on it afresh.
    if (m_blockRegistered && !TDashboard::ReclaimMainScreenBlock(m_block))
        m_blockRegistered = false;
    if (registered != m_blockRegistered && m_block
        && TDashboard::SetMainScreenBlock(m_block, EParamID(BlockParam), registered))
        m_blockRegistered = registered;
}

void TSmartRefillManager::SetFeatureEnabled(bool enabled)
{
    TAppFeatures *features = ConsoleAppFeatures();
    // Nothing happens when the feature already has the requested state, so the block is registered
    // or removed only on a real switch.
    if (!features || enabled == features->IsEnabled(SmartRefillFeature))
        return;
    // The feature is stored before the block changes; switching it off also ends a running smart
    // refill, with the usual message and signal.
    features->SetEnabled(SmartRefillFeature, enabled);
    SetBlockRegistered(enabled);
    if (!enabled && m_active)
        SetSmartRefillActive(false);
}
