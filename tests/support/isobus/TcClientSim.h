#ifndef TCCLIENTSIM_H
#define TCCLIENTSIM_H

#include "TestCanNode.h"

#include <QMap>
#include <QPair>
#include <QSet>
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
        // The structure label is seven bytes of that value, the localisation label unset.
        Pool &Device(int id, const QString &designator, quint8 structureLabel = 0x01);
        // Labels of seven bytes each, first byte first as the pool holds them.
        Pool &Device(int id, const QString &designator, const QByteArray &structureLabel,
                     const QByteArray &localisationLabel);
        Pool &Element(int id, int type, const QString &designator, int number, int parent,
                      const QVector<int> &children);
        // Settable, with the trigger methods given (bit 0 time, 1 distance, 3 on change,
        // 4 total).
        // presentation: the object id of its value presentation, 0xFFFF for none.
        Pool &ProcessData(int id, quint16 ddi, const QString &designator = QString(), quint8 triggers = 1,
                          int presentation = 0xFFFF);
        Pool &Property(int id, quint16 ddi, qint32 value, const QString &designator = QString(),
                       int presentation = 0xFFFF);
        Pool &ValuePresentation(int id, qint32 offset, float scale, quint8 decimals, const QString &unit);
        QByteArray Bytes() const { return m_bytes; }

    private:
        Pool &Id(const char *kind, int id);
        Pool &Text(const QString &text);
        Pool &Number(quint32 value, int bytes);
        QByteArray m_bytes;
    };

    TcClientSim(const QString &busName, const JIN_name::NAME &name, quint8 address);

    // An implement's pool: the device (element 0) with its area total, booms (elements
    // 1, 2 ...) side by side with their setpoint and actual condensed work states and
    // sections (type 4, 3 m wide each), and a rate channel on the first boom (setpoint and actual
    // volume per area).
    static QByteArray ImplementPool(int booms, int sections, quint8 structureLabel = 0x01);
    // A sprayer as other makers describe theirs: the device (element 0) with its totals
    // (area each second and on request, effective time and volume on request), a connector at the hitch (element 1) and one boom
    // (element 2) 3 m behind it with the setpoint and actual condensed work states and a
    // rate channel, and sections of sectionWidth millimetres in one row across it, each
    // placed by its own offsets (DDIs 134 and 135) and giving its width; the values with
    // the value presentations a farm office shows them by.
    static QByteArray SprayerPool(int sections, int sectionWidth, quint8 structureLabel = 0x01);
    static constexpr int SprayerBoomElement = 2;
    static constexpr int SprayerBoomDistance = 3000;
    // ISO 11783-10 DDIs the implement pool uses.
    static constexpr quint16 SetpointVolumePerArea = 1;
    static constexpr quint16 ActualVolumePerArea = 2;
    static constexpr quint16 TotalArea = 116;
    static constexpr quint16 ActualCondensedWorkState = 161;
    static constexpr quint16 SetpointCondensedWorkState = 290;
    static constexpr quint16 ActualWorkingWidth = 67;
    static constexpr quint16 TotalVolume = 80;
    static constexpr quint16 EffectiveTotalTime = 119;
    static constexpr quint16 LifetimeTotalVolume = 325;
    static constexpr quint16 OffsetX = 134;
    static constexpr quint16 OffsetY = 135;

    // Claims the address, uploads the pool to the task controller at that address and
    // activates it; true once the task controller accepted both. The structure label is
    // asked for first: a task controller that keeps this pool gets no transfer.
    bool Connect(quint8 taskController, const QByteArray &pool);
    // Whether the last Connect transferred the pool.
    bool Transferred() const { return m_transferred; }
    // A connected client that hears no task controller status for the standard's 6 s takes
    // the task controller as gone; when its status comes again the client connects its pool
    // anew (asks for the structure label, transfers or activates) and tells how it went.
    // Stops the task message, as a client does whose implement is switched off.
    void FallSilent() { m_taskTimer.stop(); }

    void SetValue(int element, quint16 ddi, qint32 value) { m_values.insert(qMakePair(element, ddi), value); }
    // Sends a value message of its own, as a client does on a trigger of its pool.
    bool SendValue(int element, quint16 ddi, qint32 value);
    // The value requests the task controller made, and the values it set.
    int Requests() const { return m_requests; }
    QVector<QPair<QPair<int, quint16>, qint32>> SetValues() const { return m_setValues; }
    // The task controller's answer to the pool's activation: 0 accepted; all eight bytes.
    int ActivationError() const { return m_activationError; }
    QByteArray ActivationAnswer() const { return m_activationAnswer; }
    // The measurements the task controller set up: command and value by (element, DDI).
    QMap<QPair<int, quint16>, QPair<int, qint32>> Measurements() const { return m_measurements; }
    qint32 Value(int element, quint16 ddi) const { return m_values.value(qMakePair(element, ddi)); }
    // The values sent on the task controller's measurements so far.
    int MeasuredValuesSent() const { return m_measuredSent; }
    // The last task controller status heard: byte 4 (bit 0 a task is active); -1 none.
    int ServerStatus() const { return m_serverStatus; }

    // The task controller's address now: the client follows its NAME.
    quint8 Server() const { return m_server; }

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override;
    void OnClaim(quint8 address, quint64 name) override;

signals:
    // A value the task controller set.
    void ValueSet(int element, quint16 ddi, qint32 value);
    // The pool connected again after the task controller came back; ok as Connect returns.
    void Reconnected(bool ok);

private:
    // The label request, the transfer where the label differs, the activation.
    bool ConnectPool(const QByteArray &pool);
    bool SendToServer(const QByteArray &data);
    void SendTask();
    void Measure();
    // A value changed: sent at once when the task controller measures it on change.
    void Changed(int element, quint16 ddi, qint32 value);

    quint8 m_server = 0xFF;
    // The task controller's NAME, once its claim at m_server was heard; 0 before.
    quint64 m_serverName = 0;
    QByteArray m_transfer;
    int m_transferAnswer = -1;
    int m_activationError = -1;
    bool m_endOfMessage = false;
    QMap<QPair<int, quint16>, qint32> m_values;
    QVector<QPair<QPair<int, quint16>, qint32>> m_setValues;
    int m_requests = 0;
    QTimer m_taskTimer;
    bool m_transferred = false;
    QByteArray m_label;
    QByteArray m_activationAnswer;
    QMap<QPair<int, quint16>, QPair<int, qint32>> m_measurements;
    QMap<QPair<int, quint16>, qint64> m_lastMeasured;
    QSet<QPair<int, quint16>> m_onChange;
    QTimer m_measureTimer;
    QElapsedTimer m_clock;
    int m_measuredSent = 0;
    int m_serverStatus = -1;
    QByteArray m_pool;
    bool m_connected = false;
    bool m_reconnecting = false;
    QElapsedTimer m_statusHeard;
};

#endif
