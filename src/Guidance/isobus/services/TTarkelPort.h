#ifndef TTARKELPORT_H
#define TTARKELPORT_H

#include "TPort.h"

// The byte port of one Tarkel ECU, carried in single frames over the implement bus by
// the console's single-frame link. It lives in the thread of the ECU's logic.
class TTarkelPort : public TPort
{
    Q_OBJECT

public:
    // ecuName: the ECU's 64-bit ISO NAME.
    explicit TTarkelPort(quint64 ecuName);

    quint64 GetECUName() const { return m_ECUName; }

    // The ECU is reached only while the link is on the bus; until then the port cannot
    // open, reads nothing and writes nothing.
    bool open(const QString &name, int parameter) override;
    int Read(char *buffer, int size) override;
    int Write(const char *data, int length) override;

public slots:
    // The port's thread ended: nothing more is read or written.
    void OnThreadFinished();

private:
    const quint64 m_ECUName;
};

#endif
