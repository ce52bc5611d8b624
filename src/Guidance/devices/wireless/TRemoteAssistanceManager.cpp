#include "TRemoteAssistanceManager.h"

#include "TGen2Component.h"
#include "TMessageDialog.h"
#include "TProcessLauncher.h"
#include "TSystemRoot.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStringList>

#include <linux/input.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Found by name anywhere in a command line: the program may be started through a launcher,
// a wrapper or from another folder, and an interlock that missed it would let a remote
// person operate the machine unconfirmed. A process that only names it asks once too many.
const char RemoteSupportProgram[] = "TeamViewer.exe";
const char ServiceScript[] = "/etc/init.d/teamviewer";
// The makers' picture behind the warning.
constexpr int WarningBackground = 98;

// The process's command line, its words joined by single spaces.
QByteArray CommandLineOf(const QString &processes, const QString &process)
{
    QFile file(processes + QLatin1Char('/') + process + QStringLiteral("/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = file.readAll();
    if (text.endsWith('\0'))
        text.chop(1);
    return text.replace('\0', ' ');
}

// The console keeps one override cursor of its own (the blank one); changing it in place
// keeps every start and stop from pushing another level that nothing would take off.
void ShowCursor(Qt::CursorShape shape)
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

} // namespace

const char TRemoteAssistanceManager::KeypadDevice[] = "/dev/input/keypad";

TRemoteAssistanceManager::TRemoteAssistanceManager()
{
    OpenKeypad();
    // A support person already connected points at the screen.
    if (IsRemoteAssistanceRunning())
        ShowCursor(Qt::PointingHandCursor);
}

TRemoteAssistanceManager::~TRemoteAssistanceManager()
{
    // The background may have freed the warning with itself already.
    delete m_WarningDialog.data();
    delete m_KeypadNotifier;
    if (m_Keypad >= 0)
        ::close(m_Keypad);
}

void TRemoteAssistanceManager::OpenKeypad()
{
    // Without the device nothing confirms a held-back request; Cancel still refuses it.
    m_Keypad = ::open(QFile::encodeName(TSystemRoot::Resolve(QLatin1String(KeypadDevice))).constData(),
                      O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_Keypad < 0)
        return;
    m_KeypadNotifier = new QSocketNotifier(m_Keypad, QSocketNotifier::Read);
    connect(m_KeypadNotifier, &QSocketNotifier::activated, this, &TRemoteAssistanceManager::OnKeypadReadable);
}

int TRemoteAssistanceManager::CountKeyPresses(const QByteArray &records, int keyCode)
{
    int presses = 0;
    for (int at = 0; at + int(sizeof(input_event)) <= records.size(); at += int(sizeof(input_event))) {
        input_event record;
        std::memcpy(&record, records.constData() + at, sizeof record);
        // Value 1 is a press, 0 a release, 2 the key's automatic repetition.
        if (record.type == EV_KEY && record.code == keyCode && record.value == 1)
            ++presses;
    }
    return presses;
}

void TRemoteAssistanceManager::OnKeypadReadable()
{
    char buffer[64 * sizeof(input_event)];
    const ssize_t count = ::read(m_Keypad, buffer, sizeof buffer);
    if (count <= 0) {
        // The device is gone (or, for a pipe, its writer): nothing more will come.
        if (count == 0 || (errno != EAGAIN && errno != EINTR))
            m_KeypadNotifier->setEnabled(false);
        return;
    }
    m_KeypadRecords.append(buffer, int(count));
    const int whole = m_KeypadRecords.size() - m_KeypadRecords.size() % int(sizeof(input_event));
    const int presses = CountKeyPresses(m_KeypadRecords.left(whole), ConfirmKeyCode);
    m_KeypadRecords.remove(0, whole);
    if (presses > 0 && IsRequestPending()) {
        // The window system delivers its copy of this press too, before or after.
        m_KeyEchoExpected = !m_KeyEchoSeen;
        m_KeyEchoSeen = false;
        ResolvePendingRequests(true);
    }
}

TMessageDialog *TRemoteAssistanceManager::GetWarningDialog() const
{
    return m_WarningDialog;
}

bool TRemoteAssistanceManager::IsRemoteAssistanceRunning()
{
    const bool wasRunning = m_Running;
    m_Running = false;
    const QDir processes(TSystemRoot::Resolve(QStringLiteral("/proc")));
    if (processes.exists()) {
        const QStringList entries =
            processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
        for (const QString &entry : entries) {
            if (!entry.isEmpty() && CommandLineOf(processes.path(), entry).contains(RemoteSupportProgram)) {
                m_Running = true;
                break;
            }
        }
    }
    if (m_Running != wasRunning) {
        if (m_Running)
            emit RemoteAssistanceStarted();
        else
            emit RemoteAssistanceStopped();
    }
    return m_Running;
}

bool TRemoteAssistanceManager::StartRemoteAssistance()
{
    if (IsRemoteAssistanceRunning())
        return false;
    ShowCursor(Qt::PointingHandCursor);
    RunServiceScript(QStringLiteral("start"));
    // The program may take a while to appear; the next look at the processes tells.
    m_Running = true;
    emit RemoteAssistanceStarted();
    return true;
}

bool TRemoteAssistanceManager::StopRemoteAssistance()
{
    if (!IsRemoteAssistanceRunning())
        return false;
    ShowCursor(Qt::BlankCursor);
    RunServiceScript(QStringLiteral("stop"));
    m_Running = false;
    emit RemoteAssistanceStopped();
    return true;
}

void TRemoteAssistanceManager::RunServiceScript(const QString &action)
{
    // Its exit status is not looked at: what the service did shows in the processes.
    TProcessLauncher::Run(QLatin1String(ServiceScript), {action}, -1);
}

void TRemoteAssistanceManager::RequestDoubleClickEngage()
{
    m_DoubleClickEngagePending = true;
    HoldBackOrAccept();
}

void TRemoteAssistanceManager::RequestVirtualEngage()
{
    m_VirtualEngagePending = true;
    HoldBackOrAccept();
}

void TRemoteAssistanceManager::RequestMasterSwitch()
{
    m_MasterSwitchPending = true;
    HoldBackOrAccept();
}

void TRemoteAssistanceManager::HoldBackOrAccept()
{
    if (IsRemoteAssistanceRunning())
        ShowWarning();
    else
        ResolvePendingRequests(true);
}

void TRemoteAssistanceManager::ShowWarning()
{
    if (!m_WarningDialog) {
        m_WarningDialog = new TMessageDialog(TGen2Component::BackgroundPtr, tr("WARNING"), QString(),
                                             TMessageDialog::CancelDialog, false, QPixmap());
        m_WarningDialog->Setup();
        m_WarningDialog->SetBackground(WarningBackground);
        m_WarningDialog->HideBackground(false, true);
        connect(m_WarningDialog, &TMessageDialog::Cancel, this, &TRemoteAssistanceManager::OnWarningCancel);
    }
    QStringList features;
    if (m_VirtualEngagePending)
        features << tr("Steering");
    if (m_DoubleClickEngagePending)
        features << tr("Delayed Engage Steering");
    if (m_MasterSwitchPending)
        features << tr("Master Switch");
    QString joined = features.value(0);
    for (int i = 1; i < features.size(); ++i)
        joined += i + 1 < features.size() ? tr(", ") + features[i] : tr(" and %1").arg(features[i]);
    m_WarningDialog->SetMessage(
        tr("A safety critical feature (%1) has been selected with Remote Assistance running.").arg(joined)
        + QStringLiteral("\n\n") + tr("To allow, press the \"Auto Brightness\" key.") + QStringLiteral("\n\n")
        + tr("To disallow, press the \"Cancel\" button."));
    m_WarningDialog->ShowWindow(true);
}

bool TRemoteAssistanceManager::HandleKeyEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat() || event->key() != Qt::Key_VolumeMute)
        return false;
    if (IsRequestPending()) {
        m_KeyEchoSeen = true;
        return true;
    }
    if (m_KeyEchoExpected) {
        m_KeyEchoExpected = false;
        return true;
    }
    return false;
}

void TRemoteAssistanceManager::OnWarningCancel()
{
    m_KeyEchoSeen = false;
    ResolvePendingRequests(false);
}

bool TRemoteAssistanceManager::IsRequestPending() const
{
    return m_DoubleClickEngagePending || m_VirtualEngagePending || m_MasterSwitchPending;
}

void TRemoteAssistanceManager::ResolvePendingRequests(bool accepted)
{
    // A refusal came through the dialog's own Cancel, which took it down.
    if (accepted && m_WarningDialog)
        m_WarningDialog->HideWindow();
    if (m_DoubleClickEngagePending) {
        m_DoubleClickEngagePending = false;
        emit DoubleClickEngageConfirm(accepted);
    }
    if (m_VirtualEngagePending) {
        m_VirtualEngagePending = false;
        emit VirtualEngageConfirm(accepted);
    }
    if (m_MasterSwitchPending) {
        m_MasterSwitchPending = false;
        emit MasterSwitchConfirm(accepted);
    }
}
