/*
 * Mirrors one console input as a remembered on/off state and passes its changes on as a Qt signal.
 * Construction disables the output of the same channel, subscribes to the input and then reads its
 * present state; after that the slot alone updates the state.
 */
#include "TReverseSwitchViaConsole.h"

#include "ConsoleBusCall.h"
#include "Digital_input_interface_client.h"
#include "Digital_output_interface_client.h"

#include <QDBusConnection>
#include <QDBusPendingCall>

namespace {

constexpr int ReverseChannel = 3;

} // namespace

TReverseSwitchViaConsole::TReverseSwitchViaConsole(QObject *parent)
    : QObject(parent)
{
    // A virtual call in a constructor runs this class's own version, not an override.
    ConnectToConsole();
}

TReverseSwitchViaConsole::~TReverseSwitchViaConsole()
{
    DisconnectFromConsole();
}

void TReverseSwitchViaConsole::ConnectToConsole()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    m_output = new Digital_output_interface_client(ConsoleBus::ServiceName(),
                                                   ConsoleBus::DigitalOutputPath(ReverseChannel), bus);
    QDBusPendingCall disabling = m_output->disable();
    ConsoleBus::WaitForAnswer(disabling);

    m_input = new Digital_input_interface_client(ConsoleBus::ServiceName(), ConsoleBus::DigitalInputPath(ReverseChannel),
                                                 bus);
    // Subscribing before the first read leaves no gap in which a change could go unnoticed.
    ConsoleBus::SubscribeInputChanged(m_input->connection(), ReverseChannel, this, SLOT(OnSwitchStatusChanged(bool)));
    m_switchOn = ReadSwitchState();
}

bool TReverseSwitchViaConsole::ReadSwitchState()
{
    QDBusPendingCall reading = m_input->is_on();
    // A failed call counts as off, as does an empty reply below.
    if (!ConsoleBus::WaitForAnswer(reading))
        return false;
    const QList<QVariant> arguments = reading.reply().arguments();
    return !arguments.isEmpty() && ConsoleBus::ToBool(arguments.first());
}

void TReverseSwitchViaConsole::DisconnectFromConsole()
{
    delete m_input;
    // Null pointers make a second disconnect, such as the destructor's, harmless.
    m_input = nullptr;
    delete m_output;
    m_output = nullptr;
}

void TReverseSwitchViaConsole::OnSwitchStatusChanged(bool isSwitchOn)
{
    // Stored before the signal, so a directly connected slot that asks IsSwitchOn gets the new
    // state.
    m_switchOn = isSwitchOn;
    emit SwitchStatusChanged(isSwitchOn);
}
