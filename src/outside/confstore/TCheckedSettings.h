#ifndef TCHECKEDSETTINGS_H
#define TCHECKEDSETTINGS_H

#include <QSettings>
#include <QString>

#include <memory>

class QTemporaryDir;
class QTemporaryFile;

// Qt's INI settings on one file, which every settings file of the console is read through.
//
// Qt turns a stored "@Variant(...)" or "@DateTime(...)" value back into a variant when it
// first touches the value's section (and again when it writes the file), and it reserves
// a list's stored count before it reads a single element: one damaged value such as a
// list claiming two billion elements throws std::bad_alloc out of any later call and
// aborts the console at every start. So the file is checked before Qt sees it: a line
// with a value Qt could not read back safely is logged once and removed from the file
// (atomically, under the lock Qt's own writers take); every other line stays byte for
// byte as it was. A file that cannot be rewritten is read from a cleaned copy instead,
// which cannot be written either: sync() reports AccessError as it would for the file
// itself. fileName() then names the copy.
//
// Qt writes a changed file beside it, syncs that and renames it over the old one, but
// leaves the new name in the folder's entries in the page cache: a power cut then finds
// the old file, and the farmer's change is gone. So a file written here, at sync() or
// when the object goes, has its folder synced too before the call returns (and, for a
// new file, every folder made for it).
//
// A file on the stick is the farmer's, and its name or a folder on its way may be swapped
// for a link at any moment: it is read whole through the drive's walk, no more than
// TFileSystemHelper::SettingsFileBound (a larger one is refused and Qt reads nothing), and
// Qt gets a copy of those bytes in a folder of the console's, never the drive's name to
// open again. What Qt writes to the copy (at sync(), when Qt writes by itself, or when the
// object goes) is put in the drive file's place through the walk, whole, on the medium.
// fileName() then names the copy. Two objects on one drive file do not see each other's
// changes; the last to write wins.
class TCheckedSettings : public QSettings
{
public:
    explicit TCheckedSettings(const QString &fileName, QObject *parent = nullptr);
    ~TCheckedSettings() override;

    // Qt's sync(), and a file it wrote is on the medium when it returns.
    void sync();
    // Qt's status, or AccessError when a file written did not reach the medium.
    Status status() const;
    // For a file written in bursts of values (the open job's): its writes are left in the
    // page cache, and its owner syncs it once a burst is written.
    void LeaveSyncToTheOwner() { m_SyncedAtEachWrite = false; }

protected:
    bool event(QEvent *event) override;

private:
    struct SSource;
    struct SIdentity
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 changedNs = 0;
        bool operator!=(const SIdentity &other) const;
    };
    static SSource Check(const QString &fileName);
    static SIdentity Identity(const QString &fileName);
    TCheckedSettings(SSource source, QObject *parent);

    // Puts what Qt wrote to its copy of a drive's file on the drive, through the walk.
    void WriteToDrive();

    std::unique_ptr<QTemporaryFile> m_CleanCopy;
    // For a file on a drive, Qt's copy of it and where it goes.
    std::unique_ptr<QTemporaryDir> m_DriveCopy;
    QString m_Drive;
    QString m_Relative;
    // The file as this object last found it on the medium (or first found it): any
    // other file there now was written since.
    SIdentity m_Synced;
    // For a file not there yet, the nearest folder above it that is: Qt makes the folders
    // between, and a new folder is found after a power cut only once the one holding it
    // is synced.
    QString m_ExistingFolder;
    bool m_NotOnMedium = false;
    bool m_SyncedAtEachWrite = true;
};

#endif
