/*
 * Builds the top guidance menu, mostly elements that open other menus, and adapts it to the
 * guidance mode, the enabled features and task-data mode. Each signal leads to a handler that
 * updates only the elements it concerns, and RefreshMenu runs these updates together. Job Assist
 * and Quick Start also take over the screen: the layout is saved and reduced before they start,
 * then restored when they end. Both use the same single snapshot.
 */
#include "TGuidanceMenu.h"

#include "ControllersNumbers.h"
#include "MenuFunctionsShared.h"
#include "TAppFeatures.h"
#include "TBaseToolBar.h"
#include "TConfigManager.h"
#include "TGuidelineController.h"
#include "TReceiverCalibrationScreen.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"
#include "TWindowManager.h"

#include <QReadLocker>

namespace {

constexpr EFeature QuickStartFeature = EFeature(29);
constexpr EFeature JobAssistFeature = EFeature(30);
constexpr int JobAssistGuideGroup = 0;
constexpr int JobAssistGuideStep = 0;

// The receivers whose calibration the steering calibration window offers on its own.
bool IsCalibratedReceiver(int receiverType)
{
    return receiverType == 2 || receiverType == 5;
}

// Null until there is a main screen. A result that is not null therefore also proves that
// MainScreen is set, which the layout methods below rely on.
TWindowManager *WindowManager()
{
    return MainScreen ? MainScreen->GetWindowManager() : nullptr;
}

} // namespace

TGuidanceMenu::TGuidanceMenu(TCanvas *canvas, TGuidelineController *guidelines, TGuidanceQuickStart *quickStart,
                             TAppUserLevels *userLevels, TAppFeatures *features, int fieldMenuID, int jobMenuID,
                             int taskDataJobMenuID, int guidelineMenuID, int steeringOptionsMenuID, int nudgeMenuID,
                             int guidanceModeMenuID, int controlledTrafficMenuID)
    : TMapCanvasMenu(canvas, QStringLiteral("GuidanceMenu"), userLevels)
    , m_guidelineController(guidelines)
    , m_quickStartControl(quickStart)
    , m_quickStartObject(quickStart ? quickStart->GetQuickStartObject() : nullptr)
    , m_guidelineMenuId(guidelineMenuID)
    , m_guidanceModeMenuId(guidanceModeMenuID)
    , m_nudgeMenuId(nudgeMenuID)
    , m_features(features)
{
    // For elements that open another menu by its id and so need no receiver or slot.
    const auto subMenu = [this](int control, const char *text, const char *key, const char *icon, int menuID) {
        return AddRecipeElement(EControl(control), GuidanceMMIGroup(), text, key, true, QString::fromLatin1(icon),
                                TActivationConfig(menuID, ElementHideNone));
    };
    m_jobAssistId = AddRecipeElement(EControl(JobAssistElement), GuidanceMMIGroup(), QT_TR_NOOP("Job Assist"),
                                     "JobAssist", false, QStringLiteral("JobAssist"),
                                     TActivationConfig(this, "OnJobAssistPressed", ElementHideNone));
    m_quickStartId = AddRecipeElement(EControl(QuickStartElement), GuidanceMMIGroup(), QT_TR_NOOP("Quick Start"),
                                      "QuickStart", true, QStringLiteral("QuickStart"),
                                      TActivationConfig(this, "OnQuickStartPressed", ElementHideNone));
    m_fieldMenuElementId = subMenu(FieldMenuElement, QT_TR_NOOP("Field Menu"), "FieldMenu", "Field", fieldMenuID);
    m_jobMenuElementId = subMenu(JobMenuElement, QT_TR_NOOP("Job Menu"), "JobMenu", "job", jobMenuID);
    m_taskDataMenuElementId =
        subMenu(TaskDataMenuElement, QT_TR_NOOP("Task Data Menu"), "TaskDataMenu", "TaskData", taskDataJobMenuID);
    m_guidelineMenuElementId =
        subMenu(GuidelineMenuElement, QT_TR_NOOP("Guideline Menu"), "GuidelineMenu", "ABLine", guidelineMenuID);

    // Chosen once: the console's steering controller, or the receiver's own calibration.
    if (VerdaControllerPtr && VerdaControllerPtr->m_steeringLinked) {
        // A linked steering controller comes first: the receiver type is not looked at then, and
        // the element opens a menu instead of calling a slot.
        m_control31ElementId = subMenu(SteeringOptionsMenuElement, QT_TR_NOOP("Steering Options Menu"),
                                       "SteeringOptionsMenu", "steering_tuning", steeringOptionsMenuID);
    } else if (ConfigManager && IsCalibratedReceiver(ConfigManager->GetParam(ReceiverTypeParam).toInt())) {
        // Reached only without linked steering. Receiver type 2 or 5 gets the calibration element,
        // while type 3, for example, gets neither variant.
        m_control31ElementId = AddRecipeElement(
            EControl(ReceiverCalibrationMenuElement), GuidanceMMIGroup(), QT_TR_NOOP("Receiver Calibration Menu"),
            "ReceiverCalibrationMenu", true, QStringLiteral("calibration"),
            TActivationConfig(this, "OnReceiverCalibrationPressed", ElementHideAllMenus));
        // The calibration interface is reached by a cast from the window, which gives null if the
        // screen is missing. The mode is set once here, before the element can open the window.
        if (auto *calibration = dynamic_cast<TReceiverCalibrationScreen *>(
                TScreenNavigator::GetScreen(TReceiverCalibrationScreen::ScreenId)))
            calibration->SetReceiverCalibrationMode(true);
    }

    m_controlledTrafficMenuElementId =
        subMenu(ControlledTrafficMenuElement, QT_TR_NOOP("Controlled Traffic Menu"), "ControlledTrafficMenu",
                "ControlledTraffic-OptimalLinesMode", controlledTrafficMenuID);
    m_nudgeMenuElementId = subMenu(NudgeMenuElement, QT_TR_NOOP("Nudge Menu"), "NudgeMenu", "nudge", nudgeMenuID);

    if (m_guidelineController)
        connect(m_guidelineController, &TGuidelineController::GuidelineModeChanged, this,
                &TGuidanceMenu::OnGuidelineModeChanged);
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::NewGuideline, this, &TGuidanceMenu::OnNewGuideline);
    // This connection names its slot as text, so Qt resolves it at run time and a rename of the
    // slot would not be caught by the compiler.
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(GuidanceModeParam, this,
                                           SLOT(OnGuidelineModeChanged()));
    if (m_features)
        connect(m_features, &TAppFeatures::FeaturesEnabledChanged, this, &TGuidanceMenu::OnFeaturesEnabledChanged);
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::TaskDataModeChanged, this,
                &TGuidanceMenu::OnTaskDataModeChanged);
    // Finishing is reported through a callback, which brings back both the Quick Start element and
    // the saved layout.
    if (TGuidanceQuickStart *quickStart = GetQuickStartControl())
        quickStart->NotifyFinished(this, [this] { OnQuickStartFinished(); });
    if (MainScreen)
        connect(MainScreen, &TScreen::GuideStateChanged, this, &TGuidanceMenu::OnJobAssistStateChanged);

    // Comes last because the updates look up elements by the ids assigned above. The class name
    // makes plain that this version runs: during construction an override in a derived class would
    // not be called.
    TGuidanceMenu::RefreshMenu();
}

void TGuidanceMenu::RefreshMenu()
{
    OnGuidelineModeChanged();
    OnJobHelperModeStateChanged();
    RefreshNudgeElement();
    OnTaskDataModeChanged();
}

// Replaces the control while the menu is in use; null is allowed and leaves the Quick Start
// element disabled.
void TGuidanceMenu::SetQuickStartControl(TGuidanceQuickStart *quickStart)
{
    // Cuts the connections from the old object to this menu before the pointer is replaced.
    // Otherwise the old control could still report its end and restore the layout while the new
    // one is running.
    if (m_quickStartObject)
        disconnect(m_quickStartObject, nullptr, this, nullptr);
    m_quickStartControl = quickStart;
    m_quickStartObject = quickStart ? quickStart->GetQuickStartObject() : nullptr;
    if (quickStart)
        quickStart->NotifyFinished(this, [this] { OnQuickStartFinished(); });
    // The element follows the new control at once.
    OnJobHelperModeStateChanged();
}

void TGuidanceMenu::OnGuidelineModeChanged()
{
    const int mode = GetCurrentGuidanceMode();
    ChangeElements([&] {
        if (TElementState *guideline = GetElementState(m_guidelineMenuElementId)) {
            guideline->SetIconName(GuidanceModeIconName(mode));
            // Guide-lock has no guideline menu: the element offers the other modes.
            TActivationConfig activation = guideline->GetActivationConfig();
            // The configuration is a local copy, so the new submenu takes effect only when it is
            // written back on the next line. In guide-lock the element opens the guidance mode
            // menu, in the other modes the guideline menu.
            activation.SetSubMenuID(mode == GUIDELOCK_PATTERN ? m_guidanceModeMenuId : m_guidelineMenuId);
            guideline->SetActivationConfig(activation);
        }
        if (TElementState *traffic = GetElementState(m_controlledTrafficMenuElementId))
            traffic->SetIconName(GuidanceModeIconName(mode));
        return true;
    });
}

// Brings up as a shortcut whichever menu the guideline element currently opens, so it follows the
// choice made in OnGuidelineModeChanged. An id of -1 means there is no submenu, and nothing
// happens.
void TGuidanceMenu::OnNewGuideline()
{
    int subMenu = -1;
    {
        // The block ends the read lock before ForceMenuToShortcut is called, so that call does not
        // run while this method still holds the lock.
        const QReadLocker locker(GetLock());
        if (const TElementState *guideline = GetElementState(m_guidelineMenuElementId))
            subMenu = guideline->GetActivationConfig().GetSubMenuID();
    }
    if (subMenu != -1)
        ForceMenuToShortcut(subMenu);
}

void TGuidanceMenu::OnJobHelperModeStateChanged()
{
    ChangeElements([&] {
        TElementState *quickStart = GetElementState(m_quickStartId);
        if (!quickStart)
            return false;
        // The main screen learns here whether Job Assist is enabled; without a features object it
        // counts as disabled.
        if (MainScreen)
            MainScreen->SetJobAssistEnabled(m_features && m_features->IsEnabled(JobAssistFeature));
        // Without a quick-start control there is nothing to start.
        quickStart->SetEnabled(GetQuickStartControl() && GetQuickStartControl()->IsIdle());
        return true;
    });
}

// Shows either the job menu or the task data menu. Both elements are looked up before one is
// changed, so a missing one cannot leave the pair half switched.
void TGuidanceMenu::OnTaskDataModeChanged()
{
    ChangeElements([&] {
        TElementState *job = GetElementState(m_jobMenuElementId);
        TElementState *taskData = GetElementState(m_taskDataMenuElementId);
        if (!job || !taskData)
            return false;
        const bool taskDataEnabled = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
        job->SetVisible(!taskDataEnabled);
        taskData->SetVisible(taskDataEnabled);
        return true;
    });
}

// The set only selects which updates to run; they ask the features object again for the actual
// state. Both Job Assist and Quick Start lead to the same update, which runs once even if both are
// in the set.
void TGuidanceMenu::OnFeaturesEnabledChanged(const std::set<EFeature> &features)
{
    if (features.count(ControlledTrafficFeature))
        RefreshNudgeElement();
    if (features.count(JobAssistFeature) || features.count(QuickStartFeature))
        OnJobHelperModeStateChanged();
}

// Switches the nudge element between two ways of acting: opening the nudge menu, or calling a slot
// that opens the GPS drift window. The guideline element is hidden under controlled traffic; the
// traffic element is only required to exist.
void TGuidanceMenu::RefreshNudgeElement()
{
    ChangeElements([&] {
        TElementState *guideline = GetElementState(m_guidelineMenuElementId);
        TElementState *traffic = GetElementState(m_controlledTrafficMenuElementId);
        TElementState *nudge = GetElementState(m_nudgeMenuElementId);
        if (!guideline || !traffic || !nudge)
            return false;
        const bool controlledTraffic = m_features && m_features->IsEnabled(ControlledTrafficFeature);
        guideline->SetVisible(!controlledTraffic);
        TActivationConfig activation = nudge->GetActivationConfig();
        if (controlledTraffic) {
            // The lines of controlled traffic are not nudged; the GPS drift is.
            nudge->SetName(tr("GPS Drift Compensation Menu", "ToolTip"));
            nudge->SetIconName(QStringLiteral("gpsdrift"));
            // Receiver and method are set and the submenu is cleared with -1, so only the slot
            // remains as the action. The other branch does the reverse, with a null receiver, an
            // empty method and the nudge menu id; leaving out either half would keep traces of the
            // former action.
            activation.SetReceiver(this);
            activation.SetMethod("OnNudgePressed");
            activation.SetSubMenuID(-1);
        } else {
            nudge->SetName(tr("Nudge Menu", "ToolTip"));
            nudge->SetIconName(QStringLiteral("nudge"));
            activation.SetReceiver(nullptr);
            activation.SetMethod(QByteArray());
            activation.SetSubMenuID(m_nudgeMenuId);
        }
        nudge->SetActivationConfig(activation);
        return true;
    });
}

// The element is updated first, as the control may be idle again, and then the layout saved at the
// start comes back.
void TGuidanceMenu::OnQuickStartFinished()
{
    OnJobHelperModeStateChanged();
    RestoreScreenLayout();
}

// Reacts only once no guide is active; a change of state within a running guide leaves the reduced
// layout in place.
void TGuidanceMenu::OnJobAssistStateChanged()
{
    if (MainScreen && !MainScreen->IsGuideActive())
        RestoreScreenLayout();
}

void TGuidanceMenu::OnJobAssistPressed()
{
    if (!MainScreen)
        return;
    // A guide already shown keeps the layout saved when it started.
    if (!MainScreen->IsGuideActive())
        SaveScreenLayout();
    // Shown after the layout is saved, so the snapshot holds the screen as it was before the
    // guide.
    MainScreen->ShowGuide(JobAssistGuideGroup, JobAssistGuideStep);
}

// Checks for idle again although the element is disabled while the control is busy, because a
// second start would save the already reduced layout over the original one.
void TGuidanceMenu::OnQuickStartPressed()
{
    TGuidanceQuickStart *quickStart = GetQuickStartControl();
    if (!quickStart || !quickStart->IsIdle())
        return;
    SaveScreenLayout();
    quickStart->Start();
    // Start may have ended the idle state, so the element is updated at once to prevent another
    // press.
    OnJobHelperModeStateChanged();
}

// Becomes the element's action only under controlled traffic, where RefreshNudgeElement names it
// as the method.
void TGuidanceMenu::OnNudgePressed()
{
    if (TWindow *window = TScreenNavigator::GetScreen(GPSDriftOptionsScreen))
        window->ShowWindow(false);
}

void TGuidanceMenu::OnReceiverCalibrationPressed()
{
    if (TWindow *window = TScreenNavigator::GetScreen(TReceiverCalibrationScreen::ScreenId))
        window->ShowWindow(false);
}

void TGuidanceMenu::SaveScreenLayout()
{
    TWindowManager *windows = WindowManager();
    if (!windows)
        return;
    // Must come before the mini views are hidden, or the snapshot would record them as hidden and
    // restoring it would not bring them back. A new snapshot replaces the previous one.
    m_layoutSnapshot = windows->GetStateSnapshotXML();
    windows->HideAllMiniViews(true);
    // MainScreen needs no check here, since WindowManager returned a window manager from it.
    if (TBaseToolBar *launch = MainScreen->GetLaunchToolBar())
        launch->DisableToolBar();
    if (TBaseToolBar *system = MainScreen->GetSystemToolBar())
        system->DisableToolBar();
}

// Undoes SaveScreenLayout and can be called more than once: the toolbars are enabled each time,
// but a snapshot is applied only if one is waiting.
void TGuidanceMenu::RestoreScreenLayout()
{
    TWindowManager *windows = WindowManager();
    if (!windows)
        return;
    if (TBaseToolBar *launch = MainScreen->GetLaunchToolBar())
        launch->EnableToolBar();
    if (TBaseToolBar *system = MainScreen->GetSystemToolBar())
        system->EnableToolBar();
    if (!m_layoutSnapshot.isNull()) {
        // The snapshot is copied and the member cleared before the restore, so a further call,
        // even one made during the restore, finds a null string and does not apply the same layout
        // twice.
        const QString snapshot = m_layoutSnapshot;
        m_layoutSnapshot = QString();
        windows->RestoreStateFromSnapShot(snapshot);
    }
}
