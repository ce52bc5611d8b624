#ifndef TWIRELESSNETWORKMANAGER_H
#define TWIRELESSNETWORKMANAGER_H

#include "WirelessNetworkTypes.h"

#include <QObject>
#include <QString>
#include <QTimer>

class TAppFeatures;
class TWirelessNetworkConnection;
class TWirelessNetworkHotSpot;
class TWirelessNetworkScan;
class TWirelessNetworkSignal;
class TWirelessNetworkTools;

// The one way the console uses its Wi-Fi adaptor: scans, joining a network as a client,
// the console's own hot spot, and a watch every five seconds on the adaptor, the signal
// and the client link.
class TWirelessNetworkManager : public QObject
{
    Q_OBJECT

public:
    TWirelessNetworkManager(TAppFeatures *features, const QString &interfaceName);
    ~TWirelessNetworkManager() override;

    virtual void Start();
    // Blocks until the scanner's thread has ended; emits nothing.
    virtual void Stop();
    // False while a scan runs; else the scan is begun and ends with ScanComplete.
    virtual bool StartScan();
    virtual bool IsScanning() const;
    virtual TWirelessAccessPoints GetAccessPoints() const;
    virtual bool Connect(const QString &ssid, int encryption, const QString &key);
    virtual bool StartHotSpot(const QString &ssid, const QString &address, int dhcpStart, int dhcpEnd, int channel,
                              int encryption, const QString &key);
    virtual void Disconnect();
    virtual bool IsAdaptorPresent() const;
    virtual bool IsBusy() const;
    virtual bool IsActive() const;
    virtual bool IsDisconnecting() const;
    virtual int GetSignalQuality() const;
    virtual int GetSignalLevel() const;
    // The smaller of the published quality and level, 0 to 100.
    virtual int GetSignalStrength() const;
    // The key rules and the default credentials; owned by the manager.
    virtual TWirelessNetworkTools *GetTools() const;
    virtual bool IsClientModeOn() const;
    virtual bool IsHotSpotModeOn() const;

signals:
    void ScanComplete(EWirelessNetworkError error);
    void WirelessConnectionComplete(EWirelessNetworkError error);
    void WirelessHotSpotComplete(EWirelessNetworkError error);
    void WirelessDisconnectComplete();
    bool WirelessDisconnecting(bool is_disconnecting);
    void WirelessConnectionLost(bool is_lost);
    void WirelessAdaptorPresent(bool is_present);
    void SignalQualityChanged(int quality);
    void SignalLevelChanged(int level);

public slots:
    void OnWirelessConnectionComplete(EWirelessNetworkError error);
    void OnScanComplete(int error);
    void OnMonitorConnection();
    void OnWirelessDisconnectComplete();

private:
    void PublishSignal(int quality, int level);

    bool m_started = false;
    QTimer m_monitorTimer;
    bool m_linkUp = false;
    bool m_adaptorPresent = false;
    int m_quality = 0;
    int m_level = 0;
    bool m_scanning = false;
    TWirelessAccessPoints m_accessPoints;
    TWirelessNetworkTools *m_tools = nullptr;
    TWirelessNetworkConnection *m_connection = nullptr;
    TWirelessNetworkHotSpot *m_hotSpot = nullptr;
    TWirelessNetworkScan *m_scanner = nullptr;
    TWirelessNetworkSignal *m_signal = nullptr;
    TAppFeatures *const m_features;
};

#endif
