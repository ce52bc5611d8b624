#ifndef TWRITERREENTRANTLOCK_H
#define TWRITERREENTRANTLOCK_H

#include <QReadWriteLock>
#include <QThread>

#include <atomic>

// A recursive read-write lock that the thread holding it for writing may also take for
// reading, which a read-write lock alone would wait for forever. Each LockForRead or
// LockForWrite is ended by one Unlock.
class TWriterReentrantLock
{
public:
    void LockForRead() const
    {
        if (HeldForWriteHere()) {
            ++m_ReadsUnderWrite;
            return;
        }
        m_Lock.lockForRead();
    }

    void LockForWrite() const
    {
        m_Lock.lockForWrite();
        m_Writer = QThread::currentThreadId();
        ++m_WriteDepth;
    }

    void Unlock() const
    {
        if (HeldForWriteHere()) {
            if (m_ReadsUnderWrite > 0) {
                --m_ReadsUnderWrite;
                return;
            }
            if (--m_WriteDepth == 0)
                m_Writer = nullptr;
        }
        m_Lock.unlock();
    }

    bool HeldForWriteHere() const { return m_Writer.load() == QThread::currentThreadId(); }
    // The lock itself, for code that takes it with Qt's lockers.
    QReadWriteLock *GetLock() const { return &m_Lock; }

private:
    mutable QReadWriteLock m_Lock {QReadWriteLock::Recursive};
    // The thread holding the write lock, how often it took it and the read locks it took
    // meanwhile; written only by that thread while it holds the lock.
    mutable std::atomic<Qt::HANDLE> m_Writer {nullptr};
    mutable int m_WriteDepth = 0;
    mutable int m_ReadsUnderWrite = 0;
};

#endif
