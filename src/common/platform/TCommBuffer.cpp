#include "TCommBuffer.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

TCommBuffer::TCommBuffer(int capacity)
    : m_Capacity(qMax(capacity, 0))
    , m_Data(std::size_t(m_Capacity))
    , m_FreeBytes(m_Capacity)
{
}

TCommBuffer::~TCommBuffer() = default;

bool TCommBuffer::Write(const char *bytes, int length)
{
    if (length < 0)
        return false;
    if (length == 0)
        return true;

    // Writers that copied outside the lock could release their counts out of order:
    // a later writer finishing first would make an earlier writer's range readable
    // before its bytes were there. Copying under the lock keeps each range unreadable
    // until it is complete; the lock is held only for the copy, never for a wait.
    QMutexLocker lock(&m_WriteLock);
    if (!m_FreeBytes.tryAcquire(length))
        return false;
    const int start = m_WritePos;
    m_WritePos = (start + length) % m_Capacity;
    CopyIn(start, bytes, length);
    m_UsedBytes.release(length);
    return true;
}

int TCommBuffer::Read(char *buffer, int maxLength)
{
    const int available = m_UsedBytes.available();
    if (available < 1 || maxLength < 1)
        return 0;

    const int count = std::min(available, maxLength);
    if (!m_UsedBytes.tryAcquire(count))
        return -1;
    const int start = m_ReadPos;
    m_ReadPos = (start + count) % m_Capacity;
    CopyOut(start, buffer, count);
    m_FreeBytes.release(count);
    return count;
}

int TCommBuffer::GetUsed() const
{
    return m_UsedBytes.available();
}

int TCommBuffer::GetFree() const
{
    return m_FreeBytes.available();
}

void TCommBuffer::CopyIn(int position, const char *bytes, int length)
{
    const int first = std::min(length, m_Capacity - position);
    std::memcpy(m_Data.data() + position, bytes, std::size_t(first));
    std::memcpy(m_Data.data(), bytes + first, std::size_t(length - first));
}

void TCommBuffer::CopyOut(int position, char *buffer, int length) const
{
    const int first = std::min(length, m_Capacity - position);
    std::memcpy(buffer, m_Data.data() + position, std::size_t(first));
    std::memcpy(buffer + first, m_Data.data(), std::size_t(length - first));
}
