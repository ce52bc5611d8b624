/*
 * Drives a terminal device through a file descriptor. The open and close requests travel as
 * signals to slots in the port's thread, which change the descriptor under the write lock, while
 * Read and Write use it under the read lock from any thread. With notify set, a socket notifier
 * calls readData, which announces waiting bytes.
 */
#include "TSerialPort.h"

#include "TSystemRoot.h"

#include <QMutexLocker>
#include <QReadLocker>
#include <QSocketNotifier>
#include <QWriteLocker>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Speeds the devices support; everything else runs at the receivers' usual 19200.
speed_t SpeedFor(int baud)
{
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200:
    case 128000: return B115200;
    case 230400:
    case 256000: return B230400;
    default: return B19200;
    }
}

// A would-block answer of the non-blocking device means no bytes, not a failure.
int Outcome(ssize_t result, const QString &name)
{
    if (result >= 0)
        return static_cast<int>(result);
    if (errno == EAGAIN)
        return 0;
    perror(name.toLocal8Bit().constData());
    return -1;
}

} // namespace

TSerialPort::TSerialPort(bool notify, bool drainOnClose)
    : m_notify(notify), m_drainOnClose(drainOnClose)
{
    {
        QWriteLocker locker(&m_lock);
        m_isOpen = false;
        m_parameter = 19200;
    }
    // Automatic connections: a call from the port's own thread opens at once, a call
    // from any other thread is carried out later in the port's thread.
    connect(this, &TSerialPort::OpenInternal, this, &TSerialPort::OnOpenInternal);
    connect(this, &TSerialPort::CloseInternal, this, &TSerialPort::OnCloseInternal);
}

TSerialPort::~TSerialPort()
{
    // Calls the slot directly, because a queued signal would not be delivered once the object is
    // gone.
    OnCloseInternal();
}

bool TSerialPort::open(const QString &name, int baud)
{
    emit OpenInternal(name, baud);
    return true;
}

bool TSerialPort::close()
{
    emit CloseInternal();
    return true;
}

int TSerialPort::Read(char *buffer, int size)
{
    // The shared lock keeps the descriptor from being closed during the call. The separate mutexes
    // allow one read and one write at the same time, but not two reads.
    QReadLocker locker(&m_lock);
    QMutexLocker reading(&m_readMutex);
    if (m_fd == -1)
        return -1;
    return Outcome(::read(m_fd, buffer, size), m_name);
}

int TSerialPort::Write(const char *data, int length)
{
    QReadLocker locker(&m_lock);
    QMutexLocker writing(&m_writeMutex);
    const int result = m_fd == -1 ? -1 : Outcome(::write(m_fd, data, length), m_name);
    if (m_notify)
        emit WriteDataCompleted(result);
    return result;
}

void TSerialPort::readData(int handle)
{
    bool ours = false;
    {
        QReadLocker locker(&m_lock);
        // Ignores an activation for a descriptor that has since been closed or replaced. The lock
        // is released before the signal, so a directly connected reader may call Read.
        ours = m_fd != -1 && handle == m_fd;
    }
    if (ours)
        emit ReadDataReady(1024);
}

void TSerialPort::OnCloseInternal()
{
    QWriteLocker locker(&m_lock);
    if (m_fd != -1) {
        if (m_notify && m_readNotifier) {
            // The notifier has to go before the descriptor is closed, since the system may give
            // the same number to another file.
            m_readNotifier->setEnabled(false);
            delete m_readNotifier;
            m_readNotifier = nullptr;
        }
        // What was drained has left; flushing the output after it would, on a
        // pseudo-terminal, also throw away what the other end has not read yet.
        if (m_drainOnClose) {
            tcdrain(m_fd);
            tcflush(m_fd, TCIFLUSH);
        } else {
            tcflush(m_fd, TCIOFLUSH);
        }
        tcsetattr(m_fd, TCSANOW, &m_savedSettings);
        ::close(m_fd);
        m_fd = -1;
    }
    m_isOpen = false;
}

void TSerialPort::OnOpenInternal(QString portName, int baud)
{
    // Comes before the lock, because closing takes the same non-recursive lock itself.
    OnCloseInternal();

    QWriteLocker locker(&m_lock);
    m_name = portName;
    m_parameter = baud;
    const QByteArray path = TSystemRoot::Resolve(portName).toLocal8Bit();
    m_fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd == -1) {
        perror(path.constData());
        return;
    }
    // Must precede ApplySettings, so that closing can restore what the device had before.
    tcgetattr(m_fd, &m_savedSettings);
    ApplySettings();
    if (m_notify)
        CreateReadNotifier();
    // Set last, so IsOpen turns true only when the device is configured.
    m_isOpen = true;
}

void TSerialPort::ApplySettings()
{
    std::memset(&m_settings, 0, sizeof m_settings);
    m_settings.c_cflag = CS8 | CREAD | CLOCAL;
    m_settings.c_iflag = IGNPAR;
    m_settings.c_oflag = 0;
    m_settings.c_lflag = 0;
    m_settings.c_cc[VTIME] = 0;
    m_settings.c_cc[VMIN] = 1;

    // m_parameter keeps the requested speed even where the line runs at another: 128000 is set as
    // 115200.
    const speed_t speed = SpeedFor(m_parameter);
    cfsetispeed(&m_settings, speed);
    cfsetospeed(&m_settings, speed);
    tcflush(m_fd, TCIOFLUSH);
    tcsetattr(m_fd, TCSANOW, &m_settings);
}

void TSerialPort::CreateReadNotifier()
{
    if (m_fd == -1 || m_readNotifier)
        return;
    m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_readNotifier, SIGNAL(activated(int)), this, SLOT(readData(int)));
    m_readNotifier->setEnabled(true);
}
