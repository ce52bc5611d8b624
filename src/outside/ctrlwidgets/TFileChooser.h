#ifndef TFILECHOOSER_H
#define TFILECHOOSER_H

#include "TFileListControl.h"

#include <QFileInfo>
#include <QList>

class QLabel;
class TFileCopyTask;
class TFileCopyTaskPopup;

// The colours of the chooser's rows while it shows the internal drive and a USB drive.
extern const QColor LocalFileListColor;
extern const QColor USBFileListButtonColor;

// Picks an entry of one kind (a job, a guidance pattern, a field) in the client, farm
// and field folders of the internal drive. A second list, the file importer, shows the
// same folders on a USB drive, or the drive from its own root in its home mode; the
// entries selected there are copied to the internal drive on request.
//
// Names on a USB drive come from outside: an entry whose name could lead the copy out
// of its target folder is not copied, and symbolic links are never followed: every path
// is walked from the drive's own folder.
class TFileChooser : public TFileListControl
{
    Q_OBJECT

public:
    // folder: the folder of the entries in a field's folder (a jobs folder, say).
    TFileChooser(QWidget *parent, const QString &folder);
    ~TFileChooser() override;

    // Builds the heading and the importer's panel; once, before anything else.
    void Setup();
    void SetButtonBlankArea(int pixels);
    int GetButtonBlankArea() const { return m_BlankArea; }
    // The panel of the importer, for the owner's layout beside the chooser.
    QWidget *GetSecondPanel() const { return m_SecondPanel; }
    // Shows the internal list, or with usb the importer's.
    void ShowView(bool usb);
    bool IsUSBView() const { return m_USB; }
    // The importer; null before Setup.
    TFileListControl *GetFileImporter() const { return m_FileImporter; }
    QStringList GetFileImporterSelectedList() const;
    // The list the operator sees now: the importer in the USB view, else the chooser.
    TFileListControl *GetShownList();
    void SetUSBColor(const QColor &color);
    QColor GetUSBColor() const { return m_USBColor; }

    // The entries' folder and the levels above them, for both lists; with fromTop both
    // start again at their top level. The chooser comes back to the internal drive.
    void SetFolder(const QString &folder, bool fromTop, int levels);
    void SetHeading(const QString &heading);
    QString GetHeading() const;
    // The entry shown as the active one, by name.
    void SetActiveEntry(const QString &entry);
    QString GetActiveEntry() const { return m_ActiveEntry; }

    // The entry selected in the chooser is still there; when it is not, the failed
    // check reads the folder again.
    bool CheckSelection() const;
    void HandleFailedSelection();

    // Starts copying the entries selected in the importer to the same place on the
    // internal drive (in the home mode, to the active field): a folder with all it holds,
    // a file X as folder X, with X's files of the companion extensions beside it. The copy
    // runs in the copy task's thread under its progress pop-up; when every entry was copied
    // whole the chooser shows the copies, the first selected, and ImportComplete()
    // follows. ImportFinished() ends every import started. False, with nothing started,
    // when there is nothing to copy or an import runs. All copies together may take room
    // bytes of the internal drive (none when negative): the file that would pass it is
    // refused, nothing of its entry is kept, and the operator told its name and size
    // (GetRefusal).
    bool Import(const QStringList &companionExtensions, qint64 room);
    bool IsImporting() const { return !m_Jobs.isEmpty(); }
    // Why the last import refused a file; empty when it refused none.
    QString GetRefusal() const { return m_Refusal; }
    // The task that copies, for the owner to move into a worker thread (until then it
    // copies in the chooser's thread), and the pop-up that shows its progress.
    TFileCopyTask *GetCopyTask() const { return m_CopyTask; }
    TFileCopyTaskPopup *GetCopyPopup() const { return m_CopyPopup; }

    // The profile mode: both lists show the folders below folder of their drive (the
    // vehicle or implement profiles), and an import copies the chosen folders into that
    // folder of the internal drive. An empty folder ends the mode.
    void SetProfileFolder(const QString &folder);
    QString GetProfileFolder() const { return m_ProfileFolder; }

public slots:
    // Between the internal drive and the USB drive.
    void OnUSB();

signals:
    void ImportComplete();
    // The import is over: complete, or with an entry not copied whole.
    void ImportFinished(bool complete);

protected:
    void ListRefreshed() override;

private:
    // One entry's copy: its files below sourceFolder go below destination.
    struct SCopyJob
    {
        QList<QFileInfo> files;
        QString sourceFolder;
        QString destination;
        QString copy;      // the entry's folder on the internal drive
        bool existed = false;
        QString name;      // as the chooser shows the copy
        int expected = 0;  // the files a whole copy writes
    };
    bool MakeJob(const QFileInfo &source, const QString &targetFolder, const QStringList &companions,
                 SCopyJob &job) const;
    bool StartImport(const QList<SCopyJob> &jobs, qint64 room);
    void StartJob();
    void OnCopyProgress(int percent, int copied, int skipped);
    void OnCopyState(int state);
    void FinishImport();

    TFileCopyTask *m_CopyTask = nullptr;
    TFileCopyTaskPopup *m_CopyPopup = nullptr;
    QList<SCopyJob> m_Jobs; // the running one first
    QStringList m_CopiedNames;
    QStringList m_FieldNames; // where the copies are chosen when done
    bool m_ImportingProfiles = false;
    qint64 m_Room = -1;
    int m_FilesCopied = 0;   // of the running job
    bool m_Incomplete = false; // an entry of the import was not copied whole

    QString m_EntryFolder;
    int m_Levels = 3;
    QLabel *m_Heading = nullptr;
    QWidget *m_SecondPanel = nullptr;
    TFileListControl *m_FileImporter = nullptr;
    bool m_USB = false;
    int m_BlankArea = 0;
    QColor m_USBColor;
    QString m_ActiveEntry;
    QString m_ProfileFolder;

    QString m_Refusal;

    bool ImportProfiles(qint64 room);
};

#endif
