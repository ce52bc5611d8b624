#include "PrivateBus.h"

#include "ConsoleSystemService.h"

#include <QDir>

PrivateBus::PrivateBus()
{
    // The session configuration lets every connection own names and send signals. Its
    // socket goes to the tests' temporary folder, not the host's one that it names.
    Start({QStringLiteral("--session"), QStringLiteral("--address=unix:tmpdir=") + QDir::tempPath()});
}

PrivateBus::PrivateBus(const QString &configFile)
{
    Start({QStringLiteral("--config-file=") + configFile});
}

void PrivateBus::Start(const QStringList &arguments)
{
    m_Daemon.start(QStringLiteral("dbus-daemon"),
                   arguments + QStringList{QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // Generous: on a loaded machine, or an emulated one, the daemon takes its time.
    if (!m_Daemon.waitForStarted(60000))
        return;
    while (!m_Daemon.canReadLine() && m_Daemon.waitForReadyRead(60000)) {
    }
    m_Address = QString::fromLocal8Bit(m_Daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_Daemon.terminate();
    if (!m_Daemon.waitForFinished(5000)) {
        m_Daemon.kill();
        m_Daemon.waitForFinished(5000);
    }
}

std::unique_ptr<PrivateBus> SystemBusEnvironment::s_Bus;
int SystemBusEnvironment::s_Users = 0;

SystemBusEnvironment::SystemBusEnvironment(QStringList suites)
    : m_Suites(std::move(suites))
{
}

void SystemBusEnvironment::SetUp()
{
    const ::testing::UnitTest *unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count() && !m_Using; ++i) {
        const ::testing::TestSuite *suite = unit->GetTestSuite(i);
        m_Using = m_Suites.contains(QLatin1String(suite->name())) && suite->test_to_run_count() > 0;
    }
    if (!m_Using)
        return;
    if (s_Users++ == 0) {
        s_Bus.reset(new PrivateBus);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", s_Bus->GetAddress().toLocal8Bit());
        ConsoleSystemService::KeepOwnerFollowedOn(QDBusConnection::systemBus());
    }
}

void SystemBusEnvironment::TearDown()
{
    if (m_Using && --s_Users == 0)
        s_Bus.reset();
    m_Using = false;
}

QString SystemBusEnvironment::Address()
{
    return s_Bus ? s_Bus->GetAddress() : QString();
}
