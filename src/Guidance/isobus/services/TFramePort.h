#ifndef TFRAMEPORT_H
#define TFRAMEPORT_H

#include "TPort.h"

#include <QPointer>

#include <memory>

class TCommBuffer;
class TFrameLinkClient;

// The byte port of one peer of a single-frame link. Reads give the data bytes of the
// frames that peer sent, in arrival order; each write leaves as one frame of at most
// 8 bytes through the link that made the port. Open from construction; lives in the
// thread of the peer's comms, where ReadDataReady is emitted.
class TFramePort : public TPort
{
    Q_OBJECT

public:
    static constexpr int ReceiveBufferSize = 1024;
    static constexpr int BitRate = 250000;

    // A port deleted by its user leaves its link's table first, so no frame is stored
    // into it afterwards.
    ~TFramePort() override;

    // Does nothing and answers true.
    bool open(const QString &name, int parameter) override;
    // Up to size bytes of what the peer sent; 0 when nothing waits.
    int Read(char *buffer, int size) override;
    // The link's SendToECU: 1 when the frame left, 0 when it did not.
    int Write(const char *data, int length) override;

    // A frame of the peer arrived (the link's thread): stored whole and announced, or
    // dropped silently when the buffer has too little room.
    void AppendReceived(const char *data, int length);

signals:
    void ReadDataReady(int NumberOfBytesTransferred);
    void readyRead(int NumberOfBytesTransferred);

public slots:
    // The port's thread ended: the port belongs to no thread any more.
    void OnThreadFinished();
    void readData(int NumberOfBytesTransferred);

protected:
    // name: the peer's NAME text.
    TFramePort(const QString &name, TFrameLinkClient *client);

private:
    std::unique_ptr<TCommBuffer> m_received;
    // Guarded: the link ends with the ISO manager's run, its users' ports may stay.
    const QPointer<TFrameLinkClient> m_client;
};

#endif
