/*
 * Ties the per-point data store to the reader and writer it owns and to the active job's path. The
 * folder exports go straight to static functions of that same reader and writer class, so they
 * need no store object.
 */
#include "TPerPointDataJob.h"

#include "TPerPointDataIoJob.h"
#include "TSystemSettingsProxy.h"

TPerPointDataJob::TPerPointDataJob()
    : m_Io(new TPerPointDataIoJob)
{
}

// Defined here because unique_ptr can delete a TPerPointDataIoJob only where that type is
// complete.
TPerPointDataJob::~TPerPointDataJob() = default;

QString TPerPointDataJob::GetDefaultPath()
{
    return TSystemSettingsProxy().GetActivePerPointDataJobPath();
}

TPerPointDataIo *TPerPointDataJob::GetIo()
{
    return m_Io.get();
}

const TPerPointDataIo *TPerPointDataJob::GetIo() const
{
    return m_Io.get();
}

bool TPerPointDataJob::ExportFolderCsv(const QString &jobFolder)
{
    return TPerPointDataIoJob::ExportCsvFile(jobFolder);
}

bool TPerPointDataJob::CopyFolderCsvExport(const QString &jobFolder, const QString &targetFolder)
{
    return TPerPointDataIoJob::CopyCsvExportFiles(jobFolder, targetFolder);
}

bool TPerPointDataJob::RemoveFolderCsvExport(const QString &jobFolder)
{
    return TPerPointDataIoJob::RemoveCsvExportFiles(jobFolder);
}
