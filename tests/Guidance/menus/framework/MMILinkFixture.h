#ifndef MMILINKFIXTURE_H
#define MMILINKFIXTURE_H

#include "TAlarmManager.h"
#include "TConnection.h"
#include "TMMIPort.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

// A hard-key box port with no link behind it: what the hard-key objects write is
// recorded instead of sent.
class TRecordingMMIPort : public TMMIPort
{
public:
    TRecordingMMIPort()
        : TMMIPort(QStringLiteral("1a2b3c"), nullptr)
    {
    }
    int Write(const char *data, int length) override
    {
        QMutexLocker locker(&sentLock);
        sent.append(QByteArray(data, length));
        return 1;
    }

    QMutex sentLock;
    QVector<QByteArray> sent;
};

// A recording port with one connection that reads and writes it, as the hard-key
// manager sets it up.
struct SMMILink
{
    SMMILink()
        : connection(&port, &port)
    {
    }

    // One box frame, handed to the port as the link does, then announced.
    void Deliver(const QByteArray &message)
    {
        port.AppendReceived(message.constData(), message.size());
        QCoreApplication::processEvents();
    }

    QVector<QByteArray> Sent()
    {
        QMutexLocker locker(&port.sentLock);
        return port.sent;
    }

    TRecordingMMIPort port;
    TConnection connection;
};

// Records what the hard-key objects ask of the alarm manager.
class TCountingAlarmManager : public TAlarmManager
{
public:
    void AddAlarm(TAlarm *alarm) override
    {
        added.append(alarm);
        TAlarmManager::AddAlarm(alarm);
    }
    void ActivateAlarm(TAlarm *alarm) override
    {
        activated.append(alarm);
        TAlarmManager::ActivateAlarm(alarm);
    }
    void DeactivateAlarm(TAlarm *alarm) override
    {
        ++deactivations;
        TAlarmManager::DeactivateAlarm(alarm);
    }

    QVector<TAlarm *> added;
    QVector<TAlarm *> activated;
    int deactivations = 0;
};

// A status frame with the knob position and the two key bytes.
inline QByteArray StatusFrame(unsigned char knob, unsigned char keys3 = 0, unsigned char keys4 = 0)
{
    const char bytes[8] = {0, char(knob), 0, char(keys3), char(keys4), 0, 0, 0};
    return QByteArray(bytes, 8);
}

#endif
