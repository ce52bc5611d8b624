#ifndef TPERPOINTDATAJOB_H
#define TPERPOINTDATAJOB_H

#include "TPerPointData.h"

#include <memory>

class TPerPointDataIoJob;

// The per-point data store of a job; without a path of its own it works on the active
// job's file.
class TPerPointDataJob : public TPerPointData
{
public:
    TPerPointDataJob();
    ~TPerPointDataJob() override;

    QString GetDefaultPath() override;
    TPerPointDataIo *GetIo() override;
    const TPerPointDataIo *GetIo() const override;

    // The CSV and INI export of another job's per-point data, by the job's folder.
    static bool ExportFolderCsv(const QString &jobFolder);
    static bool CopyFolderCsvExport(const QString &jobFolder, const QString &targetFolder);
    static bool RemoveFolderCsvExport(const QString &jobFolder);

private:
    std::unique_ptr<TPerPointDataIoJob> m_Io;
};

#endif
