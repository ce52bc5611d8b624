#ifndef PRIVATEBUS_H
#define PRIVATEBUS_H

#include <QProcess>
#include <QString>

// A D-Bus daemon of the test's own, standing in for the console's system bus; it is
// stopped when the object goes.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Empty when the daemon could not be started.
    QString GetAddress() const { return m_Address; }

private:
    QProcess m_Daemon;
    QString m_Address;
};

#endif
