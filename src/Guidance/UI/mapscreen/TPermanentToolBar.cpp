/*
 * Lays out up to four function buttons, keeps their look current by polling and turns presses into
 * requests to the controller, the steering manager or the receiver. OnUpdateToolBar is the centre:
 * it unwires the old buttons, packs the offered functions into the leftmost positions and hangs
 * one refresh slot for each on the shared timer. Press handlers either ask the remote assistance
 * manager first and finish in the matching Confirm slot, or call that slot or emit the request
 * directly. The position members tie it all together, so old connections must be removed before
 * the positions change.
 */
#include "TPermanentToolBar.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TLabel.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TRemoteAssistanceManager.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSteeringAPI.h"
#include "TSteeringEngageViaConsole.h"
#include "TSteeringManager.h"
#include "TSteeringSettingsProxy.h"
#include "TSteeringStatus.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

namespace {

constexpr EFeature VehicleSimulationFeature = EFeature(103);

constexpr EParamID ProjectLinesOnMasterParam = EParamID(12627);
constexpr EParamID ManualReverseParam = EParamID(12664);
constexpr EParamID PermanentToolBarGuidanceModeParam = EParamID(12730);
constexpr EParamID SteeringStatusPopupParam = EParamID(12770);

constexpr int ProjectLinesGuidanceMode = 5;
constexpr int SteeringStatusScreen = 61;
constexpr int MasterStatusScreen = 63;
// The number of positions hidden before a new layout, numbered 0 to 4. It exceeds what a layout
// fills: manual reverse and engage exclude each other, so at most three buttons show at once.
constexpr int ToolBarPositions = 5;
constexpr int PermanentToolBarRefreshIntervalMs = 50;
// The countdown number sits a little right of the master switch's centre, clear of its
// icon.
constexpr int CountdownLabelShift = 6;

// The steering engage state codes.
constexpr int EngageNotPossible = 0;
constexpr int EngagedConditionsLost = 1;
constexpr int EngagePossible = 2;
constexpr int Engaged = 3;
constexpr int EngageOwnState = 4;

// Null until the controller exists and its steering is linked. OnUpdateToolBar uses that null as
// its test for offering the engage button.
TSteeringAPI *Steering()
{
    return VerdaControllerPtr && VerdaControllerPtr->m_steeringLinked ? VerdaControllerPtr->m_steeringAPI : nullptr;
}

// Null both without a controller and without the feature, so one null check in a press handler
// covers both cases, and null means the press goes ahead without a confirmation.
TRemoteAssistanceManager *RemoteAssistance()
{
    return VerdaControllerPtr && IsFeatureAvailable(RemoteAssistanceFeature)
        ? VerdaControllerPtr->m_remoteAssistanceManager
        : nullptr;
}

// A true result also proves that VerdaControllerPtr is set; OnUpdateMasterSwitchIcon relies on
// this when it uses the pointer unchecked afterwards.
bool IsReadyToApply()
{
    return VerdaControllerPtr && VerdaControllerPtr->IsReadyToApply(nullptr);
}

// The refusal messages belong to the main screen; without one, to the toolbar.
QWidget *DialogParent(QWidget *toolBar)
{
    return MainScreen ? static_cast<QWidget *>(MainScreen) : toolBar;
}

bool IsMasterSwitchOn()
{
    return VerdaControllerPtr && VerdaControllerPtr->IsMasterSwitchOn();
}

} // namespace

TPermanentToolBar::TPermanentToolBar(QWidget *parent)
    : TSystemToolBar(parent)
    , m_MasterSwitchRefusal(new TMessageDialog(
          DialogParent(this), tr("Virtual Master Switch"),
          tr("The virtual master switch is not available. To use this button change the implement's switch box "
             "configuration."),
          TMessageDialog::OkDialog, false, QPixmap()))
    , m_SteeringRefusal(new TMessageDialog(
          DialogParent(this), tr("Virtual Steering Engage"),
          tr("The virtual steering engage switch is not available. Please use the steering controller's engage "
             "switch."),
          TMessageDialog::OkDialog, false, QPixmap()))
    , m_CountdownLabel(new TLabel(this))
{
    m_MasterSwitchRefusal->hide();
    m_SteeringRefusal->hide();
    m_CountdownLabel->setAlignment(Qt::AlignCenter);
    // The label lies over the master switch, so without this it would swallow the presses meant
    // for the button.
    m_CountdownLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_CountdownLabel->SetShadow(false);
    m_CountdownLabel->SetTextColor(Qt::black);
    QFont font = m_CountdownLabel->font();
    font.setPixelSize(36);
    font.setWeight(QFont::Bold);
    m_CountdownLabel->setFont(font);
    m_CountdownLabel->hide();

    OnUpdateToolBar();

    connect(TSteeringEngageViaConsole::Instance(), &TSteeringEngageViaConsole::EngagedStatusChanged, this,
            &TPermanentToolBar::OnExternalEngage);
    TSteeringManager *steering = TSteeringManager::Instance();
    connect(steering, &TSteeringManager::SteeringStatusWindowDisplayRequest, this,
            &TPermanentToolBar::OnSteeringStatusWindowDisplayRequested);
    connect(steering, &TSteeringManager::VirtualSteeringDisallowedDisplayRequest, this,
            &TPermanentToolBar::OnVirtualSteeringDisallowedDisplayRequest);
    connect(this, &TPermanentToolBar::SteeringEngageToggleRequest, steering,
            &TSteeringManager::OnSteeringEngageToggleRequested);
    connect(this, &TPermanentToolBar::SteeringEngageDoubleClickToggleRequest, steering,
            &TSteeringManager::OnSteeringEngageDoubleClickToggleRequested);
    connect(this, &TPermanentToolBar::SteeringEngageUnavailableRequest, steering,
            &TSteeringManager::OnSteeringEngageUnavailableRequested);
    if (VerdaControllerPtr)
        connect(this, &TPermanentToolBar::EngageStateChanged, VerdaControllerPtr, &TVerdaController::EngageStateChanged);
    // Each of these signals answers a Request call made by the matching press handler and carries
    // whether the action was accepted.
    if (TRemoteAssistanceManager *remote = RemoteAssistance()) {
        connect(remote, &TRemoteAssistanceManager::DoubleClickEngageConfirm, this,
                &TPermanentToolBar::OnDoubleClickEngageConfirm);
        connect(remote, &TRemoteAssistanceManager::VirtualEngageConfirm, this,
                &TPermanentToolBar::OnVirtualEngageConfirm);
        connect(remote, &TRemoteAssistanceManager::MasterSwitchConfirm, this,
                &TPermanentToolBar::OnMasterSwitchConfirm);
    }
}

int TPermanentToolBar::GetMMIBehaviour() const
{
    return 2;
}

QString TPermanentToolBar::GetMasterSwitchIconName()
{
    switch (ConsoleParam(ImplementKindParam).toInt()) {
    case 1:
        return QStringLiteral("MasterSwitchSpreader");
    case 4:
        return QStringLiteral("MasterSwitchSeeder");
    case 5:
        return QStringLiteral("LL_MasterSwitchScraper");
    case 6:
        return QStringLiteral("MasterSwitchHarvester");
    default:
        return QStringLiteral("dash-button-icon-sprayer");
    }
}

// Shows a look as a pair of neighbouring shared pixmaps. A null button is ignored, so refresh
// slots may pass on whatever GetButton returns.
void TPermanentToolBar::SetLook(TPushButton *button, ELook look)
{
    if (!button)
        return;
    // Indexed by ELook, so the order must follow the enum. LookAlert is 3, for example, which
    // gives pixmaps 79 and 80.
    static constexpr int Backgrounds[] = {73, 75, 77, 79, 81};
    const int background = Backgrounds[look];
    button->SetSharedBackgrounds(SharedPixmapId(background), SharedPixmapId(background + 1));
}

// With a tick every 50 ms each phase lasts four ticks, or 200 ms: counts 0 to 3 give the normal
// look, 4 to 7 the bright one, 8 to 11 normal again. A counter reset to 0 therefore starts with
// the normal phase.
TPermanentToolBar::ELook TPermanentToolBar::Blink(int &counter, ELook bright)
{
    const int phase = counter++;
    return (phase & 4) ? bright : LookNormal;
}

// Removes the connections OnUpdateToolBar and WireEngageButton made, so that a rebuild does not
// connect a slot twice and make one press act twice. It finds the buttons through the current
// positions and must run before these are reassigned. Disconnecting something that was not
// connected does no harm.
void TPermanentToolBar::UnwireButtons()
{
    if (TPushButton *simulation = GetButton(m_SimulationPosition))
        disconnect(simulation, &QPushButton::clicked, this, &TPermanentToolBar::OnSableSimButtonClicked);
    disconnect(&m_RefreshTimer, &QTimer::timeout, this, &TPermanentToolBar::OnUpdateSableSim);
    if (TPushButton *reverse = GetButton(m_ManualReversePosition))
        disconnect(reverse, &QPushButton::clicked, this, &TPermanentToolBar::OnManualReverseButtonClicked);
    disconnect(&m_RefreshTimer, &QTimer::timeout, this, &TPermanentToolBar::OnUpdateManualReverseIcon);
    if (TPushButton *master = GetButton(m_MasterSwitchPosition))
        disconnect(master, &QPushButton::clicked, this, &TPermanentToolBar::OnMasterSwitch);
    disconnect(&m_RefreshTimer, &QTimer::timeout, this, qOverload<>(&TPermanentToolBar::OnUpdateMasterSwitchIcon));
    disconnect(&m_RefreshTimer, &QTimer::timeout, this, &TPermanentToolBar::OnUpdateEngageIcon);
    if (TPushButton *engage = GetButton(m_EngagePosition)) {
        // The null slot drops whatever this toolbar has connected to the click, whichever mode the
        // button was wired for.
        disconnect(engage, &QPushButton::clicked, this, nullptr);
        disconnect(engage, &TPushButton::DelayedSingleClicked, this, &TPermanentToolBar::OnVirtualEngage);
        disconnect(engage, &TPushButton::DoubleClicked, this, &TPermanentToolBar::OnDoubleClickEngage);
    }
}

// Rebuilds the layout from the current settings and hardware state. It may be called repeatedly:
// at construction, at each showing and from the simulation watch when availability changes.
void TPermanentToolBar::OnUpdateToolBar()
{
    for (int position = 0; position < ToolBarPositions; ++position)
        SetButtonVisibility(position, false);

    const bool engage = Steering() != nullptr;
    UnwireButtons();
    // A button no longer offered keeps no double-click handling of its own.
    if (TPushButton *previousEngage = GetButton(m_EngagePosition))
        EndDoubleClickHandling(previousEngage);

    const int receiverType = ConsoleParam(ReceiverTypeParam).toInt();
    // Manual reverse gives way to the engage button: once steering is linked it is not offered,
    // whatever its parameter says.
    const bool manualReverse =
        ConsoleParam(ManualReverseParam).toBool() && !engage && receiverType != 2 && receiverType != 5;
    const bool master = VerdaControllerPtr && VerdaControllerPtr->IsVirtualMasterSwitchEnabled();
    TGPSAPI *receiver = ConsoleReceiver();
    const bool simulation = receiver && receiver->IsSimulationAvailable() && IsFeatureEnabled(VehicleSimulationFeature);

    // Positions are handed out without gaps in this fixed order. With only simulation and engage
    // offered, simulation gets 0, engage gets 1 and the other two stay at -1.
    int next = 0;
    m_SimulationPosition = simulation ? next++ : -1;
    m_ManualReversePosition = manualReverse ? next++ : -1;
    m_MasterSwitchPosition = master ? next++ : -1;
    m_EngagePosition = engage ? next++ : -1;

    if (simulation) {
        TPushButton *button =
            AssignButton(m_SimulationPosition, QString(), QString(), tr("Start/Stop Simulation Vehicle", "ToolTip"));
        connect(button, &QPushButton::clicked, this, &TPermanentToolBar::OnSableSimButtonClicked);
    }
    // The simulation watch runs whether or not the button is offered, so that the
    // button appears once the receiver offers a simulated vehicle.
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TPermanentToolBar::OnUpdateSableSim);
    if (manualReverse) {
        TPushButton *button = AssignButton(m_ManualReversePosition, QStringLiteral("ForwardIndicator"), QString(),
                                           tr("Manual Forward/Reverse Control", "ToolTip"));
        connect(button, &QPushButton::clicked, this, &TPermanentToolBar::OnManualReverseButtonClicked);
        connect(&m_RefreshTimer, &QTimer::timeout, this, &TPermanentToolBar::OnUpdateManualReverseIcon);
    }
    if (master) {
        TPushButton *button = AssignButton(m_MasterSwitchPosition, QString(), QString(), tr("Master Switch", "ToolTip"));
        button->SetIcon(GetMasterSwitchIconName(), QSize(-1, -1), true);
        connect(button, &QPushButton::clicked, this, &TPermanentToolBar::OnMasterSwitch);
        // The slot has two overloads, so the one without an argument must be picked by name, here
        // and in the matching disconnect.
        connect(&m_RefreshTimer, &QTimer::timeout, this, qOverload<>(&TPermanentToolBar::OnUpdateMasterSwitchIcon));
    }
    if (engage) {
        connect(&m_RefreshTimer, &QTimer::timeout, this, &TPermanentToolBar::OnUpdateEngageIcon);
        AssignButton(m_EngagePosition, QStringLiteral("dash-button-icon-steering"), QString(),
                     tr("Auto Steer Engage", "ToolTip"));
        // UnwireButtons has just removed the press connections, but the double-click mode may be
        // unchanged, in which case OnUpdateEngageIcon would skip the wiring. The request forces
        // it, and the direct call makes the button respond before the first timer tick.
        m_EngageRewireRequested = true;
        OnUpdateEngageIcon();
    }

    if (next > 0)
        m_RefreshTimer.start(PermanentToolBarRefreshIntervalMs);

    // The label is a child of the toolbar, not of the button, so its size and place are copied
    // again after each layout. Raising it keeps the number above the button.
    if (TPushButton *button = GetButton(m_MasterSwitchPosition)) {
        m_CountdownLabel->resize(button->size());
        m_CountdownLabel->move(button->pos() + QPoint(CountdownLabelShift, 0));
        m_CountdownLabel->raise();
    }
}

// Picks the look by priority: not ready, then a running countdown, then attention, then on or off.
// The earlier cases return, so they hide or show the number themselves.
void TPermanentToolBar::OnUpdateMasterSwitchIcon()
{
    TPushButton *button = GetButton(m_MasterSwitchPosition);
    if (!IsReadyToApply()) {
        SetLook(button, LookUnavailable);
        m_CountdownLabel->hide();
        return;
    }
    TVerdaController *controller = VerdaControllerPtr;
    const bool counted = controller->IsMasterSwitchCountdownActive();
    if (counted || controller->IsCountdownTimerActive()) {
        // The alert and attention looks share one counter, so changing from one to the other
        // carries the blink phase on. Only the steady on state resets it.
        SetLook(button, Blink(m_MasterSwitchBlinkCounter, LookAlert));
        // If both counts run, the master switch countdown wins over the seconds left until the
        // task stops. The casts give both branches one type.
        const qint64 number =
            counted ? qint64(controller->GetMasterSwitchCountdown()) : qint64(controller->GetTaskStopSecondsLeft());
        m_CountdownLabel->setText(QString::number(number));
        m_CountdownLabel->show();
        return;
    }
    m_CountdownLabel->hide();
    if (controller->IsMasterSwitchAttention()) {
        SetLook(button, Blink(m_MasterSwitchBlinkCounter, LookAttention));
    } else if (controller->IsMasterSwitchOn()) {
        m_MasterSwitchBlinkCounter = 0;
        SetLook(button, LookActive);
    } else {
        SetLook(button, LookNormal);
    }
}

void TPermanentToolBar::OnUpdateMasterSwitchIcon(bool)
{
    OnUpdateMasterSwitchIcon();
}

// Polls the engage state, announces a change once, sets the look and decides how presses are told
// apart. The last state starts at -1, so the first poll counts as a change.
void TPermanentToolBar::OnUpdateEngageIcon()
{
    const int state = TGuidanceInfoProxy().GetSteeringEngageState();
    if (state != m_LastEngageState) {
        m_LastEngageState = state;
        emit EngageStateChanged();
    }
    TPushButton *button = GetButton(m_EngagePosition);
    switch (state) {
    case EngageNotPossible:
        // Only this state listens for double presses; the others act on a plain click, without the
        // wait needed to rule out a second press.
        m_DoubleClickMode = true;
        SetLook(button, LookUnavailable);
        break;
    case EngagedConditionsLost:
        m_DoubleClickMode = false;
        SetLook(button, Blink(m_EngageBlinkCounter, LookAlert));
        break;
    case EngagePossible:
        m_DoubleClickMode = false;
        SetLook(button, LookNormal);
        break;
    case Engaged:
        m_DoubleClickMode = false;
        SetLook(button, LookActive);
        break;
    case EngageOwnState:
        m_DoubleClickMode = false;
        SetLook(button, LookAttention);
        break;
    // An unknown state leaves the look and the double-click mode as they were.
    default:
        break;
    }
    // This runs at every tick, so the button is rewired only when the mode changes or a new layout
    // asks for it. Rewiring each time would keep disturbing a press that is still waiting to be
    // told from a double one.
    if (m_DoubleClickMode == m_AppliedDoubleClickMode && !m_EngageRewireRequested)
        return;
    m_AppliedDoubleClickMode = m_DoubleClickMode;
    m_EngageRewireRequested = false;
    if (button)
        WireEngageButton(button, m_DoubleClickMode);
}

// Clears the connections of both modes before making those of one, so it can be called in whatever
// state the button is. In double-click mode the plain click stays unconnected; otherwise a single
// press would reach OnVirtualEngage twice, at once and again after the delay.
void TPermanentToolBar::WireEngageButton(TPushButton *button, bool doubleClickMode)
{
    disconnect(button, &QPushButton::clicked, this, nullptr);
    disconnect(button, &TPushButton::DelayedSingleClicked, this, &TPermanentToolBar::OnVirtualEngage);
    disconnect(button, &TPushButton::DoubleClicked, this, &TPermanentToolBar::OnDoubleClickEngage);
    if (doubleClickMode) {
        button->MakeDoubleClickConnections();
        connect(button, &TPushButton::DelayedSingleClicked, this, &TPermanentToolBar::OnVirtualEngage);
        connect(button, &TPushButton::DoubleClicked, this, &TPermanentToolBar::OnDoubleClickEngage);
    } else {
        EndDoubleClickHandling(button);
        connect(button, &QPushButton::clicked, this, &TPermanentToolBar::OnVirtualEngage);
    }
}

// The button tells a single touch from a double one only while engaging is not possible: a
// touch still waiting when that ends was made then, and is refused as such rather than
// dropped with the handling.
void TPermanentToolBar::EndDoubleClickHandling(TPushButton *button)
{
    // Must be read before the handling is taken down on the next line, which ends the wait it
    // reports on.
    const bool pending = button->IsSingleClickPending();
    button->MakeDoubleClickDisconnect();
    if (pending)
        emit SteeringEngageUnavailableRequest();
}

void TPermanentToolBar::OnUpdateManualReverseIcon()
{
    TPushButton *button = GetButton(m_ManualReversePosition);
    if (!button)
        return;
    const bool reverse = VerdaControllerPtr && VerdaControllerPtr->IsReverseDetected();
    button->SetIcon(reverse ? QStringLiteral("ReverseIndicator") : QStringLiteral("ForwardIndicator"), QSize(-1, -1),
                    true);
    SetLook(button, reverse ? LookAlert : LookNormal);
}

// Refreshes the simulation button and watches for the receiver gaining or losing its simulation.
// The stored flag starts as false, so the first tick with a receiver that can simulate rebuilds
// the toolbar once.
void TPermanentToolBar::OnUpdateSableSim()
{
    TGPSAPI *receiver = ConsoleReceiver();
    const bool available = receiver && receiver->IsSimulationAvailable();
    const bool moving = receiver && receiver->IsSimulationRunning();
    if (available != m_LastSimulationAvailable)
        OnUpdateToolBar();
    m_LastSimulationAvailable = available;
    // The position is looked up after the possible rebuild, which may have moved or removed the
    // button.
    SetLook(GetButton(m_SimulationPosition), moving ? LookActive : LookUnavailable);
}

void TPermanentToolBar::OnMasterSwitch()
{
    TRemoteAssistanceManager *remote = RemoteAssistance();
    // Only switching on is safety-critical; switching off is never held back.
    if (remote && IsReadyToApply() && !IsMasterSwitchOn()) {
        remote->RequestMasterSwitch();
        return;
    }
    // A press while not ready also comes here, so that the status screen is shown at once instead
    // of a confirmation being asked for.
    OnMasterSwitchConfirm(true);
}

// Carries out the press, directly or after a remote answer. Time may have passed since the
// request, so readiness is checked again: not ready opens the master status screen, and a switch
// not operated from the screen gets the refusal message.
void TPermanentToolBar::OnMasterSwitchConfirm(bool accepted)
{
    if (!accepted || !VerdaControllerPtr)
        return;
    const TSystemSettingsProxy settings;
    Q_UNUSED(settings);
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller->IsReadyToApply(nullptr)) {
        if (TWindow *status = TScreenNavigator::GetScreen(MasterStatusScreen))
            status->ShowWindow(false);
        return;
    }
    if (!controller->IsScreenMasterSwitch(false)) {
        m_MasterSwitchRefusal->ShowWindow(false);
        return;
    }
    // Read before the toggle, because the project lines are refreshed only when the switch goes
    // from off to on.
    const bool wasOn = controller->IsMasterSwitchOn();
    controller->ToggleMasterSwitch();
    TControlledTrafficManager *lines = controller->m_controlledTrafficManager;
    if (!wasOn && ConsoleParam(PermanentToolBarGuidanceModeParam).toInt() == ProjectLinesGuidanceMode
        && ConsoleParam(ProjectLinesOnMasterParam).toBool() && lines && lines->CanShowLines())
        lines->UpdateForGuidanceState();
}

// Handles a plain click and, in double-click mode, the delayed single one. It judges by the last
// polled state rather than asking anew, so it acts on what the button shows.
void TPermanentToolBar::OnVirtualEngage()
{
    TRemoteAssistanceManager *remote = RemoteAssistance();
    // Only a press that would engage is held back.
    if (remote && m_LastEngageState == EngagePossible) {
        remote->RequestVirtualEngage();
        return;
    }
    OnVirtualEngageConfirm(true);
}

void TPermanentToolBar::OnVirtualEngageConfirm(bool accepted)
{
    if (!accepted)
        return;
    // Starts a blink that may follow with its normal phase.
    m_EngageBlinkCounter = 0;
    emit SteeringEngageToggleRequest(EVantaSteeringEngageSourceType(0));
}

// Passes on an engage made outside this toolbar. It carries source 1 instead of 0 and asks for no
// remote confirmation.
void TPermanentToolBar::OnExternalEngage()
{
    m_EngageBlinkCounter = 0;
    emit SteeringEngageToggleRequest(EVantaSteeringEngageSourceType(1));
}

void TPermanentToolBar::OnDoubleClickEngage()
{
    TRemoteAssistanceManager *remote = RemoteAssistance();
    TSteeringAPI *steering = Steering();
    // Confirmation is asked only when the double press could really engage: not engaged yet,
    // controller ready and a nonzero steering status. In other cases, such as disengaging, the
    // request goes out at once.
    if (remote && steering && !steering->IsEngaged() && steering->IsControllerReady()
        && TSteeringSettingsProxy().GetSteeringStatus(nullptr)) {
        remote->RequestDoubleClickEngage();
        return;
    }
    emit SteeringEngageDoubleClickToggleRequest();
}

void TPermanentToolBar::OnDoubleClickEngageConfirm(bool accepted)
{
    if (accepted)
        emit SteeringEngageDoubleClickToggleRequest();
}

void TPermanentToolBar::OnManualReverseButtonClicked()
{
    // The returned value is not used; the icon changes when the next poll reads IsReverseDetected.
    if (VerdaControllerPtr)
        VerdaControllerPtr->IsSoftwareReverseTogglePreempted(true, true);
}

void TPermanentToolBar::OnSableSimButtonClicked()
{
    if (TGPSAPI *receiver = ConsoleReceiver())
        receiver->ToggleSimulation();
    // Shows the new state at once instead of at the next tick.
    OnUpdateSableSim();
}

void TPermanentToolBar::OnSteeringStatusWindowDisplayRequested()
{
    TWindow *window = TScreenNavigator::GetScreen(SteeringStatusScreen);
    if (!window)
        return;
    // The automatic popup is enabled only for a parameter value of 2. The window is shown in any
    // case, even if it is not of this type.
    if (auto *status = qobject_cast<TSteeringStatus *>(window))
        status->SetAutomaticPopupEnabled(ConsoleParam(SteeringStatusPopupParam).toInt() == 2);
    window->ShowWindow(false);
}

void TPermanentToolBar::OnVirtualSteeringDisallowedDisplayRequest()
{
    m_SteeringRefusal->ShowWindow(false);
}

// Settings, implement kind and button sizes may have changed while the toolbar was hidden, so the
// layout is rebuilt before the base class handles the showing.
void TPermanentToolBar::showEvent(QShowEvent *event)
{
    if (TPushButton *master = GetButton(m_MasterSwitchPosition))
        master->SetIcon(GetMasterSwitchIconName(), QSize(-1, -1), true);
    OnUpdateToolBar();
    TSystemToolBar::showEvent(event);
}
