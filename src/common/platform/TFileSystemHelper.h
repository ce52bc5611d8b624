#ifndef TFILESYSTEMHELPER_H
#define TFILESYSTEMHELPER_H

#include "PlatformExport.h"

#include <QRegExp>
#include <QIODevice>
#include <QString>
#include <QPair>
#include <QStringList>

class QFile;

class QObject;

// The file operations the whole console shares: the rule for names that users type, the
// three-letter extension patterns, deleting by pattern, tar archives, the careful file
// copy and folder copy and deletion. Every operation may be called from any thread.
class PLATSHIM_EXPORT TFileSystemHelper
{
public:
    TFileSystemHelper() = delete;

    // Results of DeleteFiles.
    enum
    {
        AllFilesDeleted = 1,
        SomeFilesNotDeleted = 2,
        NoMatchingFiles = 3,
        FolderMissing = 4
    };

    // The characters a user-typed name may not contain.
    static const QString &GetInvalidFileNameString();
    // The one message the screens show for any name IsValidFileName refuses.
    static const QString &GetInvalidFileNameErrorMessage();
    static bool IsValidFileName(QString name);
    // Replaces every invalid character of name by an underscore; returns the result.
    static QString GetValidFileName(QString &name);

    // Shared patterns of a full stop and three letters ending a name. Match with a copy:
    // a QRegExp keeps the state of its last match.
    static const QRegExp &CaseInsensitiveFilenameExtensionRegExp();
    static const QRegExp &UpperCaseFilenameExtensionRegExp();
    static const QRegExp &LowerCaseFilenameExtensionRegExp();

    // path with a final three-letter extension in lower case: the name the console gives
    // every copy it makes.
    static QString FileCopyLowerCaseDestFilename(const QString &path);

    // Removes the files of folder whose names match the wildcard pattern; the names go to
    // deleted or failed. Returns one of the results above.
    static int DeleteFiles(const QString &pattern, const QString &folder, QStringList &deleted,
                           QStringList &failed);

    // Gzip-compressed tar archives through the system's tar. True only when tar ended by
    // itself with success within its time limit.
    static bool Zip(QString archive, QString folder, QStringList files);
    static bool Zip(QString archive, QStringList files);
    static bool Unzip(QString archive, QString folder);

    // Copies source to destination (its three-letter extension in lower case), flushing it
    // to the medium on the way. When receiver and slot are given, slot is called directly
    // with the bytes written since its last call, at most about every 100 ms and at the
    // end; it returns bool, and false cuts the copy short. A medium that refuses the
    // bytes, at the write, the flush or the close, makes the copy fail, and what it wrote
    // goes again; a copy cut short by the slot is left as far as it was written. The copy is always a
    // new file, with the console's own mode, never the source's.
    // With sourceLinks false a source that is a link is not copied: only what the name
    // itself holds is read, never what a link points to. The copy never writes through a
    // link: a link in its place goes, also one that points nowhere or to a folder.
    static bool FileCopyWithProgress(const QString &source, const QString &destination,
                                     QObject *receiver, const char *slot, bool setTime, bool sourceLinks = true);
    static bool FileCopy(const QString &source, const QString &destination, bool setTime);

    // The bytes a settings file (".ini": settings, user levels, preferences) taken from a
    // drive may hold: far more than any the console writes.
    static const qint64 SettingsFileBound;
    static bool IsSettingsFile(const QString &path);
    // The bytes a copy of path from a drive may take with room left for copies (none when
    // negative): a settings file no more than its own bound either.
    static qint64 CopyBound(const QString &path, qint64 room);

    // For copies to and from a drive, whose folders may be swapped for links to anywhere
    // at any moment. Every path on it is walked from the trusted root (the drive's own
    // folder, or the console's) one name at a time, never through a link.
    //
    // The folder at path below root, opened: a descriptor for the caller to close, or -1
    // (errno set) when a folder on the way is a link or no folder, or path is not below
    // root. With make, root and the missing folders below it are made on the way.
    static int OpenFolderBelow(const QString &root, const QString &path, bool make);
    // Copies source, below sourceRoot, to destination, below destinationRoot (its folders
    // made where missing), as FileCopyWithProgress copies, through OpenFolderBelow on both
    // sides: no link is read, the file copied is the plain file that was checked, and
    // nothing is written outside the destination's root. A source larger than maxBytes
    // (none when negative), when opened or as it grows during the copy, is refused with
    // the reason, naming it and its size, in refusal; its copy is taken away again.
    // With lowerExtension false the copy keeps its name exactly (task controllers look for
    // "TASKDATA.XML" in capitals).
    static bool FileCopyBelow(const QString &sourceRoot, const QString &source, const QString &destinationRoot,
                              const QString &destination, qint64 maxBytes, QString *refusal = nullptr,
                              QObject *receiver = nullptr, const char *slot = nullptr, bool setTime = true,
                              bool lowerExtension = true);

    // Copies the visible files and folders of source, below sourceRoot, into destination,
    // below destinationRoot, each file as FileCopyBelow copies it: no link is followed on
    // either side. All files together may take maxBytes (none when negative); the file
    // that would pass it (a settings file also its own bound, CopyBound) is refused with
    // the reason in refusal, the copy ends there, and the files it wrote go again.
    static bool CopyDirBelow(const QString &sourceRoot, const QString &source, const QString &destinationRoot,
                             const QString &destination, qint64 maxBytes, QString *refusal = nullptr);
    // The visible entries (no name beginning with '.') of the folder path below root, listed
    // on its descriptor from OpenFolderBelow, sorted by name: its folders and its plain
    // files, links, pipes and devices left out (in others, by name). False when the folder
    // cannot be reached without a link.
    static bool ListBelow(const QString &root, const QString &path, QStringList &folders, QStringList &files,
                          QStringList *others = nullptr);
    // The bytes of the plain file path below root, read through OpenFolderBelow and checked
    // on its descriptor: no link is read. A file larger than maxBytes, when opened or as it
    // grows while read, is refused as FileCopyBelow refuses it, and bytes is left empty.
    static bool ReadFileBelow(const QString &root, const QString &path, qint64 maxBytes, QByteArray &bytes,
                              QString *refusal = nullptr);

    // The file path below root, opened through OpenFolderBelow: a descriptor for the caller
    // to close, or -1 (errno set, the reason logged). Read only, it is the plain file itself,
    // never what a link points to, checked on its descriptor, and a pipe's opening never
    // waits. Written (WriteOnly), it is always a new file of the console's made with
    // O_CREAT | O_EXCL | O_NOFOLLOW in a folder made where missing: a plain file or a link
    // in its place goes first (never what the link points to); a folder, device or pipe
    // there stays and refuses the opening. Appended (WriteOnly | Append), a plain file there
    // is written on at its end, a missing one made new; a link, folder, device or pipe
    // refuses the opening.
    static int OpenFileBelow(const QString &root, const QString &path, QIODevice::OpenMode mode);
    // bytes written to the new file path below root (as OpenFileBelow opens it) and put on
    // the medium; false when any of it fails, and what was written goes again.
    static bool WriteFileBelow(const QString &root, const QString &path, const QByteArray &bytes);
    // Whether path below root is a plain file, reached through folders of their own and no
    // link itself; its size in size.
    static bool PlainFileBelow(const QString &root, const QString &path, qint64 *size = nullptr);
    // Whether anything at all (a link too) has the name path below root, looked at through
    // folders of their own: false when a folder on the way is missing or a link.
    static bool ExistsBelow(const QString &root, const QString &path);
    // Takes away the plain file or link path below root, never what a link points to;
    // true when nothing is left at the name.
    static bool RemoveFileBelow(const QString &root, const QString &path);

    // Takes away path below root and, when a folder of its own, everything in it, walked on
    // descriptors from root: a link anywhere in it goes as a link, never what it points to.
    // True when nothing is left at the name.
    static bool RemoveTreeBelow(const QString &root, const QString &path);
    // Takes away the folder path below root when it is empty, through the walk from root.
    static bool RemoveEmptyFolderBelow(const QString &root, const QString &path);
    // Renames path below root to the name newName in the same folder, walked from root: a
    // folder on the way that is a link refuses it. False when newName is taken.
    static bool RenameBelow(const QString &root, const QString &path, const QString &newName);

    // A private folder on the drive an export goes to, for the writers that write by path
    // (documents, shapefiles, task data): the export needs the room of the drive it is for,
    // none in the temporary folder (often a small RAM disk), and what is not finished never
    // stands at the export's names. It is a hidden folder of a unique name made in folder
    // below root (folder made where missing), reached by the writers only through its own
    // descriptor, and taken away, with whatever is left in it, when the staging ends. One
    // that an export cut short left there (a power cut) goes when the next staging in the
    // folder begins, or with RemoveLeftBehind; an earlier export it holds set aside whole
    // (MakeRoomOfEarlier) goes back to its name first, where that is still free.
    class PLATSHIM_EXPORT TStaging
    {
    public:
        TStaging(const QString &root, const QString &folder);
        // Takes away, through the walk from root, the private folders in folder below root
        // that no export under way in the console owns, each logged; false when one stays.
        static bool RemoveLeftBehind(const QString &root, const QString &folder);
        // From the console's stop on, bounded in time, the private folders that stagings end
        // with or find left stop being taken away, as far as they got: tens of thousands of
        // files take a minute to remove from a busy medium. The rest is never published, and
        // goes at the next staging in its folder or RemoveLeftBehind once the cut is lifted.
        static void CutClearingsShort(bool cut);
        ~TStaging();
        TStaging(const TStaging &) = delete;
        TStaging &operator=(const TStaging &) = delete;

        // False when the folder could not be made (a folder on the way a link, no room).
        bool IsValid() const;
        // Where the writers write: a path that leads to the private folder through its
        // descriptor, never through the drive's folders by name.
        QString Path() const;
        QString FilePath(const QString &relative) const;
        // Moves relative (a file, or a folder with what it holds) from the private folder to
        // the same place below folder, each file with the console clock's time and put on the
        // medium under its private name before any of it moves, and the folders' names after
        // the moves: a file the medium did not take refuses the whole of relative. The
        // folders there are merged into, a file there or a link in a file's place replaced;
        // a link in a folder's place, or a folder, pipe or device in a file's place, refuses
        // the whole of relative before anything of it moves, naming it in refusal.
        bool Publish(const QString &relative, QString *refusal = nullptr);
        // Publish for everything the private folder holds.
        bool PublishAll(QString *refusal = nullptr);
        // After relative (a folder, or a file) failed to be written in the private folder:
        // what it staged goes, and when an earlier export's relative below folder, of the same
        // kind, takes more than the drive has left (the export of the same name again on a
        // drive with room for one), that goes too, logged, so that relative can be written
        // once more in its room. True only then. The earlier one leaves its name whole, set
        // aside into the private folder first: a cut finds it whole at its name, or put back
        // there by the clearing of what the cut left, or given up whole.
        bool MakeRoomOfEarlier(const QString &relative, bool folder);
        // For files that the drive had no room for, being written at paths in a private
        // folder (or one within it): the earlier export's plain files at the names they take
        // once published, when together they take more than the drive has left, give their
        // room up, logged, since the publish would replace them anyway. True when they went,
        // so that the files can be written once more; with needed (bytes) known, only when
        // their room makes enough. A copy into a private folder does so by itself.
        static bool GiveUpEarlierOf(const QStringList &paths, qint64 needed = -1);

    private:
        // Takes away name of the open folder, relative below the staging's folder, so that a
        // cut finds it whole or not at all (see its definition).
        bool GiveUpWhole(int folder, const QByteArray &name, const QString &relative);

        QString m_Folder;
        QByteArray m_Name;
        int m_Target = -1;
        int m_Staging = -1;
    };

    // The sizes of a file refused for its size and of its bound, as the operator reads
    // them: rounded, but never to the same figure, so that a file just past its bound does
    // not read as large as the bound.
    static QPair<QString, QString> DistinctDataSizes(qint64 size, qint64 bound);

    // Whether every folder of path below root is a folder of its own, not a link (root
    // itself is trusted; a path not below it has none); and the folders of path below root
    // made where missing, false when one of them is a link or no folder.
    static bool NoLinkBelow(const QString &root, const QString &path);
    static bool MakePathBelow(const QString &root, const QString &path);

    // The bytes of the plain files below folder, links left out: what its copies take.
    static qint64 FolderBytes(const QString &folder);

    // Copies the visible files and folders of source into destination, recursively.
    static bool CopyDir(const QString &source, const QString &destination);

    // Deletes the visible entries of the folder path, recursively, and with removeFolder
    // the folder itself. A symbolic link is removed, never followed.
    static bool DeleteDirGeneric(const QString &path, bool continueOnError, bool removeFolder);

    // Whether path names a plain file itself: not a link (never followed), a folder, a
    // pipe or a device.
    static bool IsPlainFile(const QString &path);
    // Opens path into file (read only, or read and write) only when it is a plain file
    // itself, checked before and once more after the opening, so that neither a link nor
    // a pipe or device put in its place in between is opened; a pipe's opening never
    // waits. False, with the file closed and the reason logged, otherwise.
    static bool OpenPlainFile(QFile &file, const QString &path, QIODevice::OpenMode mode);

    // Whole files below a drive's root, reached through OpenFolderBelow.
    //
    // bytes in place of the file path below root, whole or not at all: written to a hidden
    // file of their own beside it (its folders made where missing, one that an earlier cut
    // left there taken away), put on the medium, renamed over path, and the folder put on the
    // medium after. A plain file or a link in path's place is replaced, never what a link
    // points to; a folder, pipe or device there refuses it. False with the reason, naming
    // the file, in refusal.
    static bool ReplaceFileBelow(const QString &root, const QString &path, const QByteArray &bytes,
                                 QString *refusal = nullptr);
};

#endif
