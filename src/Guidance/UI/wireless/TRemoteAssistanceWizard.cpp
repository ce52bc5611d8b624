#include "TRemoteAssistanceWizard.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TRemoteAssistanceManager.h"
#include "TScreen.h"
#include "TSoundPlayer.h"
#include "TSystemRoot.h"
#include "TVerdaController.h"
#include "WizardFrame.h"

#include <QFileInfo>
#include <QNetworkInterface>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString BlankLine = QStringLiteral("\n\n");
const QString LineBreak = QStringLiteral("\n");

bool HasAddress(const char *name)
{
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(QLatin1String(name));
    return interface.isValid() && !interface.addressEntries().isEmpty();
}

} // namespace

TRemoteAssistanceWizard::TRemoteAssistanceWizard(QWidget *parent)
    : TWizardWindow(parent)
    , m_abortDialog(this, tr("Abort Remote Assisatance Wizard"), QString(), TMessageDialog::OkCancelDialog, false,
                    QPixmap())
    , m_manager(VerdaControllerPtr ? VerdaControllerPtr->m_remoteAssistanceManager : nullptr)
{
}

void TRemoteAssistanceWizard::Setup()
{
    const SWizardFrame frame = SetUpWizardFrame(*this, SCREEN_HEIGHT < 768 ? SCREEN_HEIGHT : 650,
                                                tr("Remote Assistance"), QStringLiteral("Technician"));
    m_next = frame.next;
    m_previous = frame.previous;
    connect(m_next, &QPushButton::clicked, this, &TRemoteAssistanceWizard::OnNext);
    connect(GetOkButton(), &QPushButton::clicked, this, &TRemoteAssistanceWizard::OnOK);

    m_abortDialog.Setup();
    connect(&m_abortDialog, &TWindow::Ok, this, &TRemoteAssistanceWizard::OnCancelMessageConfirmed);

    const QString next = tr("Press \"Next\" to continue.");
    m_texts[1] = tr("This wizard will guide you through the process of enabling Remote Assistance.") + LineBreak
                 + tr("IMPORTANT: The user must remain in full control of the vehicle at all times when Remote "
                      "Assistance is in use.")
                 + BlankLine + next;
    if (IsFeatureAvailable(WirelessFeature))
        m_texts[2] = tr("No Ethernet or Wireless network detected.") + LineBreak
                     + tr("Connect console to an Ethernet network.") + BlankLine
                     + tr("Press \"Next\" to configure a wireless network.");
    else
        m_texts[2] = tr("No Ethernet network detected.") + BlankLine
                     + tr("Connect console to an Ethernet network to continue.");
    m_texts[3] = tr("Remote Assistance is already running.") + BlankLine
                 + tr("Press \"Next\" to Restart Remote Assistance or \"Cancel\" to quit");
    m_texts[4] = tr("Please wait for the Remote Assistance window to start with %1.")
                     .arg(QStringLiteral("\"Ready to connect\""))
                 + LineBreak
                 + tr("Record the values for %1 (3 space separated numbers when internet is available) and %2.")
                       .arg(QStringLiteral("\"Your ID\""), QStringLiteral("\"Password\""))
                 + BlankLine + next + QLatin1Char(' ')
                 + tr("Minimize [>] the \"Session List\" window if the \"Next\" button is obscured.");
    m_texts[5] = tr("Remote Assistance setup is complete.") + BlankLine + tr("Press \"Okay\" to continue");

    m_networkPoll = new QTimer(this);
    connect(m_networkPoll, &QTimer::timeout, this, &TRemoteAssistanceWizard::OnEthernetTimeout);
    m_startTimeout = new QTimer(this);
    m_startTimeout->setSingleShot(true);
    connect(m_startTimeout, &QTimer::timeout, this, &TRemoteAssistanceWizard::OnRemoteAssistanceStartTimeout);
}

bool TRemoteAssistanceWizard::IsRemoteAssistanceRunning()
{
    return m_manager && m_manager->IsRemoteAssistanceRunning();
}

bool TRemoteAssistanceWizard::StopRemoteAssistance()
{
    return m_manager && m_manager->StopRemoteAssistance();
}

bool TRemoteAssistanceWizard::IsNetworkPresent()
{
    return HasAddress("eth0") || (IsFeatureAvailable(WirelessFeature) && HasAddress("wlan0"));
}

void TRemoteAssistanceWizard::showEvent(QShowEvent *event)
{
    TWizardWindow::showEvent(event);
    m_step = 1;
    if (m_next)
        m_next->move(GetOkButton()->pos());
    UpdateStep();
}

void TRemoteAssistanceWizard::UpdateStep()
{
    if (!m_next)
        return;
    SetButtonVisibility(m_next, true);
    SetButtonVisibility(m_previous, false);
    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), false);
    m_next->setEnabled(true);
    m_previous->setEnabled(false);
    GetCancelButton()->setEnabled(true);
    GetOkButton()->setEnabled(true);
    SetInstructionText(m_texts.at(std::size_t(m_step)));
    SetStep(m_step, StepCount);
    // The poll belongs to step 2 alone: left running, a tick would press "Next" on
    // whatever step came after and restart remote assistance unasked.
    if (m_step != 2)
        m_networkPoll->stop();
    switch (m_step) {
    case 1:
        m_progress = 0;
        break;
    case 2:
        m_progress = 25;
        m_networkPoll->start(NetworkPollPeriod);
        break;
    case 3:
        m_progress = 25;
        break;
    case 4: {
        const bool accepted = QFileInfo::exists(TSystemRoot::Resolve(QLatin1String(LicenceMarker)));
        if (MainScreen && MainScreen->GetSoundPlayer())
            MainScreen->GetSoundPlayer()->Stop();
        if (m_manager)
            m_manager->StartRemoteAssistance();
        m_next->setEnabled(false);
        GetCancelButton()->setEnabled(false);
        m_startTimeout->start(accepted ? QuickStartWait : FirstStartWait);
        m_progress = 50;
        break;
    }
    case 5:
        if (MainScreen) {
            MainScreen->activateWindow();
            MainScreen->raise();
        }
        SetButtonVisibility(m_next, false);
        SetButtonVisibility(GetOkButton(), true);
        m_progress = 100;
        break;
    default:
        break;
    }
    GetProgressBar()->setValue(int(m_progress));
    update();
}

void TRemoteAssistanceWizard::LeaveForStart()
{
    m_step = IsRemoteAssistanceRunning() ? 3 : 4;
}

void TRemoteAssistanceWizard::OnNext()
{
    switch (m_step) {
    case 1:
        if (HasNetwork())
            LeaveForStart();
        else
            m_step = 2;
        break;
    case 2:
        if (HasNetwork()) {
            LeaveForStart();
        } else if (IsFeatureAvailable(WirelessFeature)) {
            m_waitingForWireless = true;
            emit RequireWireless();
        }
        break;
    case 3:
        StopRemoteAssistance();
        m_step = 4;
        break;
    case 4:
        m_step = 5;
        break;
    default:
        break;
    }
    UpdateStep();
}

void TRemoteAssistanceWizard::OnOK()
{
}

void TRemoteAssistanceWizard::OnCancel()
{
    m_abortDialog.SetMessage(tr("Are you sure you want to abort the Remote Assistance Wizard?") + BlankLine
                             + tr("Press \"Okay\" to abort, or \"Cancel\" to resume."));
    m_abortDialog.ShowWindow(true);
}

void TRemoteAssistanceWizard::OnCancelMessageConfirmed()
{
    TWizardWindow::OnCancel();
    if (m_networkPoll)
        m_networkPoll->stop();
    m_waitingForWireless = false;
    if (m_step == 4 || m_step == 5)
        StopRemoteAssistance();
    if (!IsRemoteAssistanceRunning())
        emit WizardCancelled();
}

void TRemoteAssistanceWizard::OnRemoteAssistanceStartTimeout()
{
    if (m_next)
        m_next->setEnabled(true);
}

void TRemoteAssistanceWizard::OnEthernetTimeout()
{
    if (m_step != 2) {
        m_networkPoll->stop();
        return;
    }
    if (!HasNetwork() || m_waitingForWireless)
        return;
    if (IsFeatureAvailable(WirelessFeature) && m_next->isEnabled())
        OnNext();
    m_networkPoll->stop();
}

void TRemoteAssistanceWizard::OnWirelessNetworkWizardFinished()
{
    if (!m_waitingForWireless)
        return;
    m_waitingForWireless = false;
    m_networkPoll->stop();
    if (m_next->isEnabled())
        OnNext();
}
