#include "AppProcess.h"
#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString PowerService = QStringLiteral("com.belvor.system");

// Presses the power button as the connection: the short_press signal of the button's
// object.
void PressPowerButton(QDBusConnection &connection)
{
    QDBusMessage press = QDBusMessage::createSignal(QStringLiteral("/com/belvor/system/power/button"),
                                                    QStringLiteral("com.belvor.system.power.button"),
                                                    QStringLiteral("short_press"));
    press << 120;
    connection.send(press);
}

// Starts the console on the bus, lets the connection press the button once the console
// is up, and answers whether the power-down question came up.
QString PowerDownQuestionAfterPressBy(const PrivateBus &bus, const QString &connectionName)
{
    QDBusConnection owner = QDBusConnection::connectToBus(bus.GetAddress(), QStringLiteral("owner"));
    EXPECT_TRUE(owner.isConnected());
    EXPECT_TRUE(owner.registerService(PowerService));
    QDBusConnection presser = connectionName == QLatin1String("owner")
                                  ? owner
                                  : QDBusConnection::connectToBus(bus.GetAddress(), connectionName);

    QTemporaryDir drive;
    QTemporaryDir sysroot;
    QProcessEnvironment environment = AppEnvironment(sysroot.path(), drive.path());
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.GetAddress());
    QProcess console;
    console.setProcessEnvironment(environment);
    console.start(QCoreApplication::applicationDirPath() + QStringLiteral("/agterm_apphost"),
                  {QStringLiteral("powerbutton"), QStringLiteral("2000")});
    EXPECT_TRUE(console.waitForStarted(60000));
    while (!console.canReadLine() && console.waitForReadyRead(10000)) {
    }
    const QByteArray ready = console.readLine();
    EXPECT_EQ(ready.trimmed(), QByteArray("ready 1"));
    PressPowerButton(presser);
    EXPECT_TRUE(console.waitForFinished(15000));
    const QString output = QString::fromLocal8Bit(console.readAllStandardOutput());

    owner.unregisterService(PowerService);
    QDBusConnection::disconnectFromBus(QStringLiteral("owner"));
    if (connectionName != QLatin1String("owner"))
        QDBusConnection::disconnectFromBus(connectionName);
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("confirm_visible ")))
            return line.mid(16);
    }
    return QString();
}

} // namespace

TEST(TVerdaApplicationPowerButton, APressOfThePowerButtonAsksToPowerDown)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.GetAddress().isEmpty());
    EXPECT_EQ(PowerDownQuestionAfterPressBy(bus, QStringLiteral("owner")), QStringLiteral("1"));
}

TEST(TVerdaApplicationPowerButton, APressFromAnotherSenderIsIgnored)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.GetAddress().isEmpty());
    EXPECT_EQ(PowerDownQuestionAfterPressBy(bus, QStringLiteral("intruder")), QStringLiteral("0"));
}
