#ifndef DIGITAL_OUTPUT_INTERFACE_CLIENT_H
#define DIGITAL_OUTPUT_INTERFACE_CLIENT_H

#include <QDBusAbstractInterface>
#include <QDBusPendingReply>

// Client of one of the console's digital outputs, served by the console's system service.
class Digital_output_interface_client : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    static const char *staticInterfaceName() { return "com.belvor.system.device.io.output.digital"; }

    Digital_output_interface_client(const QString &service, const QString &path, const QDBusConnection &connection,
                                    QObject *parent = nullptr);

    // Switches the output off; the reply comes later.
    QDBusPendingReply<> disable();
};

#endif
