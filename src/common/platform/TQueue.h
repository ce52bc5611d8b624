#ifndef TQUEUE_H
#define TQUEUE_H

#include "PlatformExport.h"

#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QString>

#include <vector>

// A named, bounded, first-in-first-out queue of fixed-size binary messages between
// threads that share no event loop. The consumer creates it once under a unique name;
// producers find it by name or id. Every queue of the process is registered by name and
// by id from construction to destruction.
//
// Lifetime: nothing wakes a thread waiting on a queue that is deleted, and lookups hand
// out the queue without a lock on it, so the owner deletes a queue only after every
// thread that sends to it or waits on it has stopped using it.
class PLATSHIM_EXPORT TQueue
{
public:
    // Status codes of the operations.
    enum : unsigned int {
        StatusOk = 0,
        StatusWouldBlock = 1,      // time-out 0 and no free slot / no waiting message
        StatusNoSuchQueue = 2,
        StatusNameInUse = 8,
        StatusTooLarge = 64,       // send: length >= maxMsgSize; receive: buffer too short
        StatusBadTimeout = 128,    // a time-out other than NoWait and WaitForever
    };

    // The only two time-outs there are: no timed waits.
    static constexpr unsigned int NoWait = 0;
    static constexpr unsigned int WaitForever = 0xFFFFFFFF;

    static QMap<QString, TQueue *> GlobalQueueNameMap;
    static QMap<unsigned int, TQueue *> GlobalQueueIdMap;
    // Guards both maps and NextQueueId. Never held while a queue's own mutex is taken.
    static QMutex GlobalMutex;
    static const QString InvalidQueueName;
    static unsigned int NextQueueId;

    // A new queue owned by the caller (status 0), or null with status 8 when a queue of
    // that name is registered already.
    static TQueue *CreateQueue(int maxMsgSize, int depth, const QString &name, unsigned int *status);
    // The registered queue, or null. The status is not written.
    static TQueue *FindQueue(const QString &name, unsigned int *status = nullptr);
    static TQueue *FindQueue(unsigned int id, unsigned int *status = nullptr);
    // Deletes the queue of that id: 0, or 2 when there is none.
    static unsigned int DestroyQueue(unsigned int id);
    static unsigned int SendMsg(unsigned int id, const void *data, int length, unsigned int timeout);
    static int ReceiveMsg(unsigned int id, void *buffer, int bufferSize, unsigned int timeout,
                          unsigned int *status);
    static QString GetQueueName(unsigned int id);
    static unsigned int GetQueueId(const QString &name); // 0 when there is none
    static void SetErrorCode(unsigned int *status, unsigned int code);
    static void LockGlobal();
    static void UnLockGlobal();
    static unsigned int GetNextId();

    // A queue of depth slots, each carrying a message of at most maxMsgSize - 1 bytes.
    // With maxMsgSize or depth below 1, or the empty name, the queue gets no slots and
    // is not registered: it carries nothing (after the size and time-out checks, sends
    // and receives answer 1 at once, whatever the time-out).
    TQueue(int maxMsgSize, int depth, const QString &name);
    virtual ~TQueue();

    TQueue(const TQueue &) = delete;
    TQueue &operator=(const TQueue &) = delete;

    // 0, 1 (time-out 0 and full), 64 (length >= maxMsgSize, checked first) or 128.
    unsigned int SendMsg(const void *data, int length, unsigned int timeout);
    // The message's length, or -1 with the status written (1, 64 or 128). A message
    // longer than bufferSize is discarded. Success leaves the status untouched.
    int ReceiveMsg(void *buffer, int bufferSize, unsigned int timeout, unsigned int *status);

    int GetWaitingMessageCount() const;
    QString GetQueueName() const;
    unsigned int GetQueueId() const;

private:
    void AllocateBuffers();
    void AddToMaps();
    void DestroyQueue();

    bool HasSlots() const { return !m_Slots.empty(); }
    char *Slot(int index);

    QMutex m_Mutex; // guards the indexes and the slot contents, never a wait
    QSemaphore m_FreeSlots;
    QSemaphore m_UsedSlots;
    // depth slots back to back, each a 32-bit length followed by maxMsgSize bytes;
    // allocated once so that sending and receiving allocate nothing.
    std::vector<char> m_Slots;
    int m_ReadIndex = 0;
    int m_WriteIndex = 0;
    const int m_Depth;
    const int m_MaxMsgSize;
    const unsigned int m_Id;
    const QString m_Name;
};

#endif
