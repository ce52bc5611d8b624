#include "TWirelessNetworkHotSpot.h"

#include "ConsoleParams.h"

#include "TConfigManager.h"
#include "TProcessLauncher.h"
#include "TSystemRoot.h"
#include "TWirelessNetworkTools.h"
#include "WirelessConfigFiles.h"
#include "WirelessDaemons.h"

#include <QFile>
#include <QStringList>

namespace {

// The group the console's peers in the cab listen on.
const QString MulticastAddress = QStringLiteral("224.255.255.33");

const QString HostapdConf = QStringLiteral("/tmp/hostapd.conf");
const QString DnsmasqConf = QStringLiteral("/tmp/dnsmasq.conf");
const QString HostapdPid = QStringLiteral("/tmp/hostapd.pid");
const QString DnsmasqPid = QStringLiteral("/tmp/dnsmasq.pid");
const QString HostapdText = QStringLiteral("hostapd-B");
const QString DnsmasqText = QStringLiteral("dnsmasq-C");

QByteArray DnsmasqConfiguration(const QString &interfaceName, const QString &address, int dhcpStart, int dhcpEnd)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    const auto dhcpAddress = [&parts](int last) {
        return QStringLiteral("%1.%2.%3.%4").arg(parts.at(0), parts.at(1), parts.at(2)).arg(last);
    };
    const QStringList lines {
        QStringLiteral("domain-needed"),
        QStringLiteral("bogus-priv"),
        QStringLiteral("no-resolv"),
        QStringLiteral("server=/localnet/") + address,
        QStringLiteral("interface=") + interfaceName,
        QStringLiteral("dhcp-range=") + dhcpAddress(dhcpStart) + QLatin1Char(',') + dhcpAddress(dhcpEnd)
            + QStringLiteral(",12h"),
        QStringLiteral("log-queries"),
    };
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QByteArray HostapdConfiguration(const QString &interfaceName, const QString &ssid, int channel, int encryption,
                                const QString &key, int driverType)
{
    QStringList lines {
        QStringLiteral("interface=") + interfaceName,
        QStringLiteral("ssid=") + ssid,
        QStringLiteral("channel=") + QString::number(channel),
    };
    if (encryption == WirelessOpen) {
        lines << QStringLiteral("auth_algs=1") << QStringLiteral("ieee80211n=1");
    } else if (encryption == WirelessWEP) {
        const QString wepKey = TWirelessNetworkTools::IsValidWEPAsciiKey(key) ? TWirelessNetworkTools::ToHexString(key)
                                                                              : key;
        lines << QStringLiteral("auth_algs=2") << QStringLiteral("wep_default_key=0")
              << QStringLiteral("wep_key0=") + wepKey.toLower();
    } else {
        // WPA 1, WPA2 2, both announced 3.
        const int wpa = encryption == WirelessWPA ? 1 : encryption == WirelessWPA2 ? 2 : 3;
        // No push-button or PIN set-up: nothing on the console offers it, and a PIN is
        // guessed in hours.
        lines << QStringLiteral("wpa=") + QString::number(wpa) << QStringLiteral("wpa_passphrase=") + key
              << QStringLiteral("ieee80211n=1")
              << QStringLiteral("wpa_key_mgmt=WPA-PSK") << QStringLiteral("wpa_pairwise=CCMP")
              << QStringLiteral("wpa_group_rekey=86400");
    }
    if (driverType == 2)
        lines << QStringLiteral("driver=rtl871xdrv") << QStringLiteral("ht_capab=[SHORT-GI-20][SHORT-GI-40][HT40+]");
    else
        lines << QStringLiteral("driver=nl80211");
    lines << QStringLiteral("beacon_int=100") << QStringLiteral("hw_mode=g") << QStringLiteral("wme_enabled=1")
          << QStringLiteral("max_num_sta=8");
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace

TWirelessNetworkHotSpot::TWirelessNetworkHotSpot(TWirelessNetworkTools *tools, TAppFeatures *features)
    : m_tools(tools)
    , m_features(features)
{
    connect(&m_disconnectProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &TWirelessNetworkHotSpot::OnDisconnectSequence);
    connect(&m_disconnectProcess, &QProcess::errorOccurred, this, &TWirelessNetworkHotSpot::OnDisconnectProcessError);
    connect(&m_startProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &TWirelessNetworkHotSpot::OnConnectSequence);
    connect(&m_startProcess, &QProcess::errorOccurred, this, &TWirelessNetworkHotSpot::OnStartProcessError);
}

void TWirelessNetworkHotSpot::Start()
{
    if (m_started)
        Stop();
    using namespace WirelessDaemons;
    if (!m_tools->IsAdaptorPresent() || !IsFeatureOn(m_features, HotSpotFeature)
        || IsFeatureOn(m_features, ClientFeature)) {
        m_started = true;
        return;
    }
    if (DaemonsRun() && m_tools->HasNetworkAddress()) {
        m_active = true;
        m_started = true;
        return;
    }
    // What runs of an earlier access point goes first; the end of that sequence, finding
    // the object not started, brings the hot spot up from the settings.
    BeginDisconnectSequence();
}

void TWirelessNetworkHotSpot::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_active = false;
    m_starting = false;
    m_disconnecting = false;
    m_startStep = 4;
    m_disconnectStep = 4;
    m_address.clear();
    m_startProcess.close();
    m_disconnectProcess.close();
}

bool TWirelessNetworkHotSpot::StartHotSpot(const QString &ssid, const QString &address, int dhcpStart, int dhcpEnd,
                                           int channel, int encryption, const QString &key)
{
    if (!m_started)
        return false;
    if (m_active) {
        m_starting = false;
        emit WirelessConnectionComplete(WirelessHotSpotAlreadyOn);
        return false;
    }
    m_starting = true;
    const EWirelessNetworkError result = SetUpHotSpot(ssid, address, dhcpStart, dhcpEnd, channel, encryption, key);
    if (result == WirelessSuccess)
        return true;
    m_starting = false;
    emit WirelessConnectionComplete(result);
    return false;
}

EWirelessNetworkError TWirelessNetworkHotSpot::SetUpHotSpot(const QString &ssid, const QString &address,
                                                             int dhcpStart, int dhcpEnd, int channel, int encryption,
                                                             const QString &key)
{
    if (!m_tools->IsAdaptorPresent())
        return WirelessNoAdaptor;
    // The settings may come from a backup and the name from anyone's typing: a line
    // break in a value would add directives of its own (dnsmasq's can run a program).
    if (!WirelessConfigFiles::IsSingleLineValue(ssid) || !WirelessConfigFiles::IsSingleLineValue(key)
        || !WirelessConfigFiles::IsDottedIPv4Address(address) || encryption < WirelessOpen
        || encryption > WirelessWPAWPA2)
        return WirelessWaitOrWriteFailed;
    const QString interfaceName = m_tools->GetInterfaceName();
    if (!WirelessConfigFiles::WriteOwnerOnly(TSystemRoot::Resolve(DnsmasqConf),
                                             DnsmasqConfiguration(interfaceName, address, dhcpStart, dhcpEnd))
        || !WirelessConfigFiles::WriteOwnerOnly(
            TSystemRoot::Resolve(HostapdConf),
            HostapdConfiguration(interfaceName, ssid, channel, encryption, key, m_tools->GetDriverType())))
        return WirelessWaitOrWriteFailed;
    m_startStep = 0;
    m_address = address;
    OnConnectSequence();
    return WirelessSuccess;
}

bool TWirelessNetworkHotSpot::IsStarting() const
{
    return m_starting;
}

bool TWirelessNetworkHotSpot::IsActive() const
{
    return m_active;
}

void TWirelessNetworkHotSpot::Disconnect()
{
    if (!m_started)
        return;
    m_active = false;
    BeginDisconnectSequence();
}

bool TWirelessNetworkHotSpot::IsDisconnecting() const
{
    return m_disconnecting;
}

void TWirelessNetworkHotSpot::BringUpFromSettings()
{
    m_started = true;
    StartHotSpot(ConsoleParam(SSIDParam).toString(), ConsoleParam(AddressParam).toString(), ConsoleParam(DhcpStartParam).toInt(),
                 ConsoleParam(DhcpEndParam).toInt(), ConsoleParam(ChannelParam).toInt(), ConsoleParam(EncryptionParam).toInt(),
                 ConsoleParam(KeyParam).toString());
}

bool TWirelessNetworkHotSpot::DaemonsRun() const
{
    return !m_tools->FindProcessId(HostapdPid, HostapdText).isEmpty()
        && !m_tools->FindProcessId(DnsmasqPid, DnsmasqText).isEmpty();
}

void TWirelessNetworkHotSpot::OnConnectSequence()
{
    if (!m_starting)
        return;
    const QString interfaceName = m_tools->GetInterfaceName();
    const int step = m_startStep++;
    switch (step) {
    case 0:
        TProcessLauncher::Start(m_startProcess, QStringLiteral("ifconfig"), {interfaceName, m_address});
        return;
    case 1:
        TProcessLauncher::Start(m_startProcess, QStringLiteral("dnsmasq"),
                                {QStringLiteral("-C"), TSystemRoot::Resolve(DnsmasqConf), QStringLiteral("-x"), TSystemRoot::Resolve(DnsmasqPid)});
        return;
    case 2:
        TProcessLauncher::Start(m_startProcess, QStringLiteral("hostapd"),
                                {QStringLiteral("-B"), TSystemRoot::Resolve(HostapdConf), QStringLiteral("-P"), TSystemRoot::Resolve(HostapdPid)});
        return;
    case 3:
        TProcessLauncher::Start(m_startProcess, QStringLiteral("route"),
                                {QStringLiteral("add"), MulticastAddress, QStringLiteral("dev"), interfaceName});
        return;
    case 4:
        m_starting = false;
        // The daemons put themselves in the background: only their running check tells
        // whether the access point is really up.
        if (!DaemonsRun()) {
            BeginDisconnectSequence();
            emit WirelessConnectionComplete(WirelessNotConfirmed);
            return;
        }
        m_active = true;
        emit WirelessConnectionComplete(WirelessSuccess);
        return;
    default:
        return;
    }
}

void TWirelessNetworkHotSpot::OnStartProcessError(QProcess::ProcessError error)
{
    if (WirelessDaemons::EndsTheStep(error))
        OnConnectSequence();
}

void TWirelessNetworkHotSpot::OnDisconnectProcessError(QProcess::ProcessError error)
{
    if (WirelessDaemons::EndsTheStep(error))
        OnDisconnectSequence();
}

void TWirelessNetworkHotSpot::BeginDisconnectSequence()
{
    if (m_disconnecting)
        return;
    m_disconnecting = true;
    m_disconnectStep = 0;
    OnDisconnectSequence();
}

void TWirelessNetworkHotSpot::OnDisconnectSequence()
{
    if (!m_disconnecting)
        return;
    switch (m_disconnectStep) {
    case 0:
        m_disconnectStep = 1;
        if (WirelessDaemons::StartKill(m_disconnectProcess, *m_tools, HostapdPid, HostapdText))
            return;
        Q_FALLTHROUGH();
    case 1:
        m_disconnectStep = 2;
        if (WirelessDaemons::StartKill(m_disconnectProcess, *m_tools, DnsmasqPid, DnsmasqText))
            return;
        Q_FALLTHROUGH();
    case 2:
        m_disconnectStep = 3;
        TProcessLauncher::Start(m_disconnectProcess, QStringLiteral("ifconfig"),
                                {m_tools->GetInterfaceName(), QStringLiteral("0.0.0.0")});
        return;
    case 3:
        for (const QString &file : {HostapdPid, DnsmasqPid, HostapdConf, DnsmasqConf})
            QFile::remove(TSystemRoot::Resolve(file));
        m_disconnectStep = 4;
        Q_FALLTHROUGH();
    case 4:
        m_disconnecting = false;
        m_disconnectStep = 5;
        if (m_started)
            emit WirelessDisconnectComplete();
        else
            BringUpFromSettings();
        return;
    default:
        return;
    }
}
