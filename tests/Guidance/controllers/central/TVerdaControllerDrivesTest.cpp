/*
 * Covers the controller's handling of the USB drive: importing a folder to the console's drive,
 * and announcing file-server volumes. A directory below the temporary folder plays the mounted
 * stick, so plugging in and pulling out means creating and removing it. The import tests compare
 * files on m_Drive and the log afterwards. The volume tests call the update methods by hand and
 * count signals, because a volume may be announced or withdrawn only when its state changes.
 */
#include "ControllerConsole.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSignalSpy>

namespace {

constexpr EFeature FileServerFeature = EFeature(23);

class TVerdaControllerDrives : public ControllerConsole
{
protected:
    QString UsbRoot() const { return m_Temp.filePath(QStringLiteral("root/media/usb")); }

    // The directory's presence is what counts as a plugged-in stick, so tests call this before
    // they expect an import.
    void PlugIn() { ASSERT_TRUE(QDir().mkpath(UsbRoot())); }
    // Takes the files on the stick along, so a later PlugIn starts with an empty one.
    void PullOut() { ASSERT_TRUE(QDir(UsbRoot()).removeRecursively()); }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file reads as empty bytes, the same as an empty one; tests that need absence ask
    // QFileInfo::exists instead.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(TVerdaControllerDrives, ImportCopiesTheFolderPlainFilesReplacingOldOnes)
{
    TVerdaController &controller = Build({});
    PlugIn();
    Write(UsbRoot() + QStringLiteral("/Prescriptions/map.shp"), "new map");
    Write(UsbRoot() + QStringLiteral("/Prescriptions/map.dbf"), "table");
    Write(UsbRoot() + QStringLiteral("/Prescriptions/Old/ignored.shp"), "sub-folder");
    // Lies at the destination beforehand, because QFile::copy does not overwrite: the import has
    // to replace the file itself.
    Write(m_Drive.filePath(QStringLiteral("Prescriptions/map.shp")), "old map");

    controller.ImportFiles(UsbRoot() + QStringLiteral("/Prescriptions"));
    EXPECT_EQ(Read(m_Drive.filePath(QStringLiteral("Prescriptions/map.shp"))), QByteArray("new map"));
    EXPECT_EQ(Read(m_Drive.filePath(QStringLiteral("Prescriptions/map.dbf"))), QByteArray("table"));
    // Sub-folders are left out entirely, not even created empty.
    EXPECT_FALSE(QFileInfo::exists(m_Drive.filePath(QStringLiteral("Prescriptions/Old"))));
    EXPECT_EQ(LogMessages(QStringLiteral("Import files")), QStringList({UsbRoot() + QStringLiteral("/Prescriptions")}));
}

TEST_F(TVerdaControllerDrives, AFolderOfSubFoldersOnlyCopiesNothing)
{
    TVerdaController &controller = Build({});
    PlugIn();
    Write(UsbRoot() + QStringLiteral("/Jobs/Wheat/job.ini"), "job");
    controller.ImportFiles(UsbRoot() + QStringLiteral("/Jobs"));
    // With no plain file to copy, the destination folder is not created either.
    EXPECT_FALSE(QFileInfo::exists(m_Drive.filePath(QStringLiteral("Jobs"))));
}

TEST_F(TVerdaControllerDrives, OnlyPlainFilesBelowThePresentUSBDriveAreImported)
{
    TVerdaController &controller = Build({});
    // No drive: nothing.
    const QString outside = m_Temp.filePath(QStringLiteral("elsewhere"));
    Write(outside + QStringLiteral("/secret.ini"), "console file");
    // Tried once without a stick and once with one, so the refusal is shown not to depend on the
    // drive being absent.
    controller.ImportFiles(outside);
    PlugIn();
    // A folder outside the drive, also when named through the drive's path.
    controller.ImportFiles(outside);
    // The three steps up lead from usb to media, to root and to the temporary folder, so this
    // names the same outside folder although the text begins with the drive's path.
    controller.ImportFiles(UsbRoot() + QStringLiteral("/../../../elsewhere"));
    controller.ImportFiles(UsbRoot());
    EXPECT_FALSE(QFileInfo::exists(m_Drive.filePath(QStringLiteral("secret.ini"))));
    EXPECT_FALSE(QFileInfo::exists(m_Drive.filePath(QStringLiteral("elsewhere"))));

    // A link on the stick to a console file is not followed.
    Write(UsbRoot() + QStringLiteral("/Maps/real.shp"), "map");
    // QFile::link takes the target first and the link's name second. The link has an ordinary map
    // name, so nothing but its being a link sets it apart from real.shp.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.ini"), UsbRoot() + QStringLiteral("/Maps/link.shp")));
    controller.ImportFiles(UsbRoot() + QStringLiteral("/Maps"));
    // One skipped link does not stop the import: the plain file beside it still arrives.
    EXPECT_TRUE(QFileInfo::exists(m_Drive.filePath(QStringLiteral("Maps/real.shp"))));
    EXPECT_FALSE(QFileInfo::exists(m_Drive.filePath(QStringLiteral("Maps/link.shp"))));
}

// A folder name from the stick is a name, not a path: a folder that is a link (to the
// console's own drive, or to another folder of the stick) or a name with "." or ".." on its
// way imports nothing, the refusal logged, and the console's drive is as it was, file for
// file and byte for byte.
TEST_F(TVerdaControllerDrives, AFolderNamedThroughALinkOrDotsImportsNothing)
{
    TVerdaController &controller = Build({});
    PlugIn();
    Write(m_Drive.filePath(QStringLiteral("Prescriptions/map.shp")), "the console's map");
    Write(UsbRoot() + QStringLiteral("/Maps/map.shp"), "the stick's map");
    Write(UsbRoot() + QStringLiteral("/Other/other.shp"), "another map");
    ASSERT_TRUE(QFile::link(m_Drive.filePath(QStringLiteral("Prescriptions")), UsbRoot() + QStringLiteral("/Inside")));
    ASSERT_TRUE(QFile::link(UsbRoot() + QStringLiteral("/Other"), UsbRoot() + QStringLiteral("/Maps/Linked")));
    // Maps each entry's relative path to a hash of its content. Folders cannot be read as files
    // and all get the hash of empty bytes, but an added or removed folder still shows by its key.
    const auto drive = [this] {
        QMap<QString, QByteArray> files;
        QDirIterator it(m_Drive.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(m_Drive.path()).relativeFilePath(path),
                         QCryptographicHash::hash(Read(path), QCryptographicHash::Sha256));
        }
        return files;
    };
    const QMap<QString, QByteArray> before = drive();
    // Each name leads to a folder that exists: the third resolves to Other, the fourth and fifth
    // to Maps. A refusal therefore comes from the way the folder is named, not from a missing
    // target.
    const QStringList names {QStringLiteral("/Inside"), QStringLiteral("/Maps/Linked"), QStringLiteral("/Maps/../Other"),
                             QStringLiteral("/Other/./../Maps"), QStringLiteral("/Maps/.")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        controller.ImportFiles(UsbRoot() + name);
        EXPECT_TRUE(drive() == before) << "nothing of the console's drive changed";
    }
    const QStringList refused = LogMessages(QStringLiteral("Import files refused, its name is not followed"));
    // One refusal per name, in the order tried; the size is asserted first because the loop
    // indexes both lists together.
    ASSERT_EQ(refused.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(refused.at(i).startsWith(UsbRoot() + names.at(i) + ": ")) << refused.at(i).toStdString();
}

TEST_F(TVerdaControllerDrives, ThePermanentVolumeFollowsTheFileServerFeature)
{
    // Names the folder on the console's drive, and must be set before Build, which already adds
    // the volume and creates the folder.
    m_Config.SetParam(EParamID(12695), QStringLiteral("FileServer"), false);
    TVerdaController &controller = Build({23}, {23});
    EXPECT_TRUE(controller.m_fsPermanentVolumeAdded);
    EXPECT_TRUE(QFileInfo(m_Drive.filePath(QStringLiteral("FileServer"))).isDir());

    QSignalSpy added(&controller, &TVerdaController::AddFileServerVolume);
    QSignalSpy removed(&controller, &TVerdaController::RemoveFileServerVolume);
    // The volume was added during Build, so an update without a change announces nothing.
    controller.UpdateFileServerPermanentStorage();
    EXPECT_EQ(added.count(), 0);
    m_Features->SetEnabled(FileServerFeature, false);
    controller.UpdateFileServerPermanentStorage();
    // The second update finds the volume already withdrawn and must stay silent, leaving the count
    // at 1.
    controller.UpdateFileServerPermanentStorage();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("fs_permanent"));
    m_Features->SetEnabled(FileServerFeature, true);
    controller.UpdateFileServerPermanentStorage();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), QStringLiteral("fs_permanent"));
    EXPECT_EQ(added.at(0).at(1).toString(), QFileInfo(m_Drive.filePath(QStringLiteral("FileServer"))).absoluteFilePath());
    // The third argument is false for the permanent volume; the USB volume below is announced with
    // true.
    EXPECT_FALSE(added.at(0).at(2).toBool());
}

TEST_F(TVerdaControllerDrives, TheUSBVolumeFollowsTheDriveOnceEachWay)
{
    // Configured with a trailing slash, but announced below as /media/usb without it.
    m_Config.SetParam(EParamID(12694), QStringLiteral("/media/usb/"), false);
    TVerdaController &controller = Build({23}, {23});
    QSignalSpy added(&controller, &TVerdaController::AddFileServerVolume);
    QSignalSpy removed(&controller, &TVerdaController::RemoveFileServerVolume);

    PlugIn();
    controller.UpdateFileServerUSB();
    // Repeated on purpose: the same drive seen twice gives one announcement, and likewise one
    // withdrawal after PullOut.
    controller.UpdateFileServerUSB();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0), QList<QVariant>({QStringLiteral("fs_usb"), QStringLiteral("/media/usb"), true}));
    PullOut();
    controller.UpdateFileServerUSB();
    controller.UpdateFileServerUSB();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("fs_usb"));
    PlugIn();
    controller.UpdateFileServerUSB();
    // A stick that returns is announced again, so the earlier withdrawal must have cleared the
    // remembered state.
    EXPECT_EQ(added.count(), 2);

    // With the feature off the announced volume goes at the next event, and none comes.
    m_Features->SetEnabled(FileServerFeature, false);
    controller.UpdateFileServerUSB();
    EXPECT_EQ(removed.count(), 2);
    // The stick is still plugged in here, so it is the disabled feature alone that prevents a
    // third announcement; both counts stay at 2.
    controller.UpdateFileServerUSB();
    EXPECT_EQ(added.count(), 2);
    EXPECT_EQ(removed.count(), 2);
}
