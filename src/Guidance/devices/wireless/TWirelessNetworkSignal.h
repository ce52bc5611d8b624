#ifndef TWIRELESSNETWORKSIGNAL_H
#define TWIRELESSNETWORKSIGNAL_H

#include <QObject>

class QByteArray;
class QString;
class TWirelessNetworkTools;

// Reads the adaptor's link quality and signal level as the kernel reports them in
// "/proc/net/wireless", scaled to 0..100.
class TWirelessNetworkSignal : public QObject
{
    Q_OBJECT

public:
    explicit TWirelessNetworkSignal(TWirelessNetworkTools *tools);

    virtual void Start();
    virtual void Stop();
    // False, leaving the outputs as they were, without the file or a line of the
    // interface with its three readings.
    virtual bool ReadSignal(float *quality, float *level, float *noise);

    // The same on the file's content, for a given interface and driver type.
    static bool ParseSignal(const QByteArray &content, const QString &interfaceName, int driverType,
                            float *quality, float *level, float *noise);

private:
    TWirelessNetworkTools *const m_tools;
};

#endif
