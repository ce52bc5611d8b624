#ifndef TSELECTFILE_H
#define TSELECTFILE_H

#include "EGuidanceMode.h"
#include "TFieldFinder.h"
#include "TFileChooserScreen.h"
#include "TTaskWindow.h"

class TFileChooser;
class TFolderSelector;
class TMessageDialog;
struct TJobLoadCheckResult;

// The file chooser: the operator picks a job, a guideline of the current guidance
// mode, a boundary shapefile or a field, on the internal drive or on a USB drive, whose
// item is copied to the internal drive first. OK and Cancel end the choice.
class TSelectFile : public TTaskWindow, public TFileChooserScreen
{
    Q_OBJECT

public:
    // The control buttons beside OK and Cancel.
    enum EButton
    {
        FolderButton = 0,
        USBButton = 1,
        RootFileSystemButton = 2,
        FieldRecognitionButton = 3,
    };

    explicit TSelectFile(QWidget *parent);
    ~TSelectFile() override;

    void Setup() override;
    void MakeSystemConnections() override;

    void SetFileType(int kind) override;
    int GetFileType() const { return m_FileType; }
    // Whether the kind can be chosen now: guidelines only in the modes that keep them.
    static bool IsFileTypeAvailable(int kind);

    // Whether choosing the field that is active already is refused with a message
    // (true) or simply closes the window. Set again at construction, on OK and on Cancel.
    void SetWarnIfFieldActive(bool warn) { m_WarnIfFieldActive = warn; }
    bool IsWarnIfFieldActive() const { return m_WarnIfFieldActive; }
    // The client, farm and field of the last search result that named a field.
    QStringList GetFieldFoundByGPS() const { return {m_GPSClient, m_GPSFarm, m_GPSField}; }

    // The job-load check of a job's settings file against the active implement; true
    // when the job may be loaded. A refusal or a warning is shown on the main screen.
    Q_INVOKABLE bool CanLoadJob(const QString &jobSettingsFile);
    // The same for a check already made.
    bool CanLoadJob(TJobLoadCheckResult result);

    TFileChooser *GetFileChooser() const { return m_FileChooser; }
    bool IsUSBView() const { return m_USBView; }
    bool IsUSBHomeView() const { return m_USBHomeView; }
    // The icon the OK button shows: a step down into a folder, or the tick.
    QString GetOkIconName() const { return m_OkIcon; }
    TMessageDialog *GetJobMessage() const { return m_JobMessage; }
    TMessageDialog *GetShapefileMessage() const { return m_ShapefileMessage; }
    TMessageDialog *GetSelectedFieldActiveMessage() const { return m_SelectedFieldActiveMessage; }
    TFolderSelector *GetFolderSelector() const { return m_FolderSelector; }
    TMessageDialog *GetClosestFieldQuestion() const { return m_ClosestFieldQuestion; }
    TMessageDialog *GetNoFieldMessage() const { return m_NoFieldMessage; }
    TMessageDialog *GetFoundFieldActiveMessage() const { return m_FoundFieldActiveMessage; }

public slots:
    virtual void OnUSB();
    virtual void OnToggleLevel();
    void OnCancel() override;
    void OnOk() override;
    virtual void LoadFile();
    virtual void OnGuidelineModeChanged(EGuidanceMode mode);
    virtual void OnDoubleClick(int index);
    virtual void OnMouseReleased(int index);
    virtual void OnPathChanged();
    virtual void OnCFFChanged(bool USB, QString client, QString farm, QString field);
    virtual void OnSelectionChanged(int index);
    virtual void FileImporterOnSelectionChanged(int index);
    // Opens the client, farm and field folder selector.
    virtual void OnFolderSelect();
    void OnUSBInsert(bool enable);
    // Looks for the field at the vehicle's position; not while steering is engaged.
    void OnSelectFieldByGPS();
    // The field the search found becomes the chosen and the active one.
    void UpdateClientFarmFieldToGPSSelectedValues();

protected:
    virtual void UpdateRootButton();
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void OnNearbyFieldDetected(NearbyFieldData fieldData);

private:
    void UpdateView();
    // The receiver of the kind's WindowShown() and WindowHidden(), and the link to it.
    void ConnectOperation(int kind, bool connect);
    void SetOkIcon(bool folder);
    // The entry marked as active for the kind now.
    QString ActiveEntry() const;
    void LoadBoundaryShapefile(const QString &folder);
    void LoadField(const QString &path, bool &stayOpen);
    void ResetProjectLinesOffsets(const QString &folder) const;

    bool m_WarnIfFieldActive = true;
    TFileChooser *m_FileChooser = nullptr;
    // Only where the UI library offers it.
    TFolderSelector *m_FolderSelector = nullptr;
    bool m_USBView = false;
    bool m_USBHomeView = false;
    int m_FileType = JobKind;
    QString m_Title;
    TMessageDialog *m_JobMessage = nullptr;
    TMessageDialog *m_ShapefileMessage = nullptr;
    TMessageDialog *m_SelectedFieldActiveMessage = nullptr;
    QString m_OkIcon;
    // The field of the last search result that named one.
    QString m_GPSClient;
    QString m_GPSFarm;
    QString m_GPSField;
    TMessageDialog *m_ClosestFieldQuestion = nullptr;
    TMessageDialog *m_NoFieldMessage = nullptr;
    TMessageDialog *m_FoundFieldActiveMessage = nullptr;
};

#endif
