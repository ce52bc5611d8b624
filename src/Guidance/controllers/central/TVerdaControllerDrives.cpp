#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TAppFeatures.h"
#include "TFileSystemHelper.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace VerdaControllerShared;

namespace {

// The file server's folder below the internal drive, and its USB volume's path (with a
// trailing separator).
constexpr EParamID PermanentVolumeFolderParam = EParamID(12695);
constexpr EParamID USBVolumePathParam = EParamID(12694);

const QString PermanentVolumeName = QStringLiteral("fs_permanent");
const QString USBVolumeName = QStringLiteral("fs_usb");

// The names of folder below the USB drive's own folder (root, as the console spells it),
// spelt through that folder or through the system's mount it resolves to; empty, the refusal
// logged, unless every name on the way is a folder of its own below the drive: a name from
// the stick is a name, never a path to follow (no link, ".", "..").
QString PathBelowUSBRoot(const QString &folder, QString &root)
{
    root = QDir::cleanPath(TSystemSettings::GetExternalDrivePath());
    // Only the drive's own folder is resolved: the system's mount, never a name on the stick.
    const QString mounted = QFileInfo(root).canonicalFilePath();
    QStringList names;
    bool below = false;
    for (const QString &spelt : {root, mounted}) {
        if (!below && !spelt.isEmpty() && spelt != QLatin1String("/") && folder.startsWith(spelt + QLatin1Char('/'))) {
            names = folder.mid(spelt.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            below = true;
        }
    }
    const auto refuse = [&folder](const QString &why) {
        LogFiltered(16, 0, 1, 8, folder + QStringLiteral(": ") + why,
                    QStringLiteral("Import files refused, its name is not followed"));
        return QString();
    };
    if (!below || names.isEmpty())
        return refuse(QStringLiteral("no folder below the USB drive"));
    for (const QString &name : qAsConst(names)) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return refuse(QStringLiteral("'%1' on its way is no name of a folder").arg(name));
    }
    const int opened = TFileSystemHelper::OpenFolderBelow(root, root + QLatin1Char('/') + names.join(QLatin1Char('/')),
                                                          false);
    if (opened < 0)
        return refuse(QStringLiteral("a name on its way is a link or no folder"));
    ::close(opened);
    return names.join(QLatin1Char('/'));
}

} // namespace

void TVerdaController::ImportFiles(const QString &folder)
{
    LogFiltered(16, 0, 1, 8, folder, QStringLiteral("Import files"));
    if (!TSystemSettingsProxy().IsExternalDrivePresent())
        return;
    QString usb;
    const QString relative = PathBelowUSBRoot(folder, usb);
    const QString internalDrive = TSystemSettings::GetInternalDrivePath();
    if (relative.isEmpty() || internalDrive.isEmpty())
        return;
    // A link on the stick could name any file of the console: only plain files are taken,
    // listed on the folder reached from the drive's root without a link.
    const QString source = usb + QLatin1Char('/') + relative;
    QStringList folders;
    QStringList files;
    if (!TFileSystemHelper::ListBelow(usb, source, folders, files) || files.isEmpty())
        return;
    // Each file read from the drive's own folder and written below the internal drive's,
    // never through a link on either side, under its name as it is.
    const QString destination = internalDrive + relative;
    for (const QString &file : qAsConst(files)) {
        // A file that cannot be copied is skipped; the others still come.
        TFileSystemHelper::FileCopyBelow(usb, source + QLatin1Char('/') + file, internalDrive,
                                         destination + QLatin1Char('/') + file, -1, nullptr, nullptr, nullptr, true,
                                         false);
    }
}

void TVerdaController::UpdateFileServerPermanentStorage()
{
    const bool enabled = m_features && m_features->IsEnabled(FileServerFeature);
    if (enabled && !m_fsPermanentVolumeAdded) {
        const QString path = TSystemSettings::GetInternalDrivePath() + ConsoleParam(PermanentVolumeFolderParam).toString();
        QDir().mkpath(path);
        emit AddFileServerVolume(PermanentVolumeName, QFileInfo(path).absoluteFilePath(), false);
        m_fsPermanentVolumeAdded = true;
    } else if (!enabled && m_fsPermanentVolumeAdded) {
        emit RemoveFileServerVolume(PermanentVolumeName);
        m_fsPermanentVolumeAdded = false;
    }
}

void TVerdaController::UpdateFileServerUSB()
{
    const bool enabled = m_features && m_features->IsEnabled(FileServerFeature);
    if (TSystemSettingsProxy().IsExternalDrivePresent() && enabled && !m_fsUsbVolumeAdded) {
        QString path = ConsoleParam(USBVolumePathParam).toString();
        path.chop(1);
        emit AddFileServerVolume(USBVolumeName, path, true);
        m_fsUsbVolumeAdded = true;
    } else if (m_fsUsbVolumeAdded && !(TSystemSettingsProxy().IsExternalDrivePresent() && enabled)) {
        emit RemoveFileServerVolume(USBVolumeName);
        m_fsUsbVolumeAdded = false;
    }
}
