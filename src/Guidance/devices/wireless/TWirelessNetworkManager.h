#ifndef TWIRELESSNETWORKMANAGER_H
#define TWIRELESSNETWORKMANAGER_H

#include <QObject>
#include <QString>

class TAppFeatures;

// The console's wireless network adaptor: joining networks, the hot spot and the
// connection watch.
class TWirelessNetworkManager : public QObject
{
    Q_OBJECT

public:
    TWirelessNetworkManager(TAppFeatures *features, const QString &interfaceName);

    QString GetInterfaceName() const { return m_interfaceName; }
    virtual void Start();

signals:
    void WirelessConnectionLost(bool is_lost);

private:
    const QString m_interfaceName;

public:
    // The adaptor's link quality in percent as the kernel reports it
    // ("/proc/net/wireless"); 0 while the adaptor has no link or is not listed.
    virtual int GetSignalStrength() const;
};

#endif
