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

using namespace VerdaControllerShared;

namespace {

// The file server's folder below the internal drive, and its USB volume's path (with a
// trailing separator).
constexpr EParamID PermanentVolumeFolderParam = EParamID(12695);
constexpr EParamID USBVolumePathParam = EParamID(12694);

const QString PermanentVolumeName = QStringLiteral("fs_permanent");
const QString USBVolumeName = QStringLiteral("fs_usb");

// The path of folder relative to the USB drive's root; empty unless the folder really
// lies below it (links resolved), so that no path leads out of the drive.
QString PathBelowUSBRoot(const QString &folder)
{
    const QString root = QFileInfo(TSystemSettings::GetExternalDrivePath()).canonicalFilePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
        return QString();
    return canonical.mid(root.size() + 1);
}

} // namespace

void TVerdaController::ImportFiles(const QString &folder)
{
    LogFiltered(16, 0, 1, 8, folder, QStringLiteral("Import files"));
    if (!TSystemSettingsProxy().IsExternalDrivePresent())
        return;
    const QString relative = PathBelowUSBRoot(folder);
    const QString internalDrive = TSystemSettings::GetInternalDrivePath();
    if (relative.isEmpty() || internalDrive.isEmpty())
        return;
    // A link on the stick could name any file of the console: only plain files are taken,
    // listed on the folder reached from the drive's root without a link.
    const QString usb = QFileInfo(TSystemSettings::GetExternalDrivePath()).canonicalFilePath();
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
