#ifndef TSERIALPORT_H
#define TSERIALPORT_H

#include "TPort.h"

#include <QMutex>

#include <termios.h>

class QSocketNotifier;

// A serial device in raw mode, 8 data bits, no parity, one stop bit. The device is
// opened, configured and watched in the thread the port lives in: open and close only
// ask for it, so a caller on another thread learns the outcome through IsOpen. Readers
// are told through ReadDataReady when bytes arrive.
class TSerialPort : public TPort
{
    Q_OBJECT

public:
    // With notify, arriving bytes are announced and every write is reported; with
    // drainOnClose, closing waits until the device has sent what it was given.
    TSerialPort(bool notify, bool drainOnClose);
    ~TSerialPort() override;

    // Asks for the device to be opened at the given speed and answers true at once.
    bool open(const QString &name, int baud) override;
    bool close() override;
    // The bytes read (0 when none are waiting), or -1 when closed or on an error.
    int Read(char *buffer, int size) override;
    // The bytes written (0 when the device would block), or -1 when closed or on an error.
    int Write(const char *data, int length) override;

signals:
    // The count is the size of the block a reader should ask for, not the bytes waiting.
    void ReadDataReady(int NumberOfBytesTransferred);
    void WriteDataCompleted(int NumberOfBytesTransferred);
    void CloseInternal();
    void OpenInternal(QString portName, int baud);

public slots:
    void readData(int handle);
    void OnCloseInternal();
    void OnOpenInternal(QString portName, int baud);

private:
    void ApplySettings();
    void CreateReadNotifier();

    int m_fd = -1;
    termios m_savedSettings {};
    termios m_settings {};
    QSocketNotifier *m_readNotifier = nullptr;
    const bool m_notify;
    QMutex m_readMutex;
    QMutex m_writeMutex;
    const bool m_drainOnClose;
};

#endif
