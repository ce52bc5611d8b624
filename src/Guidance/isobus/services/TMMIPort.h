#ifndef TMMIPORT_H
#define TMMIPORT_H

#include "TPort.h"

#include <QPointer>

#include <memory>

class TCommBuffer;
class TMMI_JIN_Client;

// The byte port of one hard-key box. Reads give the data bytes of the box's frames in
// arrival order; each write leaves as one frame of at most 8 bytes through the link
// that made the port. Open from construction; lives in the hard-key device thread,
// where ReadDataReady is emitted.
class TMMIPort : public TPort
{
    Q_OBJECT

public:
    static constexpr int ReceiveBufferSize = 1024;
    static constexpr int BitRate = 250000;

    // name: the box's NAME text.
    TMMIPort(const QString &name, TMMI_JIN_Client *client);
    // A port deleted by its user leaves its link's table first, so no frame is stored
    // into it afterwards.
    ~TMMIPort() override;

    // Does nothing and answers true.
    bool open(const QString &name, int parameter) override;
    // Up to size bytes of what the box sent; 0 when nothing waits.
    int Read(char *buffer, int size) override;
    // The link's SendToECU: 1 when the frame left, 0 when it did not.
    int Write(const char *data, int length) override;

    // A frame of the box arrived (the link's thread): stored whole and announced, or
    // dropped silently when the buffer has too little room.
    void AppendReceived(const char *data, int length);

signals:
    void ReadDataReady(int NumberOfBytesTransferred);
    void readyRead(int NumberOfBytesTransferred);

public slots:
    // The port's thread ended: the port belongs to no thread any more.
    void OnThreadFinished();
    void readData(int NumberOfBytesTransferred);

private:
    std::unique_ptr<TCommBuffer> m_received;
    // Guarded: the link ends with the ISO manager's run, the device thread's port may stay.
    const QPointer<TMMI_JIN_Client> m_client;
};

#endif
