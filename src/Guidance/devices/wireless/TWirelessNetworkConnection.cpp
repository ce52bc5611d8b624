#include "TWirelessNetworkConnection.h"

#include "TProcessLauncher.h"
#include "TSystemRoot.h"
#include "TWirelessNetworkTools.h"
#include "WirelessConfigFiles.h"
#include "WirelessDaemons.h"

#include <QFile>

namespace {

const QString OpenFile = QStringLiteral("/tmp/open.conf");
const QString WEPFile = QStringLiteral("/tmp/wep.conf");
const QString WPAFile = QStringLiteral("/tmp/wpa.conf");
const QString WPA2File = QStringLiteral("/tmp/wpa2.conf");
const QString SupplicantPidFile = QStringLiteral("/tmp/wpa_supplicant.pid");
const QString DhcpPidFile = QStringLiteral("/tmp/udhcpc.pid");
const QString Indent = QStringLiteral("        ");

} // namespace

TWirelessNetworkConnection::TWirelessNetworkConnection(TWirelessNetworkTools *tools, TAppFeatures *features)
    : m_tools(tools)
    , m_features(features)
{
    connect(&m_disconnectProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &TWirelessNetworkConnection::OnDisconnectSequence);
    connect(&m_disconnectProcess, &QProcess::errorOccurred, this,
            &TWirelessNetworkConnection::OnDisconnectProcessError);
    connect(&m_connectProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &TWirelessNetworkConnection::OnConnectProcessFinished);
    connect(&m_connectProcess, &QProcess::errorOccurred, this, &TWirelessNetworkConnection::OnConnectProcessError);
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setInterval(NETWORK_OPERATION_TIMEOUT);
    connect(&m_pollTimer, &QTimer::timeout, this, &TWirelessNetworkConnection::OnConnectSequence);
}

QString TWirelessNetworkConnection::NetworkFilePath(int encryption)
{
    switch (encryption) {
    case WirelessOpen:
        return OpenFile;
    case WirelessWEP:
        return WEPFile;
    case WirelessWPA:
    case WirelessWPAWPA2:
        return WPAFile;
    case WirelessWPA2:
        return WPA2File;
    default:
        return QString();
    }
}

void TWirelessNetworkConnection::Start()
{
    if (m_started)
        Stop();
    using namespace WirelessDaemons;
    if (!m_tools->IsAdaptorPresent() || IsFeatureOn(m_features, HotSpotFeature)
        || !IsFeatureOn(m_features, ClientFeature)) {
        m_started = true;
        return;
    }
    m_ssid = m_tools->GetLastNetworkName();
    if (m_ssid.isEmpty()) {
        m_started = true;
        return;
    }
    m_networkFilePath = NetworkFilePath(m_tools->GetSavedNetworkEncryption(m_ssid));
    if (!m_tools->FindProcessId(SupplicantPidFile, QStringLiteral("wpa_supplicant")).isEmpty()
        && !m_tools->FindProcessId(DhcpPidFile, QStringLiteral("udhcpc-i")).isEmpty() && m_tools->HasNetworkAddress()) {
        m_connected = true;
        m_started = true;
        return;
    }
    // What runs of an earlier connection goes first; the end of that sequence, finding
    // the object not started, joins the remembered network.
    BeginDisconnectSequence();
}

void TWirelessNetworkConnection::Stop()
{
    if (!m_started)
        return;
    m_connecting = false;
    m_connected = false;
    m_hadAddress = false;
    m_unlimitedPolls = false;
    m_disconnecting = false;
    m_connectStep = 0;
    m_disconnectStep = 0;
    m_eventPolls = 0;
    m_addressPolls = 0;
    m_ssid.clear();
    m_networkFilePath.clear();
    m_pollTimer.stop();
    m_connectProcess.close();
    m_disconnectProcess.close();
    m_started = false;
}

bool TWirelessNetworkConnection::Connect(const QString &ssid, int encryption, const QString &key)
{
    if (m_connecting || m_disconnecting || !m_started)
        return false;
    m_connecting = true;
    m_ssid = ssid;
    m_tools->RememberNetwork(ssid, key, encryption);
    ConnectToNetwork(ssid, encryption, key, false);
    return true;
}

bool TWirelessNetworkConnection::IsConnecting() const
{
    return m_connecting;
}

bool TWirelessNetworkConnection::IsConnected() const
{
    return m_connected;
}

void TWirelessNetworkConnection::Disconnect()
{
    if (!m_started)
        return;
    m_ssid.clear();
    BeginDisconnectSequence();
}

bool TWirelessNetworkConnection::IsDisconnecting() const
{
    return m_disconnecting;
}

void TWirelessNetworkConnection::ReconnectToRememberedNetwork()
{
    m_connecting = true;
    m_started = true;
    ConnectToNetwork(m_ssid, m_tools->GetSavedNetworkEncryption(m_ssid), m_tools->GetSavedNetworkKey(m_ssid), true);
}

void TWirelessNetworkConnection::ConnectToNetwork(const QString &ssid, int encryption, const QString &key,
                                                  bool unlimitedPolls)
{
    m_unlimitedPolls = unlimitedPolls;
    m_connectStep = 0;
    m_networkFilePath = NetworkFilePath(encryption);
    // A name heard on the air or a key restored from a backup is written into a file that
    // wpa_supplicant reads line by line: a line break in it would add directives. A type
    // that names no file cannot be joined either; both end the attempt at once.
    if (m_networkFilePath.isEmpty() || !WirelessConfigFiles::IsSingleLineValue(ssid)
        || !WirelessConfigFiles::IsSingleLineValue(key)) {
        EndAttempt(WirelessWaitOrWriteFailed);
        return;
    }
    bool written = false;
    if (encryption == WirelessOpen || encryption == WirelessWEP)
        written = WriteNetworkFile(encryption, key);
    else
        written = WritePassphraseFile(key);
    if (!written) {
        EndAttempt(WirelessWaitOrWriteFailed);
        return;
    }
    OnConnectSequence();
}

bool TWirelessNetworkConnection::WriteNetworkFile(int encryption, const QString &key)
{
    QString text = QStringLiteral("network={\n") + Indent + QStringLiteral("ssid=\"") + m_ssid
        + QStringLiteral("\"\n") + Indent + QStringLiteral("key_mgmt=NONE\n");
    if (encryption == WirelessWEP) {
        const QString wepKey = TWirelessNetworkTools::IsValidWEPAsciiKey(key) ? TWirelessNetworkTools::ToHexString(key)
                                                                              : key;
        text += Indent + QStringLiteral("wep_key0=") + wepKey.toLower() + QLatin1Char('\n');
    }
    text += QStringLiteral("}\n");
    return WirelessConfigFiles::WriteOwnerOnly(TSystemRoot::Resolve(m_networkFilePath), text.toUtf8());
}

// The network block wpa_passphrase derives from the name and the pass phrase; the pass
// phrase goes to it on its standard input, never on its command line. WPA2 takes that
// block with the protocol named.
bool TWirelessNetworkConnection::WritePassphraseFile(const QString &key)
{
    constexpr int PassphraseTimeoutMs = 30000;
    const TProcessLauncher::Result derived =
        TProcessLauncher::Run(QStringLiteral("wpa_passphrase"), {m_ssid}, PassphraseTimeoutMs, QString(),
                              key.toUtf8() + '\n');
    if (!WirelessConfigFiles::WriteOwnerOnly(TSystemRoot::Resolve(WPAFile), derived.output))
        return false;
    if (m_networkFilePath != WPA2File)
        return true;
    QFile block(TSystemRoot::Resolve(WPAFile));
    if (!block.open(QIODevice::ReadOnly))
        return false;
    QByteArray text;
    for (const QByteArray &line : block.readAll().split('\n')) {
        if (!line.isEmpty() && !line.contains('}'))
            text += line + '\n';
    }
    text += Indent.toLatin1() + "proto=RSN\n}\n";
    return WirelessConfigFiles::WriteOwnerOnly(TSystemRoot::Resolve(WPA2File), text);
}

bool TWirelessNetworkConnection::ConnectionLogged() const
{
    QFile log(TSystemRoot::Resolve(LOG_FILE_PATH));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!log.atEnd()) {
        if (log.readLine().contains("CTRL-EVENT-CONNECTED"))
            return true;
    }
    return false;
}

void TWirelessNetworkConnection::OnConnectSequence()
{
    if (!m_connecting)
        return;
    const QString interfaceName = m_tools->GetInterfaceName();
    switch (m_connectStep) {
    case 0:
        m_connectStep = 1;
        TProcessLauncher::Start(m_connectProcess, QStringLiteral("ifconfig"), {interfaceName, QStringLiteral("up")});
        return;
    case 1:
        m_eventPolls = 0;
        m_connectStep = 2;
        TProcessLauncher::Start(m_connectProcess, QStringLiteral("wpa_supplicant"),
                                {QStringLiteral("-Dwext"), QStringLiteral("-i"), interfaceName, QStringLiteral("-c"),
                                 TSystemRoot::Resolve(m_networkFilePath), QStringLiteral("-f"), TSystemRoot::Resolve(LOG_FILE_PATH),
                                 QStringLiteral("-B"), QStringLiteral("-P"), TSystemRoot::Resolve(SupplicantPidFile)});
        return;
    case 2:
        if (!m_unlimitedPolls && ++m_eventPolls > COMPLETE_NETWORK_CONNECTION_RETRYS) {
            EndAttempt(WirelessNotConfirmed);
            return;
        }
        if (!ConnectionLogged()) {
            m_pollTimer.start();
            return;
        }
        m_eventPolls = 0;
        m_connectStep = 3;
        Q_FALLTHROUGH();
    case 3:
        m_connectStep = 4;
        TProcessLauncher::Start(m_connectProcess, QStringLiteral("udhcpc"),
                                {QStringLiteral("-i"), interfaceName, QStringLiteral("-t"), QStringLiteral("25"),
                                 QStringLiteral("-T"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("-S"),
                                 QStringLiteral("-p"), TSystemRoot::Resolve(DhcpPidFile)});
        return;
    case 4:
        if (!m_unlimitedPolls && ++m_addressPolls > OBTAIN_NETWORK_ADDRESS_RETRYS) {
            EndAttempt(WirelessNotConfirmed);
            return;
        }
        if (!m_tools->HasNetworkAddress()) {
            m_pollTimer.start();
            return;
        }
        m_connectStep = 5;
        EndAttempt(WirelessSuccess);
        return;
    default:
        ++m_connectStep;
        return;
    }
}

void TWirelessNetworkConnection::OnConnectProcessFinished(int, QProcess::ExitStatus)
{
    OnConnectSequence();
}

void TWirelessNetworkConnection::OnConnectProcessError(QProcess::ProcessError error)
{
    if (WirelessDaemons::EndsTheStep(error))
        OnConnectSequence();
}

void TWirelessNetworkConnection::OnDisconnectProcessError(QProcess::ProcessError error)
{
    if (WirelessDaemons::EndsTheStep(error))
        OnDisconnectSequence();
}

void TWirelessNetworkConnection::EndAttempt(EWirelessNetworkError error)
{
    if (m_disconnecting)
        return;
    m_pollTimer.stop();
    if (error == WirelessSuccess) {
        m_connecting = false;
        m_eventPolls = 0;
        m_addressPolls = 0;
        m_connected = true;
    } else {
        BeginDisconnectSequence();
        m_eventPolls = 0;
        m_addressPolls = 0;
    }
    emit WirelessConnectionComplete(error);
}

void TWirelessNetworkConnection::BeginDisconnectSequence()
{
    if (m_disconnecting)
        return;
    m_pollTimer.stop();
    m_disconnecting = true;
    m_hadAddress = m_tools->HasNetworkAddress();
    m_disconnectStep = 0;
    m_connecting = false;
    m_connected = false;
    m_eventPolls = 0;
    m_addressPolls = 0;
    OnDisconnectSequence();
}

void TWirelessNetworkConnection::OnDisconnectSequence()
{
    if (!m_disconnecting)
        return;
    switch (m_disconnectStep) {
    case 0:
        m_disconnectStep = 1;
        if (WirelessDaemons::StartKill(m_disconnectProcess, *m_tools, DhcpPidFile,
                                       QStringLiteral("udhcpc-i") + m_tools->GetInterfaceName()))
            return;
        Q_FALLTHROUGH();
    case 1:
        m_disconnectStep = 2;
        if (WirelessDaemons::StartKill(m_disconnectProcess, *m_tools, SupplicantPidFile,
                                       QStringLiteral("wpa_supplicant")))
            return;
        Q_FALLTHROUGH();
    case 2:
        // The log stays: it tells what happened to the attempt.
        for (const QString &file : {OpenFile, WEPFile, WPAFile, WPA2File, DhcpPidFile, SupplicantPidFile})
            QFile::remove(TSystemRoot::Resolve(file));
        m_disconnectStep = 3;
        Q_FALLTHROUGH();
    case 3:
        if (m_hadAddress) {
            m_disconnectStep = 4;
            TProcessLauncher::Start(m_disconnectProcess, QStringLiteral("ifconfig"),
                                    {m_tools->GetInterfaceName(), QStringLiteral("0.0.0.0")});
            return;
        }
        m_disconnectStep = 5;
        FinishDisconnectSequence();
        return;
    default:
        FinishDisconnectSequence();
        return;
    }
}

void TWirelessNetworkConnection::FinishDisconnectSequence()
{
    m_disconnecting = false;
    if (m_started)
        emit WirelessDisconnectComplete();
    else
        ReconnectToRememberedNetwork();
}
