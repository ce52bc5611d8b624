/*
 * Tracks the master switch through a console digital input on the system D-Bus and passes its
 * state on while a parameter asks for it. Construction disables the matching output, subscribes to
 * input changes and reads the first state; later changes arrive in OnSwitchStatusChanged.
 */
#include "TMasterSwitchViaConsole.h"

#include "ConsoleBusCall.h"
#include "Digital_input_interface_client.h"
#include "Digital_output_interface_client.h"
#include "TConfigManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace {

// Parameter 6513: the master switch follows the console's input (master switch setup).
constexpr EParamID FollowConsoleInputParam = EParamID(6513);

// The output and the input share this channel number.
constexpr int MasterSwitchChannel = 1;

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
    m_output = new Digital_output_interface_client(ConsoleBus::ServiceName(),
                                                   ConsoleBus::DigitalOutputPath(MasterSwitchChannel), bus);
    // The result is ignored, so set-up goes on even if disabling fails.
    QDBusPendingCall disabling = m_output->disable();
    ConsoleBus::WaitForAnswer(disabling);

    m_input = new Digital_input_interface_client(ConsoleBus::ServiceName(), ConsoleBus::DigitalInputPath(MasterSwitchChannel),
                                                 bus);
    // Subscribing before the first read leaves no gap in which a change could be missed.
    ConsoleBus::SubscribeInputChanged(m_input->connection(), MasterSwitchChannel, this, SLOT(OnSwitchStatusChanged(bool)));

    QDBusPendingCall reading = m_input->is_on();
    // Off is the fallback when the call fails or its reply carries no arguments.
    m_switchOn = false;
    if (ConsoleBus::WaitForAnswer(reading)) {
        const QList<QVariant> arguments = reading.reply().arguments();
        m_switchOn = !arguments.isEmpty() && ConsoleBus::ToBool(arguments.first());
    }
}

void TMasterSwitchViaConsole::DisconnectFromConsole()
{
    delete m_output;
    m_output = nullptr;
    delete m_input;
    m_input = nullptr;
}

// The parameter is read at each report, while m_switchOn is updated regardless, so a report after
// following is turned on gives the latest state.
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
