#include "TSteeringEngageViaConsole.h"

#include "ConsoleBusCall.h"
#include "Digital_input_interface_client.h"
#include "Digital_output_interface_client.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QTimer>

namespace {

// The steering setup's engage source: "Virtual and External Console Input".
constexpr EParamID ExternalConsoleInputParam = EParamID(12911);

constexpr int EngageChannel = 2;

} // namespace

TSteeringEngageViaConsole *TSteeringEngageViaConsole::Instance()
{
    static TSteeringEngageViaConsole instance;
    return &instance;
}

TSteeringEngageViaConsole::TSteeringEngageViaConsole()
{
    // The first call comes from the permanent toolbar's constructor, while the screens are
    // being built: the bounded wait, which runs the event loop, waits for the loop.
    QTimer::singleShot(0, this, &TSteeringEngageViaConsole::ConnectToConsole);
}

TSteeringEngageViaConsole::~TSteeringEngageViaConsole()
{
    // The one object goes at program exit, after the application and its bus connection:
    // the clients went when the application's loop ended.
    if (QCoreApplication::instance())
        DisconnectFromConsole();
}

void TSteeringEngageViaConsole::ConnectToConsole()
{
    // Clients left until static destruction would outlive the bus connection they use.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &TSteeringEngageViaConsole::DisconnectFromConsole,
                Qt::UniqueConnection);
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::LegalAcknowledged, this, &TSteeringEngageViaConsole::OnLegalAcknowledged);

    const QDBusConnection bus = QDBusConnection::systemBus();
    m_output = new Digital_output_interface_client(ConsoleBus::ServiceName(),
                                                   ConsoleBus::DigitalOutputPath(EngageChannel), bus);
    QDBusPendingCall disabling = m_output->disable();
    ConsoleBus::WaitForAnswer(disabling);

    m_input = new Digital_input_interface_client(ConsoleBus::ServiceName(), ConsoleBus::DigitalInputPath(EngageChannel),
                                                 bus);
    ConsoleBus::SubscribeInputChanged(m_input->connection(), EngageChannel, this, SLOT(OnPushbuttonStatusChanged(bool)));
}

void TSteeringEngageViaConsole::DisconnectFromConsole()
{
    delete m_input;
    m_input = nullptr;
    delete m_output;
    m_output = nullptr;
}

void TSteeringEngageViaConsole::OnPushbuttonStatusChanged(bool isAsserted)
{
    if (!isAsserted || !m_legalAcknowledged)
        return;
    if (ConfigManager && ConfigManager->GetParam(ExternalConsoleInputParam).toBool())
        emit EngagedStatusChanged();
}

void TSteeringEngageViaConsole::OnLegalAcknowledged()
{
    m_legalAcknowledged = true;
}
