/*
 * UpdateHeadland derives the headland's width and on/off state from job, boundary and boom, and
 * publishes both as atomics for other threads. The enabled flag then gates the crossing and
 * on-road calls, which run the actions in the order they were added. Crossings are also passed on
 * as signals once the actions have run.
 */
#include "THeadlandManager.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "TAction.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TControllerScreens.h"
#include "TInformation.h"
#include "TJobInfo.h"

#include <QReadLocker>

#include <cmath>

namespace {

constexpr EParamID HeadlandOffsetParam = EParamID(14114);

float JobHeadlandSwaths()
{
    if (!JobInfoPtr)
        return 0.0f;
    QReadLocker locker(&JobInfoPtr->GetLock());
    return JobInfoPtr->GetHeadlandWidth();
}

} // namespace

THeadlandManager::THeadlandManager(QObject *parent)
    : QObject(parent)
{
    ControllerScreens::AddHeadlandActions(this);
}

THeadlandManager::~THeadlandManager()
{
    qDeleteAll(m_Actions);
}

void THeadlandManager::AddAction(TAction *action)
{
    // A second entry would run the action twice per crossing and make the destructor delete it
    // twice.
    if (m_Actions.lastIndexOf(action) < 0)
        m_Actions.append(action);
}

void THeadlandManager::SetHeadlandEnabled(bool enabled)
{
    // The exchange sets the flag and yields its former value in one step, so the signal is sent
    // only on a real change.
    if (m_HeadlandEnabled.exchange(enabled) != enabled)
        emit HeadlandChanged();
}

bool THeadlandManager::CanEnableHeadland(QString *message) const
{
    if (!ConsoleParam(JobNameParam).toString().isEmpty()) {
        if (message && !message->isNull())
            *message = QString();
        return true;
    }
    if (message)
        *message = tr("Please create or load a job before enabling headland.");
    return false;
}

void THeadlandManager::UpdateHeadland(bool store)
{
    const bool boundary = BoundaryControllerPtr && BoundaryControllerPtr->HasActiveBoundary();
    const float swaths = JobHeadlandSwaths();
    const int boom = ConsoleParam(ActiveBoomParam).toInt();
    // Each boom has its own width parameter, numbered consecutively: boom 2 reads BoomWidthParam +
    // 2.
    const float swathWidth = float(ConsoleParam(EParamID(BoomWidthParam + boom)).toDouble());
    const QString jobName = ConsoleParam(JobNameParam).toString();
    // Comes before RestoreActions below, so that a restore in the same call follows the write.
    if (store)
        StoreActions();

    if (swaths > 0.0f && boundary && swathWidth > 0.0f && !jobName.isEmpty()) {
        RestoreActions();
        // A 24 m boom with 2 swaths and an offset of 1.5 gives 24 * 2 + 1.5 = 49.5 m.
        const float width = float(double(swathWidth) * double(swaths) + ConsoleParam(HeadlandOffsetParam).toDouble());
        const float previous = m_HeadlandWidth.exchange(width);
        if (width != previous || std::isnan(width) || std::isnan(previous))
            emit HeadlandChanged();
        // Enabled only after the width is set, so a reader that sees the headland newly on finds
        // its width in place. Switching on with a new width therefore sends HeadlandChanged twice.
        SetHeadlandEnabled(true);
    } else {
        m_HeadlandWidth = 0.0f;
        SetHeadlandEnabled(false);
    }
}

void THeadlandManager::StoreActions()
{
    for (TAction *action : m_Actions)
        action->Store();
}

void THeadlandManager::RestoreActions()
{
    for (TAction *action : m_Actions)
        action->Restore();
}

void THeadlandManager::OnEnterHeadland()
{
    if (!m_HeadlandEnabled)
        return;
    for (TAction *action : m_Actions) {
        if (action->IsEnabled())
            action->Do();
    }
    emit EnterHeadland();
}

void THeadlandManager::OnLeaveHeadland()
{
    if (!m_HeadlandEnabled)
        return;
    for (TAction *action : m_Actions) {
        if (action->IsEnabled())
            action->Undo();
    }
    emit LeaveHeadland();
}

void THeadlandManager::OnRoad(bool isOnRoad)
{
    if (!m_HeadlandEnabled)
        return;
    // Unlike the crossings, this reaches actions that are individually disabled as well.
    for (TAction *action : m_Actions)
        action->OnRoad(isOnRoad);
}
