#include "TRemoteAssistanceManager.h"

#include "TGen2Component.h"
#include "TMessageDialog.h"
#include "TProcessLauncher.h"
#include "TSystemRoot.h"
#include "ThreadNaming.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <linux/input.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <dirent.h>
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

// The command line of the process in the folder, its words joined by single spaces, at
// most a page of it; empty when it has none.
QByteArray CommandLineOf(int processes, const char *process)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s/cmdline", process);
    const int fd = ::openat(processes, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return QByteArray();
    char text[4096];
    qint64 length = 0;
    for (ssize_t got; length < qint64(sizeof text) && (got = ::read(fd, text + length, sizeof text - size_t(length))) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        length += got;
    }
    ::close(fd);
    QByteArray line(text, int(length));
    if (line.endsWith('\0'))
        line.chop(1);
    return line.replace('\0', ' ');
}

// The first process under the /proc folder whose command line names the program, as
// "<number>: <command line>"; empty when none does.
QString FindRemoteSupportProcess(const QString &folder)
{
    const int processes = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (processes < 0)
        return QString();
    DIR *entries = ::fdopendir(::dup(processes));
    QString seen;
    for (dirent *entry = entries ? ::readdir(entries) : nullptr; entry && seen.isEmpty(); entry = ::readdir(entries)) {
        // Only a process's folder is named by its number.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const QByteArray line = CommandLineOf(processes, entry->d_name);
        if (line.contains(RemoteSupportProgram))
            seen = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(entry->d_name), QString::fromLocal8Bit(line));
    }
    if (entries)
        ::closedir(entries);
    ::close(processes);
    return seen;
}

// The warning's last line: the process taken for the remote-support program, its number
// and as much of its command line around the program's name as the window holds; the
// name itself is always whole, since it tells the operator why the request waits.
QString SeenLine(const QString &seen)
{
    if (seen.isEmpty())
        return QString();
    constexpr int Longest = 90;
    const QString cut = QStringLiteral("...");
    QString shown = seen;
    if (seen.size() > Longest) {
        const int lineAt = seen.indexOf(QLatin1String(": ")) + 2;
        const QString number = seen.left(lineAt);
        const QString line = seen.mid(lineAt);
        const QLatin1String name(RemoteSupportProgram);
        const int nameAt = std::max(0, int(line.indexOf(name)));
        // Room for the line between the number and an ellipsis at either end.
        const int room = std::max(int(name.size()), Longest - int(number.size()) - 2 * int(cut.size()));
        const int from = std::clamp(nameAt + int(name.size()) / 2 - room / 2, 0, std::max(0, int(line.size()) - room));
        shown = number + (from > 0 ? cut : QString()) + line.mid(from, room)
            + (from + room < line.size() ? cut : QString());
    }
    return QStringLiteral("\n\n") + TRemoteAssistanceManager::tr("Seen running: process %1").arg(shown);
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

// The looks at the processes, on a thread of their own: a look reads every process's
// command line, tens of milliseconds on a busy console, which no request of the operator
// waits for. Each look tells the manager what it found when that differs from the look
// before, or when the manager asked for it, with the number of the latest look asked for
// when it began.
struct TRemoteAssistanceManager::Scan
{
    Scan(TRemoteAssistanceManager *manager, ProcessLook processLook, const QString &folder, const QString &seen)
        : look(std::move(processLook))
        , folder(folder)
        , told(seen)
        , thread([this, manager] { Run(manager); })
    {
    }
    ~Scan()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    void Ask(int number)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            askedNumber = number;
            asked = true;
        }
        wake.notify_all();
    }
    void Run(TRemoteAssistanceManager *manager)
    {
        NameCurrentThread(QStringLiteral("RemoteAssistanceScan"));
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait_for(lock, std::chrono::milliseconds(ScanIntervalMs), [this] { return stopping || asked; });
            if (stopping)
                return;
            const bool wasAsked = asked;
            asked = false;
            const int lookedAt = askedNumber;
            lock.unlock();
            const QString seen = look(folder);
            lock.lock();
            if (stopping)
                return;
            if (seen == told && !wasAsked)
                continue;
            told = seen;
            // Delivered in the manager's thread; the manager stops this thread before it goes.
            QMetaObject::invokeMethod(
                manager, [manager, lookedAt, seen] { manager->OnScanned(lookedAt, seen); }, Qt::QueuedConnection);
        }
    }

    const ProcessLook look;
    const QString folder;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool asked = false;
    int askedNumber = 0;
    QString told;
    std::thread thread;
};

TRemoteAssistanceManager::TRemoteAssistanceManager()
    : TRemoteAssistanceManager(FindRemoteSupportProcess)
{
}

TRemoteAssistanceManager::TRemoteAssistanceManager(ProcessLook look, int answerBoundMs, int startSettleMs)
{
    OpenKeypad();
    // The first look is made here, so that the state is known from the start.
    const QString processes = TSystemRoot::Resolve(QStringLiteral("/proc"));
    m_Seen = look(processes);
    m_Running = !m_Seen.isEmpty();
    m_Scan = std::make_unique<Scan>(this, std::move(look), processes, m_Seen);
    m_AnswerBound = new QTimer(this);
    m_AnswerBound->setSingleShot(true);
    m_AnswerBound->setInterval(answerBoundMs);
    connect(m_AnswerBound, &QTimer::timeout, this, &TRemoteAssistanceManager::OnAnswerBound);
    m_StartSettle = new QTimer(this);
    m_StartSettle->setSingleShot(true);
    m_StartSettle->setInterval(startSettleMs);
    connect(m_StartSettle, &QTimer::timeout, this, [this] { m_SettleScan = RequestScan(); });
    // A support person already connected points at the screen.
    if (m_Running)
        ShowCursor(Qt::PointingHandCursor);
}

TRemoteAssistanceManager::~TRemoteAssistanceManager()
{
    m_Scan.reset();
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
    // A press confirms what the warning showed; before it shows, nothing is asked yet.
    if (presses > 0 && IsRequestPending() && IsWarningShown()) {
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
    return m_Running;
}

int TRemoteAssistanceManager::RequestScan()
{
    m_Scan->Ask(++m_ScanAsked);
    return m_ScanAsked;
}

void TRemoteAssistanceManager::OnScanned(int asked, const QString &seen)
{
    // A look begun before the console started or stopped the service would undo that.
    if (asked < m_ServiceScan)
        return;
    // Whether the look answers the requests that wait: it began after the latest of them.
    const bool answersRequests = IsRequestPending() && asked >= m_RequestScan;
    if (answersRequests)
        m_AnswerBound->stop();
    const bool wasRunning = m_Running;
    m_Seen = seen;
    // Seen, or still not there once it has had its time: what the looks find holds again.
    if (!seen.isEmpty() || (m_SettleScan > 0 && asked >= m_SettleScan))
        m_AwaitingProgram = false;
    // A program the console has just started may not be there yet.
    m_Running = !seen.isEmpty() || m_AwaitingProgram;
    if (m_Running) {
        if (!wasRunning)
            emit RemoteAssistanceStarted();
        // Whatever waits is held back, and the warning names the process seen now.
        if (IsRequestPending())
            ShowWarning();
        return;
    }
    if (wasRunning) {
        // Nothing naming the program is left: the warning goes, and what it held back is
        // refused, not granted unasked; the operator asks again, and the next look answers.
        if (IsRequestPending()) {
            m_AnswerBound->stop();
            if (m_WarningDialog)
                m_WarningDialog->HideWindow();
            m_KeyEchoSeen = false;
            ResolvePendingRequests(false);
        }
        emit RemoteAssistanceStopped();
        return;
    }
    // Not running before the requests, nor since they came.
    if (answersRequests)
        ResolvePendingRequests(true);
}

void TRemoteAssistanceManager::OnAnswerBound()
{
    // No look has answered in time: the operator decides.
    if (IsRequestPending())
        ShowWarning();
}

bool TRemoteAssistanceManager::StartRemoteAssistance()
{
    if (IsRemoteAssistanceRunning())
        return false;
    ShowCursor(Qt::PointingHandCursor);
    RunServiceScript(QStringLiteral("start"));
    // The program may take a while to appear: until a look has seen it, or it has had its
    // time, it may run.
    m_Running = true;
    m_AwaitingProgram = true;
    m_SettleScan = 0;
    m_StartSettle->start();
    m_ServiceScan = RequestScan();
    emit RemoteAssistanceStarted();
    return true;
}

bool TRemoteAssistanceManager::StopRemoteAssistance()
{
    if (!IsRemoteAssistanceRunning())
        return false;
    ShowCursor(Qt::BlankCursor);
    RunServiceScript(QStringLiteral("stop"));
    // What the script left running shows in the look asked for now; until then a request
    // waits for a look taken after it in any case.
    m_Running = false;
    m_AwaitingProgram = false;
    m_StartSettle->stop();
    m_Seen.clear();
    m_ServiceScan = RequestScan();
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
    // Decided on a look taken after the request: the one before may be up to a scan
    // interval old, and the program may have appeared since.
    m_RequestScan = RequestScan();
    if (m_Running || IsWarningShown())
        ShowWarning();
    else if (!m_AnswerBound->isActive())
        m_AnswerBound->start();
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
        + tr("To disallow, press the \"Cancel\" button.") + SeenLine(m_Seen));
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

bool TRemoteAssistanceManager::IsWarningShown() const
{
    return m_WarningDialog && m_WarningDialog->isVisible();
}

bool TRemoteAssistanceManager::IsRequestPending() const
{
    return m_DoubleClickEngagePending || m_VirtualEngagePending || m_MasterSwitchPending;
}

void TRemoteAssistanceManager::ResolvePendingRequests(bool accepted)
{
    m_AnswerBound->stop();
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
