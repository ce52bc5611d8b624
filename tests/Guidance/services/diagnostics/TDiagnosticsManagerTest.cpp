#include "TDiagnosticsManager.h"

#include "ConsoleSystemService.h"
#include "PrivateBus.h"
#include "TWorkerThread.h"
#include "DriveWalkCases.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace diagnostics_manager_test {

namespace {

constexpr char SuiteName[] = "TDiagnosticsManagerTest";

const QString Temperature = QStringLiteral("io/input/temperature/3");
const QString Supply = QStringLiteral("io/input/voltage/0");
const QString Battery = QStringLiteral("io/input/voltage/3");

// The program reaches the system bus through one connection, made on first use: the
// private bus stands for it before any test of the executable touches it.
::testing::Environment *const Environment =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QLatin1String(SuiteName)}));

QString BusAddress()
{
    return SystemBusEnvironment::Address();
}

int CallsOf(const ConsoleSystemService &console, const QString &object, const char *member)
{
    int calls = 0;
    for (const auto &call : console.DeviceCalls(object))
        calls += call.first == QLatin1String(member);
    return calls;
}

// The manager in the central controller's worker thread, as the controller runs it, on a
// system root of the test's own, where the touch-screen driver is missing unless a test
// lays its FIFOs.
class TDiagnosticsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(BusAddress().isEmpty());
        ASSERT_TRUE(m_Root.isValid());
        m_Worker.start(QThread::InheritPriority);
        m_Worker.MoveToThisThread(m_Manager.get());
    }

    void TearDown() override
    {
        m_Manager->Stop();
        m_Worker.Stop();
        m_Worker.wait();
        m_Manager.reset();
    }

    std::unique_ptr<ConsoleSystemService> StartConsole(double temperature, double supply, double battery)
    {
        std::unique_ptr<ConsoleSystemService> console(new ConsoleSystemService(BusAddress()));
        EXPECT_TRUE(console->IsValid());
        console->SetDeviceValue(Temperature, temperature);
        console->SetDeviceValue(Supply, supply);
        console->SetDeviceValue(Battery, battery);
        return console;
    }

    // The manager's bus subscriptions reach the daemon on the program's system bus
    // connection without an answer; the daemon's answer to a later call on that connection
    // shows they are in place, so that a signal sent now reaches the manager.
    static bool WaitUntilSubscribed()
    {
        const QDBusMessage reply = QDBusConnection::systemBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_RootGuard {m_Root.path()};
    TWorkerThread m_Worker {QStringLiteral("MainWorkerThread")};
    std::unique_ptr<TDiagnosticsManager> m_Manager {new TDiagnosticsManager};
};

} // namespace

TEST_F(TDiagnosticsManagerTest, WithoutTheServiceEveryReadingIsZeroAndTheSensitivityNotValid)
{
    m_Manager->Start();
    EXPECT_TRUE(m_Manager->IsStarted());
    EXPECT_EQ(m_Manager->GetTemperature(), 0.0);
    EXPECT_EQ(m_Manager->GetSupplyVoltage(), 0.0);
    EXPECT_EQ(m_Manager->GetBatteryVoltage(), 0.0);
    EXPECT_FALSE(m_Manager->IsTouchSensitivityValid());
    EXPECT_EQ(m_Manager->GetTouchSensitivitySelection(), 0);
}

TEST_F(TDiagnosticsManagerTest, StartReadsEachInputOnceAndSetsItsTimeOut)
{
    const struct
    {
        const char *name;
        QVariant answer;
        double reading;
    } cases[] = {
        {"a double", 21.5, 21.5},
        {"inside a variant", QVariant::fromValue(QDBusVariant(13.75)), 13.75},
        {"a whole number", 12, 12.0},
        {"a text that is no number", QStringLiteral("warm"), 0.0},
        {"an error reply", QVariant(), 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ConsoleSystemService> console = StartConsole(1.0, 2.0, 3.0);
        console->SetDeviceValue(Supply, c.answer);
        m_Manager->Start();
        m_Manager->Start();
        EXPECT_EQ(m_Manager->GetTemperature(), 1.0);
        EXPECT_EQ(m_Manager->GetSupplyVoltage(), c.reading);
        EXPECT_EQ(m_Manager->GetBatteryVoltage(), 3.0);
        for (const QString &object : {Temperature, Supply, Battery}) {
            SCOPED_TRACE(object.toStdString());
            EXPECT_EQ(CallsOf(*console, object, "get_value"), 1) << "a second Start makes no second set of clients";
            ASSERT_TRUE(TestSupport::WaitUntil([&] { return CallsOf(*console, object, "set_time_out") == 1; }));
            EXPECT_EQ(console->DeviceCalls(object).last().second, QVariantList {200u});
        }
        m_Manager->Stop();
        m_Manager->Stop();
        EXPECT_FALSE(m_Manager->IsStarted());
    }
}

TEST_F(TDiagnosticsManagerTest, FollowsEachChangeOfTheConsoleUntilStopped)
{
    const std::unique_ptr<ConsoleSystemService> console = StartConsole(20.0, 12.0, 3.3);
    m_Manager->Stop();
    EXPECT_FALSE(m_Manager->IsStarted()) << "Stop without Start does nothing";
    m_Manager->Start();
    ASSERT_TRUE(WaitUntilSubscribed());
    // The manager's connection may still take the service of the test before for the
    // name's owner (the bus tells it of the new owner in its own time) and pass over what
    // the new one sends: the same values are sent until they arrive.
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        if (m_Manager->GetTemperature() == 35.5 && m_Manager->GetSupplyVoltage() == 13.9
            && m_Manager->GetBatteryVoltage() == 3.1)
            return true;
        console->SendDeviceSignal(Temperature, QStringLiteral("val_changed"), {35.5, false});
        console->SendDeviceSignal(Supply, QStringLiteral("val_changed"), {13.9, true});
        console->SendDeviceSignal(Battery, QStringLiteral("val_changed"), {3.1, false});
        return false;
    }));

    m_Manager->Stop();
    console->SendDeviceSignal(Temperature, QStringLiteral("val_changed"), {50.0, false});
    // Gone past the stopped manager before it listens again; a signal that is delivered
    // after the one that was not shows that it was dropped.
    ASSERT_TRUE(console->WaitUntilSignalsRouted());
    m_Manager->Start();
    ASSERT_TRUE(WaitUntilSubscribed());
    console->SendDeviceSignal(Battery, QStringLiteral("val_changed"), {2.9, false});
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Manager->GetBatteryVoltage() == 2.9; }));
    EXPECT_EQ(m_Manager->GetTemperature(), 20.0) << "read again by the new Start, not the stopped signal";
}

TEST_F(TDiagnosticsManagerTest, KeepsTheLastValidSensitivityOfTheTouchScreenDriver)
{
    ASSERT_TRUE(QDir(m_Root.path()).mkpath(QStringLiteral("dev")));
    const QByteArray in = m_Root.filePath(QStringLiteral("dev/tsdriver-in")).toLocal8Bit();
    const QByteArray out = m_Root.filePath(QStringLiteral("dev/tsdriver-out")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(in.constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(out.constData(), 0600), 0);
    const int commands = ::open(in.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(commands, 0);
    int reports = -1;
    // A device that waits on a pipe's other end fails instead of holding the program up.
    ASSERT_TRUE(DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe(
        {QFile::decodeName(in), QFile::decodeName(out)}, [&] {
            m_Manager->Start();
            return TestSupport::WaitUntil(
                [&] { return (reports = ::open(out.constData(), O_WRONLY | O_NONBLOCK)) >= 0; });
        }))
        << "the device opens the driver once the events of its thread run";

    const QByteArray valid = QByteArray::fromHex("0743" "02050a14" "01");
    ASSERT_EQ(::write(reports, valid.constData(), valid.size()), valid.size());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Manager->IsTouchSensitivityValid(); }));
    EXPECT_EQ(m_Manager->GetTouchSensitivitySelection(), 2);

    const QByteArray invalid = QByteArray::fromHex("0743" "00000000" "00");
    ASSERT_EQ(::write(reports, invalid.constData(), invalid.size()), invalid.size());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_Manager->IsTouchSensitivityValid(); }));
    EXPECT_EQ(m_Manager->GetTouchSensitivitySelection(), 2) << "an invalid report keeps the last level";

    DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({QFile::decodeName(in), QFile::decodeName(out)}, [&] {
        m_Manager->Stop();
        return true;
    });
    char byte = 0;
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return ::read(commands, &byte, 1) == 0; })) << "Stop closes the driver";
    ::close(reports);
    ::close(commands);
}

} // namespace diagnostics_manager_test
