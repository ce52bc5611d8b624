/*
 * Forwards each store operation to the object from GetIo(), keeping only the chosen path, which
 * Open alone reads.
 */
#include "TPerPointData.h"

bool TPerPointData::Open()
{
    return GetIo()->Open(m_Path.isEmpty() ? GetDefaultPath() : m_Path);
}

bool TPerPointData::IsOpen() const
{
    return GetIo()->IsStarted();
}

bool TPerPointData::AddPoint(const SPerPointData &point)
{
    return GetIo()->AddPoint(point);
}

bool TPerPointData::WriteInitialSetup(const SPerPointDataSetup &setup)
{
    return GetIo()->WriteInitialSetup(setup);
}

bool TPerPointData::DeleteFiles()
{
    // TPerPointDataIo ends the period here, so points are ignored until WriteInitialSetup is
    // called again.
    return GetIo()->DeleteFiles();
}

void TPerPointData::Close(bool forgetPath)
{
    // forgetPath clears the path held by TPerPointDataIo, not m_Path, so a later Open picks the
    // same file again.
    GetIo()->Close(forgetPath);
}

bool TPerPointData::ExportCsv()
{
    return GetIo()->ExportCsv();
}

bool TPerPointData::CopyCsvExport(const QString &targetFolder)
{
    return GetIo()->CopyCsvExport(targetFolder);
}

bool TPerPointData::RemoveCsvExport()
{
    return GetIo()->RemoveCsvExport();
}

bool TPerPointData::Read(TPerPointDataReadCallback callback, TFieldValueMap *map, const TGeographicPoint &origin,
                         TPerPointDataCancelTest cancelled)
{
    return GetIo()->Read(callback, map, origin, cancelled);
}

void TPerPointData::SetPath(const QString &path)
{
    // An empty path brings back the default.
    m_Path = path;
}
