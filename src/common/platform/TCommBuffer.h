#ifndef TCOMMBUFFER_H
#define TCOMMBUFFER_H

#include "PlatformExport.h"

#include <QMutex>
#include <QSemaphore>

#include <vector>

// A fixed-capacity byte ring buffer between a producer of bytes and a consumer in
// another thread. Neither side ever waits for room or for data: a write stores all of
// its bytes or none, a read takes whatever is there up to the caller's limit.
//
// Any number of threads may write at once; only one thread reads.
class PLATSHIM_EXPORT TCommBuffer
{
public:
    explicit TCommBuffer(int capacity);
    ~TCommBuffer();

    TCommBuffer(const TCommBuffer &) = delete;
    TCommBuffer &operator=(const TCommBuffer &) = delete;

    // True when all length bytes were stored; false, storing nothing, when fewer are free.
    bool Write(const char *bytes, int length);
    // The number of bytes copied into buffer (at most maxLength; 0 when empty), or -1
    // when the bytes counted as waiting could not be taken.
    int Read(char *buffer, int maxLength);

    int GetUsed() const;
    int GetFree() const;

private:
    // Copies length bytes between the storage at position and outside, across the wrap.
    void CopyIn(int position, const char *bytes, int length);
    void CopyOut(int position, char *buffer, int length) const;

    const int m_Capacity;
    std::vector<char> m_Data;
    QSemaphore m_FreeBytes;
    QSemaphore m_UsedBytes;
    int m_WritePos = 0; // guarded by m_WriteLock
    int m_ReadPos = 0;  // the reader's own
    // Held by a writer from reserving its range until its bytes are copied and counted
    // as readable, so bytes become readable strictly in the order they were reserved.
    QMutex m_WriteLock;
};

#endif
