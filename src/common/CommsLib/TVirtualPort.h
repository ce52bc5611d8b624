#ifndef TVIRTUALPORT_H
#define TVIRTUALPORT_H

#include "TPort.h"

#include <memory>

class TCommBuffer;

// An in-memory port: other code pushes bytes in with AddData (the steering link relays
// the receiver's data this way) and the reader takes them with Read, told through the
// same signal as on a serial port. It stays open from its first open on.
class TVirtualPort : public TPort
{
    Q_OBJECT

public:
    TVirtualPort();
    ~TVirtualPort() override;

    bool open(const QString &name, int parameter) override;
    // The bytes taken (0 when none are waiting or before open).
    int Read(char *buffer, int size) override;
    // Bytes enter only through AddData: calling this is a programming error and stops
    // the program.
    int Write(const char *data, int length) override;

    // Stores the whole block or, when it does not fit or the port is not open yet,
    // nothing. Any thread may add.
    bool AddData(const char *data, int length);
    static void AddDataToPort(TVirtualPort *port, const char *data, int length);

signals:
    // Emitted in the adding thread, with no lock held.
    void ReadDataReady(int NumberOfBytesTransferred);

private:
    std::unique_ptr<TCommBuffer> m_buffer;
};

#endif
