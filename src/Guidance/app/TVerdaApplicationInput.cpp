/*
 * Takes the operator's input and keeps the view that a remote camera request interrupts.
 * eventFilter serves each event in a fixed order: remote-view lock, hard keys, off-screen button
 * panel, then keyboard shortcuts, and returns true for what it consumes. HandleMMIKeyPress and
 * HandleMMIKeyRelease share the held key, the last key and two timers to tell click, double click
 * and hold apart. SaveViewSnapshot fills buffers and a layout string that RestoreViewSnapshot
 * reads back and ClearViewSnapshot drops. The remaining slots pass brightness, USB, remote-view,
 * feature and user-level changes on to the widgets.
 */
#include "TVerdaApplication.h"
#include "TVerdaApplicationShared.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBinarySerializer.h"
#include "TBoundaryController.h"
#include "TCameraFullView.h"
#include "TCameraManager.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TDashboard.h"
#include "TGlobalHomeScreenManager.h"
#include "TGuidanceBlock.h"
#include "TGuidelineController.h"
#include "TISO_Manager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TLLAdapter.h"
#include "TMapCanvas.h"
#include "TMMICapableWidgetNavigator.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"
#include "TOffScreenButtons.h"
#include "TPushButton.h"
#include "TRemoteAssistanceManager.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewManager.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TVncPopupWindow.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

using namespace VerdaApplicationShared;

namespace {

// Milliseconds. Both this wait and the hold wait start at the press, so for a key kept down the
// double-click timeout comes first, at 300, and the hold follows at 500.
constexpr int DoubleClickInterval = 300;
constexpr int HoldInterval = 500;
constexpr int HoldBackInterval = 500;
constexpr int NoKey = -1;
// Put in m_ShownCamera to forget the camera on display, so that the next unforced request for any
// other number shows that camera instead of stepping to the next one.
constexpr int NoCamera = 0xFFFFFF;
constexpr int RemoteAssistanceFeature = 60;
constexpr EParamID GlobalHomeKeyModeParam = EParamID(12766);
// The camera's navigation index, the mini view the full view maximises.
constexpr int CameraMiniView = 19;
constexpr int DayOrAutoBackground = 177;
constexpr int NightBackground = 179;

// The task-data windows (the element editors, the task chooser and the prescription
// wizard) lie over the navigation bar: the back key closes the one open as its Cancel
// does, and asks to power down only while none is open.
bool CancelOpenTaskDataWindow()
{
    // The loop below walks one unbroken range of ids, so the editors have to end exactly where the
    // chooser begins.
    static_assert(FirstTaskElementScreen + TaskElementScreens == TaskChooserScreen, "the chooser follows the editors");
    for (int id = FirstTaskElementScreen; id <= PrescriptionWizardScreen; ++id) {
        if (id == SecondExportTaskDataScreen)
            continue;
        // The first visible window in id order is cancelled and the search stops, so one press of
        // the back key closes one window.
        TWindow *window = TScreenNavigator::GetScreen(id);
        if (window && window->isVisible()) {
            window->OnCancel();
            return true;
        }
    }
    return false;
}

bool IsRemoteViewNumber(int number)
{
    // The cast turns a negative number into a very large one, so a single comparison checks both
    // ends: -1 becomes 4294967295 and is refused.
    return unsigned(number) < unsigned(RemoteViewCount);
}

// These are the events a locked panel swallows. Everything else, such as painting and timers, must
// still get through or the display would stop updating.
bool IsPointerOrKeyInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// The function keys F1 to F4 as hard-key function keys 0 to 3; NoKey for any other.
int FunctionKeyIndex(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F4 ? key - Qt::Key_F1 : NoKey;
}

} // namespace

// A snapshot counts only when complete: a missing part makes it as good as none. The two map views
// are required only where the core console feature is available, because SaveViewSnapshot makes
// them only there.
bool TVerdaApplication::HasViewSnapshot()
{
    const bool common = m_DashboardSnapshot && !m_WindowLayoutSnapshot.isNull() && m_FullViewSnapshot;
    if (!m_AppFeatures || !m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        return common;
    return common && m_MiniMapViewSnapshot && m_MainMapViewSnapshot;
}

// The setup manager must be hidden and the legal notice acknowledged. Camera requests and the home
// buttons of the off-screen row follow the same rule.
bool TVerdaApplication::IsViewSnapshotAllowed() const
{
    return !(m_SetupManager && m_SetupManager->isVisible()) && m_LegalAcknowledged;
}

namespace {

// Runs write or read over the buffer opened in mode, when it opens.
void OverBuffer(QIODevice *buffer, QIODevice::OpenMode mode, const std::function<void(TSerializer &)> &use)
{
    // With a null buffer, or one that does not open, use is never called, so callers need no check
    // of their own.
    if (!buffer || !buffer->open(mode))
        return;
    TBinarySerializer serializer(buffer);
    use(serializer);
    // Closing lets the same buffer be opened again later for reading: a QBuffer keeps its bytes
    // and starts again at the beginning.
    buffer->close();
}

} // namespace

void TVerdaApplication::SaveViewSnapshot()
{
    // Leaving before the clear below means that a refused save keeps the earlier snapshot.
    if (!IsViewSnapshotAllowed())
        return;
    ClearViewSnapshot();
    const bool mapViews = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    // The buffers belong to this object until ClearViewSnapshot deletes them. HasViewSnapshot
    // looks at the pointers, not at how much was written.
    m_DashboardSnapshot = new QBuffer;
    m_FullViewSnapshot = new QBuffer;
    if (mapViews) {
        m_MiniMapViewSnapshot = new QBuffer;
        m_MainMapViewSnapshot = new QBuffer;
    }
    TWindowManager *const windows = MainScreen->GetWindowManager();
    OverBuffer(m_DashboardSnapshot, QIODevice::WriteOnly, [](TSerializer &out) {
        if (TDashboard *dashboard = MainScreen->GetDashboard())
            dashboard->SaveDashboardStateSnapshot(out);
    });
    m_WindowLayoutSnapshot = windows->GetStateSnapshotXML();
    OverBuffer(m_FullViewSnapshot, QIODevice::WriteOnly,
               [windows](TSerializer &out) { windows->SaveFullViewStateSnapshot(out); });
    if (!mapViews)
        return;
    OverBuffer(m_MiniMapViewSnapshot, QIODevice::WriteOnly,
               [this](TSerializer &out) { m_VerdaController->StoreViewSettings(out, MiniMapView); });
    OverBuffer(m_MainMapViewSnapshot, QIODevice::WriteOnly,
               [this](TSerializer &out) { m_VerdaController->StoreViewSettings(out, MainMapView); });
}

void TVerdaApplication::RestoreViewSnapshot()
{
    if (!IsViewSnapshotAllowed() || !HasViewSnapshot())
        return;
    TWindowManager *const windows = MainScreen->GetWindowManager();
    // The window layout goes first, and the dashboard, full view and maps follow only if it was
    // accepted, so their state is not applied to a layout it was not saved with.
    const bool restored = windows->RestoreStateFromSnapShot(m_WindowLayoutSnapshot);
    // The layout is used up whether or not it was accepted. HasViewSnapshot is false from here on,
    // so a second restore does nothing, although the buffers stay until ClearViewSnapshot.
    m_WindowLayoutSnapshot = QString();
    if (!restored)
        return;
    OverBuffer(m_DashboardSnapshot, QIODevice::ReadOnly, [](TSerializer &in) {
        if (TDashboard *dashboard = MainScreen->GetDashboard())
            dashboard->RestoreDashboardStateFromSnapshot(in);
    });
    OverBuffer(m_FullViewSnapshot, QIODevice::ReadOnly,
               [windows](TSerializer &in) { windows->RestoreFullViewStateFromSnapShot(in); });
    if (!m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        return;
    OverBuffer(m_MiniMapViewSnapshot, QIODevice::ReadOnly,
               [this](TSerializer &in) { m_VerdaController->ApplyViewSettings(in, MiniMapView); });
    OverBuffer(m_MainMapViewSnapshot, QIODevice::ReadOnly,
               [this](TSerializer &in) { m_VerdaController->ApplyViewSettings(in, MainMapView); });
}

// Returns true if any part was held, even an incomplete set. eventFilter relies on this to report
// the loss of a snapshot just once.
bool TVerdaApplication::ClearViewSnapshot()
{
    bool held = false;
    // The pointer is taken by reference so that DeleteAndClear works on the member itself and not
    // on a copy.
    const auto drop = [&held](QIODevice *&buffer) {
        if (buffer) {
            held = true;
            DeleteAndClear(buffer);
        }
    };
    drop(m_DashboardSnapshot);
    if (!m_WindowLayoutSnapshot.isNull()) {
        held = true;
        m_WindowLayoutSnapshot = QString();
    }
    drop(m_FullViewSnapshot);
    drop(m_MiniMapViewSnapshot);
    drop(m_MainMapViewSnapshot);
    return held;
}

// Returning true ends the event here. The order of the blocks matters: an event stopped by the
// remote-view lock reaches neither the hard keys nor the shortcuts.
bool TVerdaApplication::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // key is set only for key events, so the tests of key further down also serve as tests of the
    // event type.
    const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    auto *const key = keyEvent ? static_cast<QKeyEvent *>(event) : nullptr;

    // A remote-view client watches what the operator does, and may lock the panel.
    TRemoteViewManager *const remoteViews = m_VerdaController ? m_VerdaController->m_remoteViewManager : nullptr;
    TRemoteViewCameraManager *const remoteCameras =
        m_VerdaController ? m_VerdaController->m_remoteViewCameraManager : nullptr;
    if (remoteViews && remoteCameras && m_SystemLoaded) {
        // Once the operator acts, the saved view is no longer the one to go back to. The first
        // press drops it and tells the camera manager; later presses find nothing held and send no
        // signal.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
            && ClearViewSnapshot()) {
            emit remoteCameras->LastActiveWindowInvalid();
            if (type != QEvent::KeyPress)
                m_ShownCamera = NoCamera;
        }
        // Checked after the snapshot is dropped, so a press on a locked panel still invalidates
        // the saved view before it is swallowed.
        if (!remoteViews->IsTouchScreenEnabled() && IsPointerOrKeyInput(type))
            return true;
    }

    // The hard keys move the main screen's hard-key navigator and drive the hard-key
    // functions. F1 to F4 count as hard keys only as the hard-key manager sends them to
    // itself: the same keys from an input device (a remote-support session can inject
    // them) would otherwise engage the steering past the remote-assistance check below.
    if (m_HardKeysInUse && m_SystemLoaded && key && !key->isAutoRepeat()) {
        const int pressed = key->key();
        TMMICapableWidgetNavigator *const navigator = MainScreen ? MainScreen->GetMMINavigator() : nullptr;
        // An event that is not spontaneous was sent by the program, not by the window system. Both
        // this and the manager as receiver are needed for F1 to F4 to count.
        const bool fromHardKeys = !event->spontaneous() && m_VerdaController
                                  && watched == static_cast<QObject *>(m_VerdaController->m_mmiManager);
        const int functionKey = fromHardKeys ? FunctionKeyIndex(pressed) : NoKey;
        if (type == QEvent::KeyPress) {
            if ((pressed == Qt::Key_Escape || pressed == Qt::Key_F5) && navigator) {
                m_HoldBackTimer.start(HoldBackInterval);
                // The back key tries three things in turn: the navigator, an open task-data
                // window, then power down. F5 stops after the navigator, since only Escape passes
                // the second test.
                if (!navigator->OnBack() && pressed == Qt::Key_Escape && !CancelOpenTaskDataWindow())
                    OnRequestPowerDown();
            } else if ((pressed == Qt::Key_Return || pressed == Qt::Key_Enter) && navigator) {
                navigator->OnEnter();
            } else if ((pressed == Qt::Key_Left || pressed == Qt::Key_Up) && navigator) {
                navigator->OnWheelLeft();
            } else if ((pressed == Qt::Key_Right || pressed == Qt::Key_Down) && navigator) {
                navigator->OnWheelRight();
            } else if (functionKey != NoKey) {
                HandleMMIKeyPress(functionKey);
            }
        } else if (type == QEvent::KeyRelease) {
            // Without this stop the hold-back timer would go on firing after the key is up.
            if (pressed == Qt::Key_Escape || pressed == Qt::Key_F5)
                m_HoldBackTimer.stop();
            else if (functionKey != NoKey)
                HandleMMIKeyRelease(functionKey);
        }
    }

    // Consoles without keys beside the panel bring up the off-screen buttons on a press.
    if (m_OffScreenButtonPanel && !m_ConsoleCharacteristics->HasOffscreenButtons()) {
        if (type == QEvent::MouseButtonPress)
            m_OffScreenButtonPanel->MousePress(static_cast<QMouseEvent *>(event));
        else if (type == QEvent::MouseButtonRelease)
            m_OffScreenButtonPanel->MouseRelease();
    }

    // Only key events from the window system go on to the shortcuts, so a key sent by the hard-key
    // manager is not handled a second time.
    if (!m_SystemLoaded || !event->spontaneous() || !key)
        return QApplication::eventFilter(watched, event);

    const bool repeat = key->isAutoRepeat();
    // F9 has two roles: the home-screen key when the feature is available and the parameter is 1,
    // otherwise the screenshot key.
    const bool homeKeyMode = m_AppFeatures->IsAvailable(Feature(GlobalHomeScreensFeature))
                             && ConfigManager->GetParam(GlobalHomeKeyModeParam).toInt() == 1;
    if (type == QEvent::KeyRelease) {
        // F9 in home-key mode is the one key whose release matters here, because the home screen
        // manager is told of both ends of the press.
        if (key->key() != Qt::Key_F9 || !homeKeyMode)
            return QApplication::eventFilter(watched, event);
        if (m_LegalAcknowledged && m_GlobalHomeScreenManager)
            m_GlobalHomeScreenManager->OnMultiFunctionKey(false, repeat);
        return true;
    }

    if (m_AppFeatures->IsAvailable(Feature(RemoteAssistanceFeature))) {
        TRemoteAssistanceManager *const assistance = m_VerdaController->m_remoteAssistanceManager;
        if (assistance && assistance->HandleKeyEvent(key))
            return true;
    }
    switch (key->key()) {
    case Qt::Key_Escape:
        // With hard keys the back key is the navigator's.
        if (!m_HardKeysInUse && !repeat && !CancelOpenTaskDataWindow())
            OnRequestPowerDown();
        // Consumed even when nothing was done, on a repeat or with hard keys in use, so Escape
        // does not travel on to a widget.
        return true;
    case Qt::Key_F7:
        if (!repeat)
            MainScreen->ToggleToolTips();
        return true;
    case Qt::Key_F8:
        if (!repeat)
            MainScreen->OnUSBButtonClick();
        return true;
    case Qt::Key_F9:
        if (repeat)
            return true;
        if (homeKeyMode) {
            if (m_LegalAcknowledged && m_GlobalHomeScreenManager)
                m_GlobalHomeScreenManager->OnMultiFunctionKey(true, false);
        } else {
            MainScreen->TakeScreenShot();
        }
        return true;
    case Qt::Key_F10:
        // Repeats are let through for both brightness steps, so holding the key keeps changing the
        // level, while F12 acts once per press.
        OnBrightnessDecreaseKeyPressed();
        return true;
    case Qt::Key_F11:
        OnBrightnessIncreaseKeyPressed();
        return true;
    case Qt::Key_F12:
    case Qt::Key_VolumeMute:
        if (!repeat)
            OnBrightnessModeCycleKeyPressed();
        return true;
    default:
        return QApplication::eventFilter(watched, event);
    }
}

// One key is followed at a time; a second key pressed meanwhile is ignored. Key 2 pressed at 0 ms,
// released at 100 and pressed again at 250 is a double click, since 250 lies within the 300 ms
// window.
void TVerdaApplication::HandleMMIKeyPress(int key)
{
    if (!IsSystemReadyForMMI() || m_HeldMMIKey != NoKey)
        return;
    m_HeldMMIKey = key;
    TMMIFunctionManager *const functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr;
    if (m_DoubleClickTimer.isActive() && m_LastPressedMMIKey == key) {
        // Forgetting the key makes a third quick press start a new click, and keeps the release
        // after a double click from counting as a short press.
        m_LastPressedMMIKey = NoKey;
        m_DoubleClickTimer.stop();
        m_HoldTimer.stop();
        if (functions) {
            functions->OnKeyPress(key);
            functions->OnKeyDoubleClick(key);
        }
        return;
    }
    m_LastPressedMMIKey = key;
    m_DoubleClickTimer.start(DoubleClickInterval);
    m_HoldTimer.start(HoldInterval);
    if (functions)
        functions->OnKeyPress(key);
}

void TVerdaApplication::HandleMMIKeyRelease(int key)
{
    if (m_HeldMMIKey == NoKey || m_HeldMMIKey != key)
        return;
    // Cleared before the checks below, so a key released while setup is open does not stay held
    // and block later presses.
    m_HeldMMIKey = NoKey;
    // Read before the timer is stopped. Released at 200 ms the timer still runs and
    // OnKeyHoldTimeout follows OnKeyRelease; at 700 ms the hold has already been reported and only
    // OnKeyRelease is sent.
    const bool beforeHold = m_HoldTimer.isActive() && m_LastPressedMMIKey == key;
    m_HoldTimer.stop();
    if ((m_SetupManager && m_SetupManager->isVisible()) || !m_LegalAcknowledged)
        return;
    TMMIFunctionManager *const functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr;
    if (!functions)
        return;
    functions->OnKeyRelease(key);
    if (beforeHold)
        functions->OnKeyHoldTimeout(key);
}

void TVerdaApplication::OnDoubleClickTimeoutMMIFunction()
{
    // The last key is kept, because the hold timer may still be running for it.
    m_DoubleClickTimer.stop();
    if (TMMIFunctionManager *functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr)
        functions->OnKeyDoubleClickTimeout(m_LastPressedMMIKey);
}

void TVerdaApplication::OnHoldMMIFunction()
{
    // Stopping makes the hold fire once per press, and the stopped timer tells HandleMMIKeyRelease
    // that the hold was reached.
    m_HoldTimer.stop();
    if (TMMIFunctionManager *functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr)
        functions->OnKeyHold(m_LastPressedMMIKey);
}

void TVerdaApplication::OnMMIHoldBack()
{
    // Repeats every half second until the back key is released.
    if (TMMICapableWidgetNavigator *navigator = MainScreen ? MainScreen->GetMMINavigator() : nullptr)
        navigator->OnHoldBack();
}

bool TVerdaApplication::IsSystemReadyForMMI()
{
    if ((m_SetupManager && m_SetupManager->isVisible()) || !m_LegalAcknowledged)
        return false;
    return !m_GlobalHomeScreenManager || !m_GlobalHomeScreenManager->IsWindowShown();
}

bool TVerdaApplication::IsQuickStartActive()
{
    return m_MapCanvas && m_MapCanvas->IsQuickStartRunning();
}

// With camera 2 on display, an unforced request for 2 steps to the next camera, while a forced one
// shows 2 again. A hidden view is first given its camera and then maximised.
void TVerdaApplication::ShowCameraFullView(uint camera, bool force)
{
    auto *const view = dynamic_cast<TCameraFullView *>(TScreenNavigator::GetScreen(CameraFullViewScreen));
    if (!view)
        return;
    if (!view->isVisible()) {
        view->ShowCamera(int(camera));
        MainScreen->GetWindowManager()->OnMaximizeMiniView(CameraMiniView);
        m_ShownCamera = int(camera);
    } else if (force || int(camera) != m_ShownCamera) {
        view->ShowCamera(int(camera));
        m_ShownCamera = int(camera);
    } else {
        // m_ShownCamera keeps the requested number, so asking for the same camera again steps on
        // once more.
        view->ShowNextCamera();
    }
}

void TVerdaApplication::OnUSBInsert(bool present)
{
    // A drive pulled or ejected while the off-screen row is up takes its eject button along.
    constexpr int USBEjectButton = 2;
    if (TPushButton *eject = m_OffScreenButtons[USBEjectButton])
        eject->setVisible(present);
}

void TVerdaApplication::OnBrightnessChanged(TBrightnessController::Mode mode, double)
{
    if (!m_SetupCanvas)
        return;
    // The day mode and mode 0 share a background. Any other mode leaves the present one, and the
    // level is not used.
    switch (mode) {
    case TBrightnessController::Mode(0):
    case TBrightnessController::DayMode:
        m_SetupCanvas->SetBackground(DayOrAutoBackground, 0, 0);
        break;
    case TBrightnessController::NightMode:
        m_SetupCanvas->SetBackground(NightBackground, 0, 0);
        break;
    default:
        break;
    }
}

void TVerdaApplication::OnUpdateOffScreenButtons()
{
    // These are positions in the table of BuildOffScreenButtons, so a row moved there has to be
    // followed here.
    constexpr int USBEjectButton = 2;
    constexpr int HomeSetupButton = 4;
    constexpr int HomeButton = 5;
    constexpr int InventoryManagerScreen = 103;
    if (TPushButton *eject = m_OffScreenButtons[USBEjectButton])
        eject->setVisible(TSystemSettingsProxy().IsExternalDrivePresent());
    TPushButton *const homeSetup = m_OffScreenButtons[HomeSetupButton];
    TPushButton *const home = m_OffScreenButtons[HomeButton];
    if (!homeSetup || !home)
        return;
    const TWindow *inventory = TScreenNavigator::GetScreen(InventoryManagerScreen);
    const bool shown = IsViewSnapshotAllowed() && !(inventory && inventory->isVisible());
    homeSetup->setVisible(shown);
    home->setVisible(shown);
}
void TVerdaApplication::OnRemoteViewTooltipChange(int number, QString tooltip)
{
    if (IsRemoteViewNumber(number))
        MainScreen->SetNavigationButtonToolTip(FirstRemoteViewButton + number, tooltip);
}

void TVerdaApplication::OnRemoteViewIconChange(int number, QImage icon)
{
    if (IsRemoteViewNumber(number))
        MainScreen->SetNavigationButtonIcon(FirstRemoteViewButton + number, icon);
}

void TVerdaApplication::OnRemoteViewShowPopup(int number, QString title, bool modal, int width, int height)
{
    if (!IsRemoteViewNumber(number))
        return;
    auto *const popup =
        dynamic_cast<TRemoteViewPopupWindow *>(TScreenNavigator::GetScreen(FirstRemoteViewPopupScreen + number));
    if (!popup)
        return;
    // A popup already up is taken down first, so that title, size and modality are set while it is
    // hidden.
    if (popup->isVisible())
        popup->HideWindow();
    popup->SetTitle(title);
    popup->SetContentSize(width, height);
    if (!modal)
        popup->ClearModal();
    popup->ShowWindow(modal);
}

void TVerdaApplication::OnRemoteViewHidePopup(int number)
{
    if (!IsRemoteViewNumber(number))
        return;
    if (TWindow *popup = TScreenNavigator::GetScreen(FirstRemoteViewPopupScreen + number))
        popup->HideWindow();
}

bool TVerdaApplication::IsCameraFullViewAllowed() const
{
    return IsViewSnapshotAllowed() && m_AppFeatures->IsEnabled(Feature(CamerasFeature));
}

void TVerdaApplication::OnShowCameraFullView(uint number)
{
    if (!IsCameraFullViewAllowed())
        return;
    // Saved before the camera appears, so the snapshot holds the view to return to. The request is
    // forced, so repeating a camera does not step to the next one.
    SaveViewSnapshot();
    ShowCameraFullView(number, true);
}

void TVerdaApplication::OnShowCameraRestore()
{
    if (!IsCameraFullViewAllowed())
        return;
    RestoreViewSnapshot();
    // Restoring uses up only the layout text; this frees the buffers, also when the restore was
    // refused.
    ClearViewSnapshot();
}

void TVerdaApplication::OnBrightnessDecreaseKeyPressed()
{
    emit decreaseBrightness(0.0);
    emit showBrightnessMessage();
}

void TVerdaApplication::OnBrightnessIncreaseKeyPressed()
{
    emit increaseBrightness(0.0);
    emit showBrightnessMessage();
}

void TVerdaApplication::OnBrightnessModeCycleKeyPressed()
{
    emit cycleBrightnessMode();
    emit showBrightnessMessage();
}

void TVerdaApplication::OnFeaturesEnabledChanged()
{
    // Kept in a member because eventFilter reads it for the events it sees; it changes only when
    // this slot runs.
    m_HardKeysInUse = m_AppFeatures->IsEnabled(Feature(HardKeyFunctionsFeature));
}

void TVerdaApplication::OnSetupMenuButtonUpdateTimeout()
{
    // The setup button follows the master switch and the setup lock.
    constexpr int SetupButton = 23;
    if (m_SetupManager && MainScreen)
        MainScreen->SetNavigationButtonEnabled(SetupButton, m_SetupManager->IsSetupAvailable());
}

void TVerdaApplication::OnUserLevelOrControlChanged()
{
    constexpr int InventoryManagerButton = 24;
    MainScreen->SetNavigationButtonEnabled(InventoryManagerButton, m_UserLevels->IsControlAccessible(EControl(173)));
    if (m_Dashboard)
        m_Dashboard->SetEditable(m_UserLevels->IsControlAccessible(EControl(176)));
    if (TISO_Manager *iso = m_VerdaController ? m_VerdaController->m_isoManager : nullptr)
        iso->GetMainThreadAPI()->RequestAuxConfig(m_UserLevels->IsControlAccessible(EControl(112)));
}
