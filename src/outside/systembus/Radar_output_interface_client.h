#ifndef RADAR_OUTPUT_INTERFACE_CLIENT_H
#define RADAR_OUTPUT_INTERFACE_CLIENT_H

#include <QDBusAbstractInterface>
#include <QDBusPendingReply>

// Client of the console's frequency output, served by the console's system service; it
// produces the pulses a radar ground-speed sensor would give.
class Radar_output_interface_client : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    static const char *staticInterfaceName() { return "com.belvor.system.device.io.output.frequency"; }

    Radar_output_interface_client(const QString &service, const QString &path, const QDBusConnection &connection,
                                  QObject *parent = nullptr);

    // Sets the output to frequency pulses per second; the reply, which carries no value,
    // comes later.
    QDBusPendingReply<> set(uint frequency);
};

#endif
