#include "FieldStoreReport.h"

#include "RecordingStorage.h"
#include "TUserLogAccessor.h"
#include "WorldModelNumbers.h"

#include <mutex>

namespace {

// The stores' failing states are each the store's own, but the stores run on several
// threads (the boundary's save pool, the GUI thread): one lock keeps the count of
// failing stores whole.
std::mutex ReportLock;

} // namespace

namespace FieldStoreReport {

QString FailureLine(const QString &what, const QString &path)
{
    return QStringLiteral("%1 cannot be written to %2").arg(what, path);
}

bool Note(bool stored, bool &failing, const QString &what, const QString &path, const QString &source)
{
    std::lock_guard<std::mutex> locker(ReportLock);
    return RecordingStorage::NoteWriteResult(stored, failing, [&] {
        qWarning("%s", qPrintable(FailureLine(what, path)));
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(FileLogKind, FileLogFlag, FileLogLevel, FailureLine(what, path), source);
    });
}

void Forget(bool &failing)
{
    std::lock_guard<std::mutex> locker(ReportLock);
    RecordingStorage::Forget(failing);
}

} // namespace FieldStoreReport
