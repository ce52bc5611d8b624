#ifndef POWER_BUTTON_INTERFACE_CLIENT_H
#define POWER_BUTTON_INTERFACE_CLIENT_H

#include <QDBusAbstractInterface>

// Client of the system service that reports the console's power button.
class Power_button_interface_client : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    static const char *staticInterfaceName() { return "com.belvor.system.power.button"; }

    // Only signals sent by the owner of service are heard.
    Power_button_interface_client(const QString &service, const QString &path, const QDBusConnection &connection,
                                  QObject *parent = nullptr);

signals:
    // The button was pressed briefly; duration in milliseconds.
    void short_press(int duration);
};

#endif
