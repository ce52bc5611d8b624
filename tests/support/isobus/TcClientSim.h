#ifndef TCCLIENTSIM_H
#define TCCLIENTSIM_H

#include "TestCanNode.h"

#include <QMap>
#include <QPair>
#include <QTimer>

// An implement as a client of the console's task controller (ISO 11783-10): it builds
// its device description, uploads it by the transport protocol, activates it, sends its
// task message every second, answers value requests from its own values and keeps the
// values the task controller sets.
class TcClientSim : public TestCanNode
{
    Q_OBJECT

public:
    // A device description in ISO 11783-10 binary form.
    class Pool
    {
    public:
        Pool &Device(int id, const QString &designator);
        Pool &Element(int id, int type, const QString &designator, int number, int parent,
                      const QVector<int> &children);
        Pool &ProcessData(int id, quint16 ddi, const QString &designator = QString());
        Pool &Property(int id, quint16 ddi, qint32 value, const QString &designator = QString());
        QByteArray Bytes() const { return m_bytes; }

    private:
        Pool &Id(const char *kind, int id);
        Pool &Text(const QString &text);
        Pool &Number(quint32 value, int bytes);
        QByteArray m_bytes;
    };

    TcClientSim(const QString &busName, const JIN_name::NAME &name, quint8 address);

    // Claims the address, uploads the pool to the task controller at that address and
    // activates it; true once the task controller accepted both.
    bool Connect(quint8 taskController, const QByteArray &pool);
    // Stops the task message, as a client does whose implement is switched off.
    void FallSilent() { m_taskTimer.stop(); }

    void SetValue(int element, quint16 ddi, qint32 value) { m_values.insert(qMakePair(element, ddi), value); }
    // Sends a value message of its own, as a client does on a trigger of its pool.
    bool SendValue(int element, quint16 ddi, qint32 value);
    // The value requests the task controller made, and the values it set.
    int Requests() const { return m_requests; }
    QVector<QPair<QPair<int, quint16>, qint32>> SetValues() const { return m_setValues; }
    // The task controller's answer to the pool's activation: 0 accepted.
    int ActivationError() const { return m_activationError; }

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override;

private:
    bool SendToServer(const QByteArray &data);
    void SendTask();

    quint8 m_server = 0xFF;
    QByteArray m_transfer;
    int m_transferAnswer = -1;
    int m_activationError = -1;
    bool m_endOfMessage = false;
    QMap<QPair<int, quint16>, qint32> m_values;
    QVector<QPair<QPair<int, quint16>, qint32>> m_setValues;
    int m_requests = 0;
    QTimer m_taskTimer;
};

#endif
