/*
 * Connects the locking proxy to the one per-point data store in the world model. Proxies are cheap
 * to create, since each holds only a pointer to that store and does not own it.
 */
#include "TPerPointDataProxyJob.h"

#include "TPerPointDataJob.h"
#include "TWorldModel.h"

#include <QReadWriteLock>

TPerPointDataProxyJob::TPerPointDataProxyJob()
    : m_PerPointData(&WorldModel.m_PerPointDataJob)
{
}

TPerPointData *TPerPointDataProxyJob::GetPerPointData()
{
    return m_PerPointData;
}

const TPerPointData *TPerPointDataProxyJob::GetPerPointData() const
{
    return m_PerPointData;
}

QReadWriteLock &TPerPointDataProxyJob::GetLock() const
{
    // Being static, the lock is the same for every instance; a lock per proxy would exclude
    // nobody.
    static QReadWriteLock lock;
    return lock;
}

bool TPerPointDataProxyJob::ExportFolderCsv(const QString &jobFolder)
{
    return TPerPointDataJob::ExportFolderCsv(jobFolder);
}

bool TPerPointDataProxyJob::CopyFolderCsvExport(const QString &jobFolder, const QString &targetFolder)
{
    return TPerPointDataJob::CopyFolderCsvExport(jobFolder, targetFolder);
}

bool TPerPointDataProxyJob::RemoveFolderCsvExport(const QString &jobFolder)
{
    return TPerPointDataJob::RemoveFolderCsvExport(jobFolder);
}
