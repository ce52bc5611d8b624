#include "ConsoleProcess.h"

#include "PseudoTerminal.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <csignal>

ConsoleProcess::ConsoleProcess(const QString &drive, const QString &sysroot, const PseudoTerminal &receiver)
    : m_Drive(drive), m_Sysroot(sysroot), m_ReceiverPath(receiver.SlavePath())
{
    if (!m_Bus.GetAddress().isEmpty()) {
        m_Service = std::make_unique<ConsoleSystemService>(m_Bus.GetAddress());
        m_Service->SetInputAnswer(false);
    }
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ConsoleProcess::~ConsoleProcess()
{
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.kill();
        m_Process.waitForFinished(60000);
    }
}

bool ConsoleProcess::Start()
{
    if (!IsValid() || (m_Process.state() != QProcess::NotRunning && !Signal(SIGKILL)))
        return false;
    const QDir sysroot(m_Sysroot);
    const QString port = sysroot.filePath(QStringLiteral("dev/ttyS0"));
    if (!sysroot.mkpath(QStringLiteral("dev")) || !sysroot.mkpath(QStringLiteral("tmp")))
        return false;
    if (!QFile::exists(port) && !QFile::link(m_ReceiverPath, port))
        return false;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), m_Display.isEmpty() ? QStringLiteral("offscreen")
                                                                               : QStringLiteral("xcb"));
    if (!m_Display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), m_Display);
    environment.insert(QStringLiteral("AGTERM_SYSROOT"), m_Sysroot);
    environment.insert(QStringLiteral("AGTERM_INTERNAL_DRIVE"), m_Drive);
    environment.insert(QStringLiteral("AGTERM_DRIVE_SPACE"), TestSupport::ConsoleDriveSpace);
    m_RemoteView.Hand(environment);
    environment.insert(QStringLiteral("TMPDIR"), sysroot.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_Bus.GetAddress());
    TestSupport::HandDriveGuard(environment, {TestSupport::StickOf(m_Sysroot)});
    m_Process.setProcessEnvironment(environment);
    m_Process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/agterm"), QStringList());
    if (!m_Process.waitForStarted(60000))
        return false;
    // Generous: a loaded machine, or one emulated, starts it slowly (in the CAN machine on a
    // busy host over two minutes); a console that ends meanwhile has failed at once.
    TestSupport::WaitUntil(
        [this] { return QFile::exists(PowerDownMarker()) || m_Process.state() == QProcess::NotRunning; }, 600000);
    return QFile::exists(PowerDownMarker()) && m_Process.state() != QProcess::NotRunning;
}

bool ConsoleProcess::Signal(int signal)
{
    // A process that has ended has no id: kill(0) would signal the test's whole group.
    const qint64 pid = m_Process.processId();
    if (pid > 0)
        ::kill(pid_t(pid), signal);
    return m_Process.waitForFinished(30000);
}

QString ConsoleProcess::UserLog() const
{
    return QString::fromUtf8(TestSupport::ReadFile(QDir(m_Drive).filePath(QStringLiteral("UserLog.txt"))));
}

QString ConsoleProcess::PowerDownMarker() const
{
    return QDir(m_Drive).filePath(QStringLiteral(".incorrect-power-down"));
}
