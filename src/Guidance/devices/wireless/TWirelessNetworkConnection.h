#ifndef TWIRELESSNETWORKCONNECTION_H
#define TWIRELESSNETWORKCONNECTION_H

#include "WirelessNetworkTypes.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

class TAppFeatures;
class TWirelessNetworkTools;

// Joins the adaptor to an access point as a client (wpa_supplicant, then udhcpc) and
// takes it off again; adopts a connection that outlived a restart of the console
// software and joins the network used last at start. Every step is moved on by the end
// of the program before it or by a poll timer, so the owner's event loop never waits.
class TWirelessNetworkConnection : public QObject
{
    Q_OBJECT

public:
    TWirelessNetworkConnection(TWirelessNetworkTools *tools, TAppFeatures *features);

    virtual void Start();
    virtual void Stop();
    // True when an attempt was begun; its outcome follows as WirelessConnectionComplete.
    virtual bool Connect(const QString &ssid, int encryption, const QString &key);
    virtual bool IsConnecting() const;
    virtual bool IsConnected() const;
    virtual void Disconnect();
    virtual bool IsDisconnecting() const;

    // The wpa_supplicant network file for an encryption type; empty for no type.
    static QString NetworkFilePath(int encryption);

signals:
    void WirelessConnectionComplete(EWirelessNetworkError error);
    void WirelessDisconnectComplete();

private slots:
    void OnConnectSequence();
    void OnDisconnectSequence();
    void OnConnectProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void OnConnectProcessError(QProcess::ProcessError error);
    void OnDisconnectProcessError(QProcess::ProcessError error);

private:
    void ReconnectToRememberedNetwork();
    void ConnectToNetwork(const QString &ssid, int encryption, const QString &key, bool unlimitedPolls);
    bool WriteNetworkFile(int encryption, const QString &key);
    bool WritePassphraseFile(const QString &key);
    bool ConnectionLogged() const;
    void EndAttempt(EWirelessNetworkError error);
    void BeginDisconnectSequence();
    void FinishDisconnectSequence();

    bool m_started = false;
    bool m_connecting = false;
    bool m_connected = false;
    int m_connectStep = 0;
    int m_eventPolls = 0;
    int m_addressPolls = 0;
    QProcess m_connectProcess;
    QProcess m_disconnectProcess;
    bool m_hadAddress = false;
    bool m_unlimitedPolls = false;
    int m_disconnectStep = 0;
    bool m_disconnecting = false;
    QString m_ssid;
    QString m_networkFilePath;
    TWirelessNetworkTools *const m_tools;
    TAppFeatures *const m_features;
    // The poll of the connect sequence, stopped with it so that no late poll runs into
    // the next attempt.
    QTimer m_pollTimer;
};

#endif
