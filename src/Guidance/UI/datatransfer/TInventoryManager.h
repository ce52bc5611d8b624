#ifndef TINVENTORYMANAGER_H
#define TINVENTORYMANAGER_H

#include "TFileCopyTaskPopup.h"
#include "TFullWindow.h"
#include "TJobExportActionsWindow.h"
#include "TJobExportOptions.h"
#include "TJobExportOptionsWindow.h"
#include "TMessageDialog.h"

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QVector>

class TAppUserLevels;
class TFileCopyTask;
class TFolderSelector;
class TFileListControl;
class TImportExportOptionsWindow;
class TPropertyWidget;
class TTextEditWidget;
struct TJobExportResult;

// The full-screen window in which the operator manages what the console stores:
// profiles, products, the client/farm/field/job tree, guidance patterns, boundaries,
// prescription maps, water conservation projects, geoid files and crash reports. It
// shows one category at a time from the internal drive or from USB, renames and
// deletes items, copies them between the drives (also in the flat layout of the older
// Ostrel console), backs up and restores the inventory or the user settings, and
// exports diagnostics and a CAN log.
class TInventoryManager : public TFullWindow
{
    Q_OBJECT

public:
    // The category ids of the Category chooser.
    enum ECategory
    {
        VehiclesCategory = 0,
        ImplementsCategory = 1,
        ProductsCategory = 2,
        ClientsCategory = 3,
        FarmsCategory = 4,
        FieldsCategory = 5,
        JobsCategory = 6,
        ABLinesCategory = 7,
        PivotsCategory = 8,
        CurvesCategory = 9,
        OptimalLinesCategory = 10,
        ProjectLinesCategory = 11,
        BoundariesCategory = 12,
        CrashReportsCategory = 13,
        VRCShapeCategory = 14,
        VRCXMLCategory = 15,
        WaterProjectsCategory = 16,
        GeoidCategory = 17,
    };

    // The control buttons by index.
    enum EButton
    {
        DriveButton = 0,
        BackupButton = 1,
        RestoreButton = 2,
        DiagnosticsButton = 3,
        OstrelButton = 4,
        DeleteButton = 5,
        RenameButton = 6,
        ExportButton = 7,
        JobExportButton = 8,
        SelectAllButton = 9,
    };

    static constexpr int ScreenId = 103;

    // One row of the category table.
    struct SCategory;

    // The staging folder of a restore, below the internal drive.
    static const QString PendingOverwritesFolder;

    TInventoryManager(QWidget *parent, TAppUserLevels *userLevels);
    ~TInventoryManager() override;

    void Setup() override;
    void MakeSystemConnections() override;
    void ShowWindow(bool restore) override;
    void HideWindow() override;
    void SetTitle(const QString &text, int flags);

    void FillCategories();
    void FillOstrelCategories();
    void RefreshView();
    void SetOstrelTransfersAvailable(bool available);
    void ShowRenameFailed(const QString &message);
    void ShowDeleteFailed(const QString &message);
    bool IsProductInUse(const QString &name) const;
    QString DeleteItem(const QFileInfo &item, const QString &text);
    bool CopySelectedItems();
    void LinkDiskCacheFiles();

    // What the window shows, for whoever looks at it.
    int GetCategory() const { return m_Category; }
    bool IsUSBView() const { return m_USBView; }
    bool IsOstrelMode() const { return m_OstrelMode; }
    bool IsAllSelected() const { return m_AllSelected; }
    QStringList GetCategoryTexts() const;
    QList<int> GetCategoryIds() const { return m_CategoryMap.values(); }
    TFileListControl *GetFileList() const { return m_FileList; }
    TPropertyWidget *GetCategoryWidget() const { return m_CategoryWidget; }
    TTextEditWidget *GetRenameEdit() const { return m_RenameEdit; }
    TMessageDialog &GetConfirmDeleteDialog() { return m_ConfirmDeleteDialog; }
    TMessageDialog &GetActionFailedDialog() { return m_ActionFailedDialog; }
    TMessageDialog &GetCopyItemsDialog() { return m_CopyItemsDialog; }
    TMessageDialog &GetCopyUserSettingsDialog() { return m_CopyUserSettingsDialog; }
    TMessageDialog &GetExportCANLogDialog() { return m_ExportCANLogDialog; }
    TMessageDialog &GetCANLogExportedDialog() { return m_CANLogExportedDialog; }
    TJobExportActionsWindow &GetJobExportActionsWindow() { return m_JobExportActionsWindow; }
    TJobExportOptionsWindow &GetJobExportOptionsWindow() { return m_JobExportOptionsWindow; }
    TImportExportOptionsWindow *GetImportExportOptionsWindow() const { return m_ImportExportOptionsWindow; }
    TFileCopyTaskPopup &GetFileCopyPopup() { return m_FileCopyPopup; }
    TFileCopyTask &GetFileCopyTask() { return *m_FileCopyTask; }
    bool IsCANLogRunning() const { return !m_CANLogProcess.isNull(); }
    int GetPendingTransfer() const { return m_PendingTransfer; }

public slots:
    virtual void OnUSB();
    virtual void OnMouseReleased(int index);
    virtual void OnPathChanged();
    virtual void OnItemChanged();
    virtual void OnDelete();
    virtual void OnRename();
    virtual void OnExportImport();
    virtual void OnJobExport();
    virtual void OnExport();
    virtual void OnImport();
    virtual void OnSelectAll();
    virtual void OnExportImport(int i, bool overwrite);
    virtual void OnExportDiagnostics();
    virtual void OnExportDiagnosticsComplete();
    virtual void OnclearEntryConfirm();
    virtual void OnFolderSelect();
    virtual void OnCFFChanged(bool USB, QString client, QString farm, QString field);
    virtual void OnRestoreAllComplete();
    virtual void OnBackupAllComplete();
    virtual void OnExportCANLog();
    virtual void OnExportCANLogComplete(int exitCode, QProcess::ExitStatus exitStatus);
    virtual void OnRestoreAllFileCopyState(int state, QFileInfo file);

    void OnImportExportOptionSelected(int item, bool import);
    void OnNewText(QString text);
    void DisableEnableControls();
    void OnUSBInsert(bool enable);
    void OnToggleOstrelFileTransfer();
    void OnFileCopied(QFileInfo file);
    void OnExportMultipleJobReports();
    void OnExportMultipleJobReportsInProgress();
    void OnExportMultipleJobReportsCompleted(QVector<TJobExportResult *> multipleJobExportResults);
    void OnJobExportActionsSelected(int actions, int destinations);
    void OnJobExportOptionsSelected(TJobExportOptions options);
    void OnOverwrite();
    void OnSkip();
    void OnOk() override;

public:
    virtual void PositionItemButtons();
    // Whether the feature manager's implement check holds for the implement of one of the
    // job folders.
    bool AnyJobImplementMatches(const QList<QFileInfo> &jobs) const;
    // The first setting of settingsFile (key and value) that leads off drive once joined: a
    // '.' or '..' among its names, an absolute path not below drive, or a relative whole
    // path; empty otherwise.
    static QString PathOffTheDrive(const QString &settingsFile, const QString &drive);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static const SCategory *FindCategory(int id);
    void FillCategoryRows(const QList<int> &ids);
    QList<int> OfferedCategories() const;
    bool IsFolderLevel() const;
    void SetItemButtonsVisible(bool visible);
    void ShowSelectAllButton(bool allSelected);
    void ShowTransferFailed(const QString &title, const QString &message);
    QString GetUSBPath() const;
    bool IsTaskDataEnabled() const;
    bool IsWaterProjectInUse(const QStringList &texts) const;
    // Whether the stick's settings are of this console's type; false with the reason in
    // refusal when they cannot be read from the stick.
    bool ConsoleTypeMatches(const QString &usbPath, QString &refusal);
    QStringList TransferNames(int transfer) const;
    void SetCanvasBackground(int picture);

    TFolderSelector *m_FolderSelector = nullptr;
    TJobExportActionsWindow m_JobExportActionsWindow;
    TJobExportOptionsWindow m_JobExportOptionsWindow;
    TImportExportOptionsWindow *m_ImportExportOptionsWindow;
    TFileListControl *m_FileList = nullptr;
    TPropertyWidget *m_CategoryWidget = nullptr;
    TMessageDialog m_ConfirmDeleteDialog;
    TMessageDialog m_ActionFailedDialog;
    TMessageDialog m_CopyItemsDialog;
    TMessageDialog m_CopyUserSettingsDialog;
    TMessageDialog m_ExportInProgressDialog;
    TTextEditWidget *m_RenameEdit;
    bool m_USBView = false;
    QString m_Title;
    bool m_AllSelected = false;
    QStringList m_SavedSelection;
    QString m_SavedDirectory;
    int m_Category = 0;
    bool m_USBPresent = false;
    bool m_HasSelection = false;
    bool m_OstrelTransfersAvailable = false;
    bool m_OstrelMode = false;
    QMap<int, int> m_CategoryMap;
    int m_JobReportState = 0;
    int m_JobExportDestinations = 0;
    bool m_JobReportArmed = false;
    QList<QFileInfo> m_ExportJobs;
    // Lives in the main worker thread, which deletes it once its work in hand is done.
    TFileCopyTask *m_FileCopyTask;
    TFileCopyTaskPopup m_FileCopyPopup;
    TMessageDialog m_ExportCANLogDialog;
    TMessageDialog m_CANLogExportedDialog;
    QPointer<QProcess> m_CANLogProcess;
    QPointer<QProcess> m_CANLogCapture;
    TAppUserLevels *m_UserLevels;
    int m_PendingTransfer = -1;
    // The copy task refused a file of the running restore (told in the GUI thread).
    bool m_RestoreRefused = false;
};

#endif
