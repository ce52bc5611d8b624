/*
 * Forwards each operation to the store that the derived class supplies, under the lock that the
 * same class supplies. The locker is taken before the store is fetched and let go after the result
 * is computed, so a call is guarded as a whole but a sequence of calls is not.
 */
#include "TPerPointDataProxy.h"

#include "TPerPointData.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

// The answer can be out of date once the lock is released, as another thread may then open or
// close the store.
bool TPerPointDataProxy::IsOpen() const
{
    QReadLocker locker(&GetLock());
    return GetPerPointData()->IsOpen();
}

bool TPerPointDataProxy::AddPoint(const SPerPointData &point)
{
    QWriteLocker locker(&GetLock());
    return GetPerPointData()->AddPoint(point);
}

bool TPerPointDataProxy::WriteInitialSetup(const SPerPointDataSetup &setup)
{
    QWriteLocker locker(&GetLock());
    return GetPerPointData()->WriteInitialSetup(setup);
}

bool TPerPointDataProxy::WriteDue()
{
    QWriteLocker locker(&GetLock());
    // With false the writer decides whether the data is due.
    return GetPerPointData()->GetIo()->Write(false);
}

bool TPerPointDataProxy::Open()
{
    QWriteLocker locker(&GetLock());
    return GetPerPointData()->Open();
}

bool TPerPointDataProxy::DeleteFiles()
{
    QWriteLocker locker(&GetLock());
    return GetPerPointData()->DeleteFiles();
}

void TPerPointDataProxy::Close(bool forgetPath)
{
    QWriteLocker locker(&GetLock());
    GetPerPointData()->Close(forgetPath);
}

bool TPerPointDataProxy::ExportCsv()
{
    QWriteLocker locker(&GetLock());
    return GetPerPointData()->ExportCsv();
}

bool TPerPointDataProxy::CopyCsvExport(const QString &targetFolder)
{
    QWriteLocker locker(&GetLock());
    return GetPerPointData()->CopyCsvExport(targetFolder);
}

bool TPerPointDataProxy::RemoveCsvExport()
{
    QWriteLocker locker(&GetLock());
    return GetPerPointData()->RemoveCsvExport();
}

bool TPerPointDataProxy::Read(TPerPointDataReadCallback callback, TFieldValueMap *map,
                              const TGeographicPoint &origin, TPerPointDataCancelTest cancelled)
{
    // The callback runs on this thread with the lock held, so writers wait until the read ends or
    // is cancelled.
    QReadLocker locker(&GetLock());
    return GetPerPointData()->Read(callback, map, origin, cancelled);
}
