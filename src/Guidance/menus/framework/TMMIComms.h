#ifndef TMMICOMMS_H
#define TMMICOMMS_H

#include <QMutex>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QThread;
class TCommBuffer;
class TConnection;

// The byte link to the hard-key device: takes each 8-byte CAN message of the device as
// one status frame and sends the console's 8-byte command frames. It lives in the device thread,
// where the bytes arrive; commands are sent in the caller's thread.
class TMMIComms : public QObject
{
    Q_OBJECT

public:
    static constexpr int FrameSize = 8;
    static constexpr int TransmitQueueSize = 1024;
    using Frame = std::array<unsigned char, FrameSize>;

    // The connection stays the caller's; its read port is the device port.
    TMMIComms(TConnection *connection, QThread *thread);
    ~TMMIComms() override;

    // Makes this link the only receiver of the device port's bytes. Nothing without a
    // connection or read port.
    void ConnectPort();
    void SetPortConnected(bool connect);

    // The last complete frame.
    Frame GetFrame() const { return m_ReceiveFrame; }
    // The device's NAME in hexadecimal; empty without a connection.
    QString GetPortName() const;

    // Sends the backlight command 80 FF value FF FF FF FF FF at once. Any thread.
    void SendCommand(unsigned char value);
    void WriteFrame();
    void SendQueuedFrame();

signals:
    // One complete status frame is in place.
    void MMIDataAvailable();

public slots:
    void OnMMIDataAvailable(int count);
    void OnThreadFinished();

private:
    TConnection *const m_Connection;
    Frame m_ReceiveStaging {};
    Frame m_ReceiveFrame {};
    Frame m_CommandFrame {};
    Frame m_TransmitStaging {};
    std::unique_ptr<TCommBuffer> m_TransmitQueue;
    // Commands come from the GUI thread and, after a frame, from the device thread: one
    // frame is filled, queued, taken and written at a time.
    QMutex m_CommandLock;
    QMutex m_SendLock;
};

#endif
