#include "RecordingStorage.h"

#include "TSystemRoot.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <atomic>
#include <mutex>

namespace RecordingStorage {

namespace {

std::atomic<qint64> Reserve {DefaultReserveBytes};
// The recorders failing to store, each counted once.
std::atomic<int> Failing {0};
std::mutex ListenerLock;
std::function<void()> Listener;
const void *ListenerOwner = nullptr;

} // namespace

qint64 ReserveBytes()
{
    return Reserve.load();
}

void SetReserveBytes(qint64 bytes)
{
    Reserve.store(bytes);
}

bool HasRoom(const QString &path, qint64 bytes)
{
    const QStorageInfo drive(QFileInfo(path).absolutePath());
    if (!drive.isValid() || !drive.isReady())
        return true;
    const qint64 available = drive.bytesAvailable();
    return available < 0 || available - bytes > Reserve.load();
}

qint64 RoomForCopies(const QString &path)
{
    const QStorageInfo drive(path);
    if (!drive.isValid() || !drive.isReady() || drive.bytesAvailable() < 0 || drive.bytesTotal() <= 0)
        return 0;
    qint64 total = drive.bytesTotal();
    qint64 available = drive.bytesAvailable();
    // A test's console sees the drive it is given, as its resource check does.
    const TSystemRoot::SDriveSpace given = TSystemRoot::GivenDriveSpace();
    if (given.given) {
        if (!given.valid || drive.blockSize() <= 0)
            return 0;
        total = qint64(given.total) * drive.blockSize();
        available = qint64(given.free) * drive.blockSize();
    }
    const qint64 kept = total / 100 * (100 - RecordingOffFillPercent) + Reserve.load();
    return qMax<qint64>(available - kept, 0);
}

bool NoteWriteResult(bool written, bool &failing, const std::function<void()> &logFailure)
{
    if (written) {
        Forget(failing);
        return false;
    }
    if (failing)
        return false;
    failing = true;
    // The alarm is logged on another thread, by the listener's check or by a periodic one
    // that sees the count: the failure's own line goes first, or it could come after the
    // alarm it brought.
    if (logFailure)
        logFailure();
    ++Failing;
    // Called under the lock, so that its owner cannot go away meanwhile.
    std::lock_guard<std::mutex> locker(ListenerLock);
    if (Listener)
        Listener();
    return true;
}

void Forget(bool &failing)
{
    if (failing)
        --Failing;
    failing = false;
}

bool IsFailing()
{
    return Failing.load() > 0;
}

void SetFailureListener(const void *owner, std::function<void()> listener)
{
    std::lock_guard<std::mutex> locker(ListenerLock);
    Listener = std::move(listener);
    ListenerOwner = owner;
}

void RemoveFailureListener(const void *owner)
{
    std::lock_guard<std::mutex> locker(ListenerLock);
    if (ListenerOwner != owner)
        return;
    Listener = nullptr;
    ListenerOwner = nullptr;
}

} // namespace RecordingStorage
