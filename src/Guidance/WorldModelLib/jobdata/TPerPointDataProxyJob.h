#ifndef TPERPOINTDATAPROXYJOB_H
#define TPERPOINTDATAPROXYJOB_H

#include "TPerPointDataProxy.h"

class TPerPointDataJob;

// The proxy of the world model's per-point data store; all of them share one lock.
class TPerPointDataProxyJob : public TPerPointDataProxy
{
public:
    TPerPointDataProxyJob();

    TPerPointData *GetPerPointData() override;
    const TPerPointData *GetPerPointData() const override;
    QReadWriteLock &GetLock() const override;

    // Another job's export, by its folder; these take no lock, as that job is not being
    // recorded.
    static bool ExportFolderCsv(const QString &jobFolder);
    static bool CopyFolderCsvExport(const QString &jobFolder, const QString &targetFolder);
    static bool RemoveFolderCsvExport(const QString &jobFolder);

private:
    TPerPointDataJob *m_PerPointData;
};

#endif
