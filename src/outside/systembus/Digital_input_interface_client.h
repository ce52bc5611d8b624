#ifndef DIGITAL_INPUT_INTERFACE_CLIENT_H
#define DIGITAL_INPUT_INTERFACE_CLIENT_H

#include <QDBusAbstractInterface>
#include <QDBusPendingCall>

// Client of one of the console's digital inputs, served by the console's system service.
class Digital_input_interface_client : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    static const char *staticInterfaceName() { return "com.belvor.system.device.io.input.digital"; }

    // Only signals sent by the owner of service are heard.
    Digital_input_interface_client(const QString &service, const QString &path, const QDBusConnection &connection,
                                   QObject *parent = nullptr);

    // Whether the input is on: the reply, which comes later, holds one bool. It is left
    // to the caller to judge, so that a service that answers with another type is heard.
    QDBusPendingCall is_on();

signals:
    // The input changed; the new state.
    void changed(bool on);
};

#endif
