#ifndef TFILECHOOSER_H
#define TFILECHOOSER_H

#include "TFileListControl.h"

class QLabel;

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

    // Copies the entries selected in the importer to the same place on the internal
    // drive (in the home mode, to the active field): a folder with all it holds, a file
    // X as folder X, with X's files of the companion extensions beside it. Then the
    // chooser shows the copies, the first selected, and ImportComplete() follows. False,
    // with nothing announced, when nothing could be copied whole. All copies together may
    // take room bytes of the internal drive (none when negative): the file that would pass
    // it is refused, and the operator told its name and size (GetRefusal).
    bool Import(const QStringList &companionExtensions, qint64 room);
    // Why the last import refused a file; empty when it refused none.
    QString GetRefusal() const { return m_Refusal; }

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

protected:
    void ListRefreshed() override;

private:
    bool CopyEntry(const QFileInfo &source, const QString &targetFolder, const QStringList &companions,
                   QString &copiedName, qint64 &room, QString &refusal) const;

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
