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

QString TSystemSettingsProxy::GetActiveImplement() const
{
    QReadLocker locker(&Lock());
    return Settings().m_ActiveImplement;
}

void TSystemSettingsProxy::SetActiveImplement(const QString &name)
{
    QWriteLocker locker(&Lock());
    Settings().m_ActiveImplement = name;
}

QString TSystemSettingsProxy::GetActiveImplementPath() const
{
    const QString name = GetActiveImplement();
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')))
        return QString();
    return drive + TSystemSettings::ImplementsFolder + "/" + name + "/" + name + TSystemSettings::IniExtension;
}

QString TSystemSettingsProxy::GetCFFRoot() const
{
    QReadLocker locker(&Lock());
    return Settings().m_CFFRoot;
}

void TSystemSettingsProxy::SetCFFRoot(const QString &folder)
{
    QWriteLocker locker(&Lock());
    Settings().m_CFFRoot = folder;
}
