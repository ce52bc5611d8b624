#include "TWirelessNetworkManager.h"

#include "EFeature.h"
#include "TAppFeatures.h"
#include "TWirelessNetworkConnection.h"
#include "TWirelessNetworkHotSpot.h"
#include "TWirelessNetworkScan.h"
#include "TWirelessNetworkSignal.h"
#include "TWirelessNetworkTools.h"
#include "WirelessDaemons.h"

#include <algorithm>

TWirelessNetworkManager::TWirelessNetworkManager(TAppFeatures *features, const QString &interfaceName)
    : m_features(features)
{
    qRegisterMetaType<EWirelessNetworkError>("EWirelessNetworkError");
    m_tools = new TWirelessNetworkTools(features ? features->GetBrandSpecifics() : nullptr, interfaceName);
    m_scanner = new TWirelessNetworkScan(m_tools);
    m_signal = new TWirelessNetworkSignal(m_tools);
    m_connection = new TWirelessNetworkConnection(m_tools, features);
    m_hotSpot = new TWirelessNetworkHotSpot(m_tools, features);
    m_monitorTimer.setInterval(CONNECTION_MONITOR_TIMEOUT);

    // In this order: a listener hears WirelessDisconnectComplete before
    // WirelessDisconnecting(false), and the link flag is set before a completion is relayed.
    connect(m_connection, &TWirelessNetworkConnection::WirelessConnectionComplete, this,
            &TWirelessNetworkManager::OnWirelessConnectionComplete);
    connect(m_hotSpot, &TWirelessNetworkHotSpot::WirelessConnectionComplete, this,
            &TWirelessNetworkManager::OnWirelessConnectionComplete);
    connect(&m_monitorTimer, &QTimer::timeout, this, &TWirelessNetworkManager::OnMonitorConnection);
    connect(m_connection, &TWirelessNetworkConnection::WirelessConnectionComplete, this,
            &TWirelessNetworkManager::WirelessConnectionComplete);
    connect(m_connection, &TWirelessNetworkConnection::WirelessDisconnectComplete, this,
            &TWirelessNetworkManager::WirelessDisconnectComplete);
    connect(m_hotSpot, &TWirelessNetworkHotSpot::WirelessConnectionComplete, this,
            &TWirelessNetworkManager::WirelessHotSpotComplete);
    connect(m_hotSpot, &TWirelessNetworkHotSpot::WirelessDisconnectComplete, this,
            &TWirelessNetworkManager::WirelessDisconnectComplete);
    connect(m_connection, &TWirelessNetworkConnection::WirelessDisconnectComplete, this,
            &TWirelessNetworkManager::OnWirelessDisconnectComplete);
    connect(m_hotSpot, &TWirelessNetworkHotSpot::WirelessDisconnectComplete, this,
            &TWirelessNetworkManager::OnWirelessDisconnectComplete);
}

TWirelessNetworkManager::~TWirelessNetworkManager()
{
    Stop();
    delete m_hotSpot;
    delete m_connection;
    delete m_signal;
    delete m_scanner;
    delete m_tools;
}

void TWirelessNetworkManager::Start()
{
    if (m_started)
        return;
    m_tools->Start();
    m_adaptorPresent = m_tools->IsAdaptorPresent();
    const bool hotSpotEnabled = m_features && m_features->IsEnabled(EFeature(WirelessDaemons::HotSpotFeature));
    const bool clientEnabled = m_features && m_features->IsEnabled(EFeature(WirelessDaemons::ClientFeature));
    if (!m_adaptorPresent && (hotSpotEnabled || clientEnabled)) {
        m_features->SetEnabled(EFeature(WirelessDaemons::HotSpotFeature), false);
        m_features->SetEnabled(EFeature(WirelessDaemons::ClientFeature), false);
    }
    m_connection->Start();
    m_hotSpot->Start();
    if (!m_adaptorPresent) {
        if (hotSpotEnabled) {
            emit WirelessDisconnecting(true);
            m_hotSpot->Disconnect();
        } else if (clientEnabled) {
            emit WirelessDisconnecting(true);
            m_connection->Disconnect();
        }
    }
    m_scanner->start(QThread::InheritPriority);
    connect(m_scanner, &TWirelessNetworkScan::ScanComplete, this, &TWirelessNetworkManager::OnScanComplete,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    m_monitorTimer.start();
    m_started = true;
}

void TWirelessNetworkManager::Stop()
{
    if (!m_started)
        return;
    m_monitorTimer.stop();
    m_tools->Stop();
    m_connection->Stop();
    m_hotSpot->Stop();
    // No scan may be asked for while the thread ends.
    m_scanning = true;
    m_scanner->Stop();
    m_scanner->wait();
    m_quality = 0;
    m_level = 0;
    m_adaptorPresent = false;
    m_linkUp = false;
    m_scanning = false;
    m_started = false;
}

bool TWirelessNetworkManager::StartScan()
{
    if (m_scanning)
        return false;
    m_scanning = true;
    m_scanner->StartScan();
    return true;
}

bool TWirelessNetworkManager::IsScanning() const
{
    return m_scanning;
}

TWirelessAccessPoints TWirelessNetworkManager::GetAccessPoints() const
{
    return m_accessPoints;
}

bool TWirelessNetworkManager::Connect(const QString &ssid, int encryption, const QString &key)
{
    return m_connection->Connect(ssid, encryption, key);
}

bool TWirelessNetworkManager::StartHotSpot(const QString &ssid, const QString &address, int dhcpStart, int dhcpEnd,
                                           int channel, int encryption, const QString &key)
{
    return m_hotSpot->StartHotSpot(ssid, address, dhcpStart, dhcpEnd, channel, encryption, key);
}

void TWirelessNetworkManager::Disconnect()
{
    if (IsHotSpotModeOn()) {
        emit WirelessDisconnecting(true);
        m_hotSpot->Disconnect();
    } else if (IsActive()) {
        emit WirelessDisconnecting(true);
        m_connection->Disconnect();
    } else {
        emit WirelessDisconnectComplete();
    }
}

bool TWirelessNetworkManager::IsAdaptorPresent() const
{
    return m_tools->IsAdaptorPresent();
}

bool TWirelessNetworkManager::IsBusy() const
{
    return m_connection->IsConnecting() || m_hotSpot->IsStarting();
}

bool TWirelessNetworkManager::IsActive() const
{
    return IsClientModeOn() || IsHotSpotModeOn();
}

bool TWirelessNetworkManager::IsDisconnecting() const
{
    return m_connection->IsDisconnecting() || m_hotSpot->IsDisconnecting();
}

int TWirelessNetworkManager::GetSignalQuality() const
{
    return m_quality;
}

int TWirelessNetworkManager::GetSignalLevel() const
{
    return m_level;
}

int TWirelessNetworkManager::GetSignalStrength() const
{
    return std::min(m_quality, m_level);
}

TWirelessNetworkTools *TWirelessNetworkManager::GetTools() const
{
    return m_tools;
}

bool TWirelessNetworkManager::IsClientModeOn() const
{
    return m_connection->IsConnected() || m_connection->IsConnecting();
}

bool TWirelessNetworkManager::IsHotSpotModeOn() const
{
    return m_hotSpot->IsActive() || m_hotSpot->IsStarting();
}

void TWirelessNetworkManager::OnWirelessConnectionComplete(EWirelessNetworkError error)
{
    if (error != WirelessSuccess)
        m_linkUp = true;
}

void TWirelessNetworkManager::OnScanComplete(int error)
{
    m_accessPoints = m_scanner->GetAccessPoints();
    m_scanning = false;
    emit ScanComplete(EWirelessNetworkError(error));
}

void TWirelessNetworkManager::OnWirelessDisconnectComplete()
{
    emit WirelessDisconnecting(false);
}

void TWirelessNetworkManager::PublishSignal(int quality, int level)
{
    if (quality != m_quality) {
        m_quality = quality;
        emit SignalQualityChanged(quality);
    }
    if (level != m_level) {
        m_level = level;
        emit SignalLevelChanged(level);
    }
}

void TWirelessNetworkManager::OnMonitorConnection()
{
    const bool present = m_tools->IsAdaptorPresent();
    if (present != m_adaptorPresent) {
        m_adaptorPresent = present;
        if (present) {
            emit WirelessConnectionLost(false);
            emit WirelessAdaptorPresent(true);
        } else {
            if (m_connection->IsConnected() || m_hotSpot->IsActive()) {
                Disconnect();
                emit WirelessConnectionLost(true);
            }
            emit WirelessAdaptorPresent(false);
        }
    }

    if (!m_connection->IsConnected() && !m_hotSpot->IsActive()) {
        if (m_quality != 0 || m_level != 0)
            PublishSignal(0, 0);
    } else {
        float quality = 0;
        float level = 0;
        float noise = 0;
        m_signal->ReadSignal(&quality, &level, &noise);
        int q = int(quality);
        int l = int(level);
        if (m_hotSpot->IsActive()) {
            // An access point hears its clients, not one station: any reading counts as full.
            const int both = q > 2 || l > 2 ? 100 : 0;
            q = both;
            l = both;
        }
        PublishSignal(q, l);
        if (m_connection->IsConnected()) {
            if ((m_quality != 0 || m_level != 0) && !m_linkUp) {
                m_linkUp = true;
                emit WirelessConnectionLost(false);
            } else if (m_quality == 0 && m_level == 0 && m_linkUp) {
                m_linkUp = false;
                emit WirelessConnectionLost(true);
            }
        }
    }

    if (!m_tools->HasNetworkAddress() && m_adaptorPresent && (m_connection->IsConnected() || m_hotSpot->IsActive())) {
        m_connection->Start();
        m_hotSpot->Start();
    }
}
