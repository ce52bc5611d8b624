#ifndef MMILINKFIXTURE_H
#define MMILINKFIXTURE_H

#include "TConnection.h"
#include "TMMIPort.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

// A hard-key device port whose sent messages are recorded, with one connection that
// reads and writes it, as the hard-key manager sets it up.
struct SMMILink
{
    explicit SMMILink(quint64 deviceName = 0x1a2b3c)
        : port(deviceName,
               [this](quint64, const char *data, int length) {
                   QMutexLocker locker(&sentLock);
                   sent.append(QByteArray(data, length));
                   return true;
               })
        , connection(&port, &port)
    {
    }

    // One device message, handed to the port as the bus does, then announced.
    void Deliver(const QByteArray &message)
    {
        port.ReceiveMessage(message.constData(), message.size());
        QCoreApplication::processEvents();
    }

    QVector<QByteArray> Sent()
    {
        QMutexLocker locker(&sentLock);
        return sent;
    }

    QMutex sentLock;
    QVector<QByteArray> sent;
    TMMIPort port;
    TConnection connection;
};

// A status frame with the knob position and the two key bytes.
inline QByteArray StatusFrame(unsigned char knob, unsigned char keys3 = 0, unsigned char keys4 = 0)
{
    const char bytes[8] = {0, char(knob), 0, char(keys3), char(keys4), 0, 0, 0};
    return QByteArray(bytes, 8);
}

#endif
