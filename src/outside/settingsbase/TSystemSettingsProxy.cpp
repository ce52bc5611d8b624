#include "TSystemSettingsProxy.h"

#include "TSystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

QReadWriteLock &Lock()
{
    static QReadWriteLock lock;
    return lock;
}

TSystemSettings &Settings()
{
    static TSystemSettings settings;
    return settings;
}

} // namespace

QString TSystemSettingsProxy::GetActiveJobFolder() const
{
    QReadLocker locker(&Lock());
    return Settings().m_ActiveJobFolder;
}

void TSystemSettingsProxy::SetActiveJobFolder(const QString &folder)
{
    QWriteLocker locker(&Lock());
    Settings().m_ActiveJobFolder = folder;
}

QString TSystemSettingsProxy::GetActivePerPointDataJobPath() const
{
    const QString folder = QDir::cleanPath(GetActiveJobFolder());
    if (folder.isEmpty())
        return QString();
    return folder + "/" + QFileInfo(folder).fileName() + "_PPD" + TSystemSettings::PbzExtension;
}
