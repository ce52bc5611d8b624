#include "TMasterSwitchViaConsole.h"

#include "Digital_input_interface_client.h"
#include "Digital_output_interface_client.h"
#include "TConfigManager.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>

namespace {

// Parameter 6513: the master switch follows the console's input (master switch setup).
constexpr EParamID FollowConsoleInputParam = EParamID(6513);
constexpr qint64 ReplyWait = 4999;

const QString &ConsoleService()
{
    static const QString name = QStringLiteral("com.belvor.system");
    return name;
}

const QString &OutputPath()
{
    static const QString path = QStringLiteral("/com/belvor/system/device/io/output/digital/1");
    return path;
}

const QString &InputPath()
{
    static const QString path = QStringLiteral("/com/belvor/system/device/io/input/digital/1");
    return path;
}

const QString &InputInterface()
{
    static const QString name = QString::fromLatin1(Digital_input_interface_client::staticInterfaceName());
    return name;
}

// The console's events go on meanwhile: the reply itself arrives as one of them. A call
// still open after the wait, or answered with an error, counts as no answer.
bool WaitForAnswer(QDBusPendingCall &call)
{
    QElapsedTimer clock;
    clock.start();
    while (!call.isFinished() && clock.elapsed() <= ReplyWait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return call.isFinished() && !call.isError();
}

bool ToBool(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return ToBool(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("v"))
            return ToBool(qdbus_cast<QDBusVariant>(argument).variant());
        bool unpacked = false;
        if (argument.currentSignature() == QLatin1String("b"))
            argument >> unpacked;
        return unpacked;
    }
    return value.canConvert<bool>() && value.toBool();
}

} // namespace

TMasterSwitchViaConsole::TMasterSwitchViaConsole(QObject *parent)
    : QObject(parent)
{
    ConnectToConsole();
}

TMasterSwitchViaConsole::~TMasterSwitchViaConsole()
{
    DisconnectFromConsole();
}

void TMasterSwitchViaConsole::ConnectToConsole()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    m_output = new Digital_output_interface_client(ConsoleService(), OutputPath(), bus);
    QDBusPendingCall disabling = m_output->disable();
    WaitForAnswer(disabling);

    m_input = new Digital_input_interface_client(ConsoleService(), InputPath(), bus);
    m_input->connection().connect(ConsoleService(), InputPath(), InputInterface(), QStringLiteral("changed"), this,
                                  SLOT(OnSwitchStatusChanged(bool)));

    QDBusPendingCall reading = m_input->is_on();
    m_switchOn = false;
    if (WaitForAnswer(reading)) {
        const QList<QVariant> arguments = reading.reply().arguments();
        m_switchOn = !arguments.isEmpty() && ToBool(arguments.first());
    }
}

void TMasterSwitchViaConsole::DisconnectFromConsole()
{
    delete m_output;
    m_output = nullptr;
    delete m_input;
    m_input = nullptr;
}

void TMasterSwitchViaConsole::ReportSwitchStatus()
{
    if (ConfigManager && ConfigManager->GetParam(FollowConsoleInputParam).toBool())
        emit SwitchStatusChanged(m_switchOn);
}

void TMasterSwitchViaConsole::OnSwitchStatusChanged(bool isSwitchOn)
{
    m_switchOn = isSwitchOn;
    ReportSwitchStatus();
}
