#ifndef HARDKEYBOXSIM_H
#define HARDKEYBOXSIM_H

#include "TestCanNode.h"

#include <QTimer>

// A hard-key box: it broadcasts its 8-byte status frame (knob position in byte 1, the
// key bytes 3 and 4) on 0xFF03 every 100 ms while powered, and keeps every frame the
// console sends it on 0xEF00.
class HardKeyBoxSim : public TestCanNode
{
    Q_OBJECT

public:
    // The box maker's NAME with that identity number and instances.
    static JIN_name::NAME BoxName(quint32 identityNumber, quint8 functionInstance = 0, quint8 ecuInstance = 0,
                                  quint16 manufacturer = 294);

    HardKeyBoxSim(const QString &busName, quint32 identityNumber, quint8 address = 0x90);
    explicit HardKeyBoxSim(const QString &busName, const JIN_name::NAME &name, quint8 address = 0x90);

    // Claims the address and starts broadcasting the idle status.
    void PowerOn();
    void SetStatus(const QByteArray &status) { m_status = status; }
    // Broadcasts every ms milliseconds; a spinning knob moves byte 1 on each frame.
    void SetPeriod(int ms, bool knobSpinning = false);
    // One broadcast frame on the box's PGN.
    bool Broadcast(const QByteArray &bytes);
    // The frames addressed to the box on the console's PGN, data only.
    QVector<QByteArray> Commands() const { return m_commands; }

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override;

private:
    QTimer m_timer;
    QByteArray m_status;
    bool m_knobSpinning = false;
    QVector<QByteArray> m_commands;
};

#endif
