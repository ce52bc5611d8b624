#ifndef TTARKELPORT_H
#define TTARKELPORT_H

#include "TPort.h"

#include <QPointer>

#include <memory>

class TCommBuffer;
class TJIN_Client;

// The byte port of one section/rate ECU. Reads give the data bytes of the frames that
// ECU sent, in arrival order; each write leaves as one frame of at most 8 bytes through
// the link that made the port. Open from construction; lives in the thread of the
// ECU's comms, where ReadDataReady is emitted.
class TTarkelPort : public TPort
{
    Q_OBJECT

public:
    static constexpr int ReceiveBufferSize = 1024;
    static constexpr int BitRate = 250000;

    // name: the ECU's NAME text.
    TTarkelPort(const QString &name, TJIN_Client *client);
    // A port deleted by its user leaves its link's table first, so no frame is stored
    // into it afterwards.
    ~TTarkelPort() override;

    // Does nothing and answers true.
    bool open(const QString &name, int parameter) override;
    // Up to size bytes of what the ECU sent; 0 when nothing waits.
    int Read(char *buffer, int size) override;
    // The link's SendToECU: 1 when the frame left, 0 when it did not.
    int Write(const char *data, int length) override;

    // A frame of the ECU arrived (the link's thread): stored whole and announced, or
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
    // Guarded: the link ends with the manager's run, its users' ports may stay.
    const QPointer<TJIN_Client> m_client;
};

#endif
