#ifndef PSEUDOTERMINAL_H
#define PSEUDOTERMINAL_H

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal standing in for a serial device: the port under test opens the
// slave path, the test plays the device on the master. The test keeps a slave handle
// of its own so the terminal outlives the port and its settings can be read back.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master == -1 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }

    ~PseudoTerminal()
    {
        if (m_master != -1)
            ::close(m_master);
        if (m_slave != -1)
            ::close(m_slave);
    }

    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool IsValid() const { return m_master != -1 && m_slave != -1; }
    QString SlavePath() const { return m_slavePath; }
    int Master() const { return m_master; }

    termios SlaveSettings() const
    {
        termios settings {};
        tcgetattr(m_slave, &settings);
        return settings;
    }

    speed_t SlaveSpeed() const
    {
        const termios settings = SlaveSettings();
        return cfgetospeed(&settings);
    }

    void SetSlaveSettings(const termios &settings) { tcsetattr(m_slave, TCSANOW, &settings); }

    // The whole of bytes, as the port drains the terminal: a full terminal takes part of
    // a write, and the rest follows once there is room. The wait serves this thread's
    // events, for a port that reads in this thread. False when the port took nothing for
    // timeoutMs.
    bool WriteToMaster(const QByteArray &bytes, int timeoutMs = 3000)
    {
        qint64 written = 0;
        QElapsedTimer clock;
        clock.start();
        while (written < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + written, size_t(bytes.size() - written));
            if (n > 0) {
                written += n;
                clock.restart();
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (clock.elapsed() >= timeoutMs)
                return false;
            pollfd watch {m_master, POLLOUT, 0};
            ::poll(&watch, 1, 5);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // What the port wrote, collected until expected bytes came or timeoutMs passed.
    QByteArray ReadFromMaster(int expected, int timeoutMs = 3000)
    {
        QByteArray bytes;
        QElapsedTimer clock;
        clock.start();
        while (bytes.size() < expected && clock.elapsed() < timeoutMs)
            bytes += ReadAvailable(50);
        return bytes;
    }

    // Whatever arrives on the master within waitMs.
    QByteArray ReadAvailable(int waitMs)
    {
        pollfd watch {m_master, POLLIN, 0};
        if (poll(&watch, 1, waitMs) <= 0)
            return QByteArray();
        char chunk[4096];
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        return n > 0 ? QByteArray(chunk, static_cast<int>(n)) : QByteArray();
    }

    // How many bytes wait unread on the slave side.
    int SlaveInput() const
    {
        int waiting = 0;
        return ioctl(m_slave, FIONREAD, &waiting) == 0 ? waiting : -1;
    }

    // Waits until at least bytes wait unread on the slave side (the terminal hands a write
    // on to the slave a moment later), without reading them.
    bool WaitForSlaveInput(int bytes, int timeoutMs = 20000) const
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (SlaveInput() >= bytes)
                return true;
            if (clock.elapsed() >= timeoutMs)
                return false;
            pollfd watch {m_slave, POLLIN, 0};
            ::poll(&watch, 1, 5);
        }
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

#endif
