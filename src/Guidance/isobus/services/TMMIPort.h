#ifndef TMMIPORT_H
#define TMMIPORT_H

#include "TPort.h"

#include <functional>
#include <memory>

class TCommBuffer;

// The byte port of one hard-key device on the implement bus. Every status message of
// the device lands in the port's receive buffer; whatever the console writes leaves
// as one message to the device. The port is open from construction and lives in the
// thread of the device's logic, where its readers are told of new bytes.
class TMMIPort : public TPort
{
    Q_OBJECT

public:
    static constexpr int ReceiveBufferSize = 1024;
    static constexpr int MaxMessageLength = 8;

    // Sends one message with these data bytes to the device of that NAME; true when it
    // left. Runs in the writer's thread.
    using SendFunction = std::function<bool(quint64 deviceName, const char *data, int length)>;

    TMMIPort(quint64 deviceName, SendFunction send);
    ~TMMIPort() override;

    quint64 GetDeviceName() const { return m_DeviceName; }

    // The port is open already: it keeps the name and parameter and answers true.
    bool open(const QString &name, int parameter) override;
    bool close() override;
    // Takes up to size bytes of what the device sent.
    int Read(char *buffer, int size) override;
    // Sends the first min(length, 8) bytes as one message to the device: the bytes
    // sent, 0 when nothing left (port closed, device not on the bus).
    int Write(const char *data, int length) override;

    // A message of the device arrived (any thread): its bytes are stored whole or, when
    // the receive buffer is full, not at all.
    void ReceiveMessage(const char *data, int length);

signals:
    // In the receiving thread, for each stored message.
    void readyRead(int count);
    // The same announcement, in the port's own thread.
    void ReadDataReady(int NumberOfBytesTransferred);

public slots:
    // The port's thread ended: nothing more is read or written.
    void OnThreadFinished();

private slots:
    void OnReadyRead(int count);

private:
    const quint64 m_DeviceName;
    const SendFunction m_Send;
    std::unique_ptr<TCommBuffer> m_Received;
};

#endif
