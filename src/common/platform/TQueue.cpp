#include "TQueue.h"

#include <QMutexLocker>

#include <cstdint>
#include <cstring>

namespace {

// Each slot starts with the message length as a 32-bit signed word.
constexpr std::size_t LengthWordSize = sizeof(std::int32_t);

} // namespace

QMap<QString, TQueue *> TQueue::GlobalQueueNameMap;
QMap<unsigned int, TQueue *> TQueue::GlobalQueueIdMap;
QMutex TQueue::GlobalMutex;
const QString TQueue::InvalidQueueName;
unsigned int TQueue::NextQueueId = 1;

TQueue *TQueue::CreateQueue(int maxMsgSize, int depth, const QString &name, unsigned int *status)
{
    if (FindQueue(name, status)) {
        SetErrorCode(status, StatusNameInUse);
        return nullptr;
    }
    SetErrorCode(status, StatusOk);
    return new TQueue(maxMsgSize, depth, name);
}

TQueue *TQueue::FindQueue(const QString &name, unsigned int * /*status*/)
{
    QMutexLocker lock(&GlobalMutex);
    return GlobalQueueNameMap.value(name, nullptr);
}

TQueue *TQueue::FindQueue(unsigned int id, unsigned int * /*status*/)
{
    QMutexLocker lock(&GlobalMutex);
    return GlobalQueueIdMap.value(id, nullptr);
}

unsigned int TQueue::DestroyQueue(unsigned int id)
{
    TQueue *queue = FindQueue(id);
    if (!queue)
        return StatusNoSuchQueue;
    delete queue;
    return StatusOk;
}

unsigned int TQueue::SendMsg(unsigned int id, const void *data, int length, unsigned int timeout)
{
    TQueue *queue = FindQueue(id);
    if (!queue)
        return StatusNoSuchQueue;
    return queue->SendMsg(data, length, timeout);
}

int TQueue::ReceiveMsg(unsigned int id, void *buffer, int bufferSize, unsigned int timeout,
                       unsigned int *status)
{
    TQueue *queue = FindQueue(id);
    if (!queue) {
        SetErrorCode(status, StatusNoSuchQueue);
        return -1;
    }
    return queue->ReceiveMsg(buffer, bufferSize, timeout, status);
}

QString TQueue::GetQueueName(unsigned int id)
{
    const TQueue *queue = FindQueue(id);
    return queue ? queue->GetQueueName() : InvalidQueueName;
}

unsigned int TQueue::GetQueueId(const QString &name)
{
    const TQueue *queue = FindQueue(name);
    return queue ? queue->GetQueueId() : 0;
}

void TQueue::SetErrorCode(unsigned int *status, unsigned int code)
{
    if (status)
        *status = code;
}

void TQueue::LockGlobal()
{
    GlobalMutex.lock();
}

void TQueue::UnLockGlobal()
{
    GlobalMutex.unlock();
}

unsigned int TQueue::GetNextId()
{
    QMutexLocker lock(&GlobalMutex);
    return NextQueueId++;
}

TQueue::TQueue(int maxMsgSize, int depth, const QString &name)
    : m_FreeSlots(qMax(depth, 0))
    , m_Depth(depth)
    , m_MaxMsgSize(maxMsgSize)
    , m_Id(GetNextId())
    , m_Name(name)
{
    if (maxMsgSize < 1 || depth < 1 || name == InvalidQueueName)
        return;
    AllocateBuffers();
    AddToMaps();
}

TQueue::~TQueue()
{
    // Unregistered before the slots go, so that no lookup can hand out a queue whose
    // slots are being freed.
    DestroyQueue();
}

void TQueue::AllocateBuffers()
{
    m_Slots.resize(std::size_t(m_Depth) * (LengthWordSize + std::size_t(m_MaxMsgSize)));
}

void TQueue::AddToMaps()
{
    QMutexLocker lock(&GlobalMutex);
    if (!GlobalQueueNameMap.contains(m_Name))
        GlobalQueueNameMap.insert(m_Name, this);
    if (!GlobalQueueIdMap.contains(m_Id))
        GlobalQueueIdMap.insert(m_Id, this);
}

void TQueue::DestroyQueue()
{
    // A queue built directly under a name in use was never entered by that name: the
    // entry belongs to the other queue and stays.
    QMutexLocker lock(&GlobalMutex);
    if (GlobalQueueIdMap.value(m_Id, nullptr) == this)
        GlobalQueueIdMap.remove(m_Id);
    if (GlobalQueueNameMap.value(m_Name, nullptr) == this)
        GlobalQueueNameMap.remove(m_Name);
}

char *TQueue::Slot(int index)
{
    return m_Slots.data() + std::size_t(index) * (LengthWordSize + std::size_t(m_MaxMsgSize));
}

unsigned int TQueue::SendMsg(const void *data, int length, unsigned int timeout)
{
    // A negative length is refused like an oversized one: no slot can carry it.
    if (length >= m_MaxMsgSize || length < 0)
        return StatusTooLarge;
    if (timeout != NoWait && timeout != WaitForever)
        return StatusBadTimeout;
    if (!HasSlots())
        return StatusWouldBlock;

    if (timeout == WaitForever)
        m_FreeSlots.acquire();
    else if (!m_FreeSlots.tryAcquire())
        return StatusWouldBlock;

    {
        QMutexLocker lock(&m_Mutex);
        char *slot = Slot(m_WriteIndex);
        const std::int32_t word = length;
        std::memcpy(slot, &word, LengthWordSize);
        if (length > 0)
            std::memcpy(slot + LengthWordSize, data, std::size_t(length));
        m_WriteIndex = (m_WriteIndex + 1) % m_Depth;
    }
    m_UsedSlots.release();
    return StatusOk;
}

int TQueue::ReceiveMsg(void *buffer, int bufferSize, unsigned int timeout, unsigned int *status)
{
    if (timeout != NoWait && timeout != WaitForever) {
        SetErrorCode(status, StatusBadTimeout);
        return -1;
    }
    if (!HasSlots()) {
        SetErrorCode(status, StatusWouldBlock);
        return -1;
    }

    if (timeout == WaitForever) {
        m_UsedSlots.acquire();
    } else if (!m_UsedSlots.tryAcquire()) {
        SetErrorCode(status, StatusWouldBlock);
        return -1;
    }

    int result;
    {
        QMutexLocker lock(&m_Mutex);
        const char *slot = Slot(m_ReadIndex);
        std::int32_t length;
        std::memcpy(&length, slot, LengthWordSize);
        if (length > bufferSize) {
            // The message is consumed all the same: a reader that cannot take it must
            // not block the queue for everyone behind it.
            SetErrorCode(status, StatusTooLarge);
            result = -1;
        } else {
            if (length > 0)
                std::memcpy(buffer, slot + LengthWordSize, std::size_t(length));
            result = length;
        }
        m_ReadIndex = (m_ReadIndex + 1) % m_Depth;
    }
    m_FreeSlots.release();
    return result;
}

int TQueue::GetWaitingMessageCount() const
{
    return m_UsedSlots.available();
}

QString TQueue::GetQueueName() const
{
    return m_Name;
}

unsigned int TQueue::GetQueueId() const
{
    return m_Id;
}
