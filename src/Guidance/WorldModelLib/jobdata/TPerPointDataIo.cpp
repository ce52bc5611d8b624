#include "TPerPointDataIo.h"

#include "TSystemSettings.h"

#include <QFile>

bool TPerPointDataIo::IsStarted() const
{
    return m_Started;
}

bool TPerPointDataIo::DeleteFiles()
{
    Close(false);
    bool deleted = !QFile::exists(m_Path) || QFile::remove(m_Path);
    deleted = Open(m_Path) && deleted;

    // An export of this job that was not cleaned up would be taken for a current one.
    const QString folder = m_Path.section('/', 0, -2);
    const QString name = folder.section('/', -1, -1);
    for (const QString &exported : {folder + "/" + name + "_PPD" + TSystemSettings::IniExtension,
                                    folder + "/" + name + "_PPD_FullData" + TSystemSettings::CSVExtension}) {
        if (QFile::exists(exported) && !QFile::remove(exported))
            deleted = false;
    }
    return deleted;
}

void TPerPointDataIo::Close(bool forgetPath)
{
    // What cannot be written by the end of its period is given up: kept, it would land
    // in the next period or in another job's file.
    if (!Flush())
        DiscardPending();
    m_NextPointComplete = true;
    m_Started = false;
    if (forgetPath)
        m_Path.clear();
}

bool TPerPointDataIo::Open(const QString &path)
{
    Close(false);
    m_Path = path;
    return true;
}

bool TPerPointDataIo::Flush()
{
    return Write(true);
}
