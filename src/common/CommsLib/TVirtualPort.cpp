/*
 * Passes bytes between parts of the program through a buffer: AddData stores them and announces
 * their number, and Read takes them out. A closed port accepts and yields nothing, and calling
 * Write ends the program.
 */
#include "TVirtualPort.h"

#include "TCommBuffer.h"

#include <QReadLocker>
#include <QWriteLocker>

namespace {

constexpr int BufferCapacity = 1024;

} // namespace

TVirtualPort::TVirtualPort()
{
    QWriteLocker locker(&m_lock);
    m_isOpen = false;
    m_buffer = std::make_unique<TCommBuffer>(BufferCapacity);
}

TVirtualPort::~TVirtualPort()
{
    QWriteLocker locker(&m_lock);
    m_isOpen = false;
    m_buffer.reset();
}

bool TVirtualPort::open(const QString &name, int parameter)
{
    QWriteLocker locker(&m_lock);
    m_name = name;
    m_parameter = parameter;
    m_isOpen = true;
    return m_isOpen;
}

int TVirtualPort::Read(char *buffer, int size)
{
    QReadLocker locker(&m_lock);
    return m_isOpen ? m_buffer->Read(buffer, size) : 0;
}

int TVirtualPort::Write(const char *, int)
{
    qFatal("TVirtualPort::Write called: bytes enter a virtual port only through AddData");
}

bool TVirtualPort::AddData(const char *data, int length)
{
    bool stored = false;
    {
        // The read lock is enough here, as it only has to keep the port open and the buffer in
        // existence while the bytes are stored.
        QReadLocker locker(&m_lock);
        if (!m_isOpen)
            return false;
        stored = m_buffer->Write(data, length);
    }
    // After the lock, so a reader woken directly may take the bytes at once.
    if (stored)
        emit ReadDataReady(length);
    return stored;
}

void TVirtualPort::AddDataToPort(TVirtualPort *port, const char *data, int length)
{
    if (port)
        port->AddData(data, length);
}
