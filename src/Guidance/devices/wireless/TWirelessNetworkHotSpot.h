#ifndef TWIRELESSNETWORKHOTSPOT_H
#define TWIRELESSNETWORKHOTSPOT_H

#include "WirelessNetworkTypes.h"

#include <QObject>
#include <QProcess>
#include <QString>

class TAppFeatures;
class TWirelessNetworkTools;

// Makes the adaptor an access point (dnsmasq serving addresses, hostapd, a route for the
// console's multicast group) and takes it down again; adopts an access point that
// outlived a restart of the console software and brings it up from the settings at start.
class TWirelessNetworkHotSpot : public QObject
{
    Q_OBJECT

public:
    TWirelessNetworkHotSpot(TWirelessNetworkTools *tools, TAppFeatures *features);

    virtual void Start();
    virtual void Stop();
    // True when a start was begun; its outcome follows as WirelessConnectionComplete.
    virtual bool StartHotSpot(const QString &ssid, const QString &address, int dhcpStart, int dhcpEnd, int channel,
                              int encryption, const QString &key);
    virtual bool IsStarting() const;
    virtual bool IsActive() const;
    virtual void Disconnect();
    virtual bool IsDisconnecting() const;

    // The hot-spot settings.
    static constexpr int SSIDParam = 14412;
    static constexpr int KeyParam = 14413;
    static constexpr int ChannelParam = 14415;
    static constexpr int EncryptionParam = 14416;
    static constexpr int AddressParam = 14417;
    static constexpr int DhcpStartParam = 14418;
    static constexpr int DhcpEndParam = 14419;

signals:
    void WirelessConnectionComplete(EWirelessNetworkError error);
    void WirelessDisconnectComplete();

private slots:
    void OnConnectSequence();
    void OnDisconnectSequence();
    void OnStartProcessError(QProcess::ProcessError error);
    void OnDisconnectProcessError(QProcess::ProcessError error);

private:
    EWirelessNetworkError SetUpHotSpot(const QString &ssid, const QString &address, int dhcpStart, int dhcpEnd,
                                       int channel, int encryption, const QString &key);
    void BringUpFromSettings();
    void BeginDisconnectSequence();
    bool DaemonsRun() const;

    TWirelessNetworkTools *const m_tools;
    bool m_started = false;
    bool m_active = false;
    bool m_starting = false;
    int m_startStep = 4;
    QString m_address;
    bool m_disconnecting = false;
    int m_disconnectStep = 4;
    QProcess m_startProcess;
    QProcess m_disconnectProcess;
    TAppFeatures *const m_features;
};

#endif
