/*
 * Passes reads to one port and writes to the other, checking on every call that the port is there
 * and open, because it may open or close between calls.
 */
#include "TConnection.h"

#include "TPort.h"

TConnection::TConnection(TPort *readPort, TPort *writePort)
    : m_readPort(readPort), m_writePort(writePort)
{
}

TConnection::~TConnection() = default;

int TConnection::Read(char *buffer, int size)
{
    return m_readPort && m_readPort->IsOpen() ? m_readPort->Read(buffer, size) : 0;
}

int TConnection::Write(const char *data, int length)
{
    return m_writePort && m_writePort->IsOpen() ? m_writePort->Write(data, length) : 0;
}

TPort *TConnection::GetReadPort()
{
    return m_readPort;
}

TPort *TConnection::GetWritePort()
{
    return m_writePort;
}
