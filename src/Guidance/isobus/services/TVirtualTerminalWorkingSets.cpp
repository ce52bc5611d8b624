/*
 * Turns the terminal server's notifications about working sets into dialogs, alarms, navigation
 * buttons and mini views. Connecting a set registers its mini view and button, disconnecting takes
 * them down again, and a change of primary set swaps the full view. Maps keyed by working set and
 * by navigation id tie these together, so their entries have to be added and removed as a group.
 * Working set 0 stands for the terminal's own placeholder entry, which is hidden and shown again
 * instead of destroyed.
 */
#include "TVirtualTerminal.h"
#include "TVirtualTerminalShared.h"

#include "Iso_manager.h"
#include "ScreenGlobals.h"
#include "TAlarmManager.h"
#include "TGen2Component.h"
#include "TISO_Manager.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TVirtualTerminalMiniView.h"
#include "TVTAlarm.h"
#include "TWindowManager.h"

using namespace VirtualTerminalShared;

// Builds the text for the error code, then shows it in a dialog kept per working set and code.
// Codes without a case, such as 4 or 9, end up as an unknown error, and description is used only
// for code 13.
void TVirtualTerminal::OnVTError(Iso::rawname ws, Iso::VT_Interface::vt_error_t error, QString description)
{
    QString message;
    switch (error) {
    case 0:
        message = tr("An ECU tried to upload a %1 object pool with an error.").arg(m_vtShortName);
        break;
    case 1:
        message = tr("An ECU shut down unexpectedly.");
        break;
    case 2:
        message = tr("The %1 Number of this %1 conflicts with another %1 on the bus, and this %1 has been disabled. "
                     "Please make sure that this %1 has a unique %1 Number.")
                      .arg(m_vtShortName);
        break;
    case 3:
        message = tr("There is a problem with the auxiliary control configuration.");
        break;
    case 5:
        message = tr("Automatic auxiliary control assignment failed due to a conflict. Please check Auxiliary "
                     "assignments and reassign as necessary.");
        break;
    case 6:
        message = tr("The input type does not match the function type.");
        break;
    case 7:
        message = tr("A non-critical input cannot be assigned to a critical function.");
        break;
    case 8:
        message = tr("The input is already assigned to a function and cannot be assigned to another function due "
                     "to single assignment constraints.");
        break;
    case 13:
        message = tr("A non-volatile storage error occurred.") + QLatin1Char('\n') + description;
        break;
    default:
        message = tr("Unknown error.");
        break;
    }

    // The reference points into the nested map, so a dialog created here is stored at once, and
    // the same error from the same set reuses it instead of stacking a second one.
    TMessageDialog *&dialog = m_errorDialogs[ws][int(error)];
    if (!dialog)
        dialog = new TMessageDialog(MainScreen, tr("%1 Error").arg(m_vtShortName), QString(),
                                    TMessageDialog::OkDialog, false, QPixmap());
    // With ws 0 neither NAME nor icon is added; a ws of 0x1F, for example, appends "
    // (000000000000001F)".
    if (ws != 0) {
        message += WorkingSetSuffix(ws);
        if (m_vtInterface)
            dialog->SetPixmap(m_vtInterface->get_wset_icon(ws));
    }
    dialog->SetMessage(message);
    dialog->ShowWindow(false);
}

void TVirtualTerminal::OnVTWarning(Iso::rawname ws, Iso::VT_Interface::vt_warning_t warning, QString description)
{
    QString displayText;
    // Only the missing primary terminal is cleared once seen, as the terminal's own
    // alarms are; the other warnings stay raised until they are deactivated.
    bool hideClears = false;
    switch (warning) {
    case 0:
        displayText = tr("Unassigned auxiliary functions connected.");
        break;
    case 1:
        displayText = tr("Primary %1 not detected.").arg(m_vtShortName);
        hideClears = true;
        break;
    case 2:
        displayText = tr("Unexpected %1 client behaviour.").arg(m_vtShortName);
        break;
    default:
        break;
    }
    TAlarmManager *alarms = AlarmManager();
    // A code without a case leaves displayText empty, and returning before the map lookup means no
    // alarm is created for it.
    if (displayText.isEmpty() || !alarms)
        return;

    // The alarms share WarningAlarmId, so this map is what tells them apart by set and warning.
    // Each is added to the manager once; later reports only renew its texts and activate it again.
    TAlarm *&alarm = m_warningAlarms[ws][int(warning)];
    if (!alarm) {
        alarm = new TAlarm(WarningAlarmId, QString(), 3, 0, -1, EDiagnosticComponent(0), WarningTroubleCode,
                           EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false, 1);
        alarm->m_HideClears = hideClears;
        alarm->m_Muted = false;
        alarms->AddAlarm(alarm);
    }
    QString longText = description;
    if (ws != 0)
        longText += WorkingSetSuffix(ws);
    alarm->SetAlarmDisplayString(displayText);
    alarm->SetAlarmLongString(longText);
    alarms->ActivateAlarm(alarm);
}

TVirtualTerminalMiniView *TVirtualTerminal::GetMiniView(Iso::rawname ws) const
{
    // constFind looks an unknown set up without inserting an entry for it.
    const auto found = m_miniViewScreens.constFind(ws);
    if (found == m_miniViewScreens.constEnd())
        return nullptr;
    return qobject_cast<TVirtualTerminalMiniView *>(TScreenNavigator::GetScreen(found.value()));
}

TVirtualTerminalMiniView *TVirtualTerminal::GetMiniViewBehind(int navId) const
{
    const auto found = m_navMiniViews.constFind(navId);
    if (found == m_navMiniViews.constEnd())
        return nullptr;
    return qobject_cast<TVirtualTerminalMiniView *>(TScreenNavigator::GetScreen(found.value()));
}

// Records a set in up to three maps: set to screen, navigation id to screen, and set to navigation
// id. A repeated report for a set other than 0 finds its navigation entry and returns without
// adding a second button.
void TVirtualTerminal::OnNotifyWorkingSetConnected(Iso::rawname ws)
{
    const int navId = WorkingSetNavId(ws);
    TVirtualTerminalMiniView *miniView = nullptr;
    if (USE_MINI_VIEWS) {
        if (!m_miniViewScreens.contains(ws)) {
            miniView = new TVirtualTerminalMiniView(TGen2Component::BackgroundPtr, m_userLevels);
            const int screenId = TScreenNavigator::AddDynamicScreen(miniView);
            m_miniViewScreens.insert(ws, screenId);
            m_navMiniViews.insert(navId, screenId);
            miniView->OnSetWorkingSet(ws);
            connect(this, &TVirtualTerminal::FlashOn, miniView, &TVirtualTerminalMiniView::OnFlashOn);
            // A primary working set restored from a home screen is shown once it is back.
            if (m_vtInterface && ws == m_pendingPrimaryWorkingSet) {
                // Queued, so the selection runs from the interface's event loop and not inside
                // this slot. Clearing the pending set afterwards keeps a later reconnection from
                // forcing the selection again.
                QMetaObject::invokeMethod(m_vtInterface, "SelectWorkingSet", Qt::QueuedConnection,
                                          Q_ARG(Iso::rawname, ws));
                m_pendingPrimaryWorkingSet = 0;
            }
        } else {
            miniView = GetMiniView(ws);
            if (!miniView)
                return;
        }
    }
    if (m_navIds.contains(ws)) {
        // Only the terminal's own entry stays registered while hidden.
        if (ws == 0) {
            if (MainScreen)
                MainScreen->SetNavigationButtonVisible(navId, true);
            if (miniView)
                miniView->SetLocked(false);
        }
        return;
    }
    m_navIds.insert(ws, navId);
    if (MainScreen)
        MainScreen->AddNavigationButton(navId, QStringLiteral("NavVirtualTerminal"), miniView, m_canvas, this,
                                        GetNavigationToolTip(), false);
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (ws != 0) {
        SetPlaceholderShown(false);
        // A new set takes over the screen only from the placeholder; another full view stays.
        // miniView is null here only when USE_MINI_VIEWS is off, and then a plain view switch is
        // used.
        if (windows && windows->GetCurrentFullView() == PlaceholderNavId) {
            if (miniView) {
                // Maximising is disabled just for this call and must be restored right after it,
                // or IsMaximiseEnabled would go on answering false.
                miniView->SetMaximiseEnabled(false);
                windows->OnMaximizeMiniView(navId);
                miniView->SetMaximiseEnabled(true);
            } else {
                windows->OnSwitchToView(navId);
            }
        }
    }
    TNavigationButton *button = MainScreen ? MainScreen->GetNavigationButton(navId) : nullptr;
    if (!button)
        return;
    // The terminal keeps its views consistent while one is pulled off the bar.
    if (windows)
        disconnect(button, &TNavigationButton::DraggedOffRight, windows, &TWindowManager::OnDraggedOffRight);
    // OnDraggedOffRight passes the drag on to the window manager itself, which is why the
    // manager's direct connection is removed first: otherwise it would handle each drag twice.
    connect(button, &TNavigationButton::DraggedOffRight, this, &TVirtualTerminal::OnDraggedOffRight,
            Qt::UniqueConnection);
    if (!USE_MINI_VIEWS)
        connect(button, &TNavigationButton::Clicked, this, &TVirtualTerminal::OnNavButtonClicked, Qt::UniqueConnection);
    if (ws != 0 && m_vtInterface) {
        const QPixmap icon = m_vtInterface->get_wset_icon(ws);
        // MainScreen needs no check here, since button could only be found through it.
        MainScreen->SetNavigationButtonIcon(navId, MakeNavigationImage(icon));
    }
}

void TVirtualTerminal::OnNotifyWorkingSetDisconnected(Iso::rawname ws)
{
    // Its warnings no longer hold; the alarms stay for a later report.
    if (TAlarmManager *alarms = AlarmManager()) {
        // For a set that never raised a warning, value() gives an empty container and the loop
        // does nothing.
        for (TAlarm *alarm : m_warningAlarms.value(ws))
            alarms->DeactivateAlarm(alarm);
    }
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    const auto entry = m_navIds.constFind(ws);
    if (entry != m_navIds.constEnd()) {
        // Copied out, because removing ws from m_navIds below invalidates entry while the id is
        // still needed for the button.
        const int navId = entry.value();
        // The entry is still registered at this point, so a size of 2 means the leaving set and
        // one other, the terminal's own. Removing it earlier would make that count wrong.
        if (ws != 0 && ws == m_primaryWorkingSet) {
            // The last implement leaves: the terminal's own entry comes back.
            if (m_navIds.size() == 2)
                SetPlaceholderShown(true);
            if (windows && windows->GetCurrentFullView() == navId) {
                if (USE_MINI_VIEWS) {
                    if (TVirtualTerminalMiniView *miniView = GetMiniView(ws))
                        miniView->SetLocked(true);
                    windows->OnMaximizeMiniView(PlaceholderNavId);
                } else {
                    windows->OnSwitchToView(PlaceholderNavId);
                }
            }
        }
        // An implement's button is removed for good, while that of ws 0 is only hidden; its map
        // entries remain, so the next connection just shows it again.
        if (ws != 0) {
            m_navMiniViews.remove(navId);
            m_navIds.remove(ws);
            if (MainScreen)
                MainScreen->RemoveNavigationButton(navId);
        } else {
            if (MainScreen)
                MainScreen->SetNavigationButtonVisible(navId, false);
            if (windows)
                windows->OnHideMiniView(PlaceholderNavId, true);
        }
    }
    // Done last, because GetMiniView above still needs the entry to lock the view.
    if (USE_MINI_VIEWS && ws != 0 && m_miniViewScreens.contains(ws))
        TScreenNavigator::RemoveScreen(m_miniViewScreens.take(ws));
}

void TVirtualTerminal::OnNotifyWorkingSetPrimary(Iso::rawname ws)
{
    m_primaryWorkingSet = ws;
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (!windows)
        return;
    const int current = windows->GetCurrentFullView();
    // An unregistered set also gives 0, so the test below asks m_navIds separately.
    const int target = m_navIds.value(ws, 0);
    // The operator looking at something else than the terminal is not disturbed.
    if (target == current || !m_navIds.contains(ws) || !m_navMiniViews.contains(current))
        return;
    // Raised only after the early returns, so each path that sets the flag also clears it.
    m_switchingView = true;
    TVirtualTerminalMiniView *shown = GetMiniViewBehind(current);
    TVirtualTerminalMiniView *next = GetMiniViewBehind(target);
    if (shown && next) {
        // The outgoing view is locked during the switch. If it is the placeholder's (current is
        // 25), it stays locked until working set 0 connects again and OnNotifyWorkingSetConnected
        // unlocks it.
        shown->SetLocked(true);
        next->SetMaximiseEnabled(false);
        windows->OnMaximizeMiniView(target);
        next->SetMaximiseEnabled(true);
        if (current != PlaceholderNavId)
            shown->SetLocked(false);
    }
    m_switchingView = false;
}

void TVirtualTerminal::OnDraggedOffRight(int id)
{
    m_switchingView = true;
    if (MainScreen)
        MainScreen->GetWindowManager()->OnDraggedOffRight(id);
    m_switchingView = false;
}

void TVirtualTerminal::OnNotifyWorkingIconUpdate(Iso::rawname ws, QPixmap pix)
{
    // An icon for an unregistered set can be dropped, as OnNotifyWorkingSetConnected fetches the
    // current one itself.
    if (!m_navIds.contains(ws) || !MainScreen)
        return;
    MainScreen->SetNavigationButtonIcon(m_navIds.value(ws), MakeNavigationImage(pix));
}

void TVirtualTerminal::OnNavButtonClicked(int navBtnId)
{
    // An id not in the map gives 0, the same as the terminal's own entry. m_primaryWorkingSet is
    // left alone here; it changes when OnNotifyWorkingSetPrimary reports the new set.
    const Iso::rawname ws = m_navIds.key(navBtnId, 0);
    if (ws != m_primaryWorkingSet && m_vtInterface && !USE_MINI_VIEWS)
        QMetaObject::invokeMethod(m_vtInterface, "SelectWorkingSet", Qt::QueuedConnection, Q_ARG(Iso::rawname, ws));
}

void TVirtualTerminal::OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Iso::rawname, bool)
{
}
