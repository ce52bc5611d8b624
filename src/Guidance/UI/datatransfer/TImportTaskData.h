#ifndef TIMPORTTASKDATA_H
#define TIMPORTTASKDATA_H

#include "TLabel.h"
#include "TPropertyWidget.h"
#include "TTaskWindow.h"

#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <atomic>

class TFileListControl;
class TListControl;
class TMessageDialog;
class TProgressDialog;

// The window in which the operator picks an ISO 11783-10 task-data file on the USB
// drive, either in a folder browser or from the list a background scan of the drive's
// TASKDATA folder found, sees where it lies, when it changed and how many tasks it
// holds, and imports it whole or only its coding data into the internal task-data
// folder, from which the task controller reloads.
class TImportTaskData : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 183;

    explicit TImportTaskData(QWidget *parent);
    ~TImportTaskData() override;

    void Setup() override;
    void MakeSystemConnections() override;
    void HideWindow() override;

    // The task-data files of the folder matching the name filters (in any letter case),
    // then those of its sub-folders down to depth levels; listed walked from root, the
    // drive's own folder (folder itself when none is given).
    static QList<QFileInfo> FindTaskDataFiles(const QStringList &nameFilters, const QString &folder, int depth,
                                              const QString &root = QString());
    // The tasks that the import would take of the set whose main file is at path below
    // root (a drive's folder): read as the import reads it, each file from root down
    // without following a link, all together no more than a set's documents may hold. 0
    // when the import would refuse the set, and *refusal (when given) then names the file
    // and why: refused by the walk, missing, or not whole. It may take long: the window
    // counts on the thread pool.
    static int GetNumberOfTasks(const QString &root, const QString &path, QString *refusal = nullptr);

    // What the window shows, for whoever looks at it.
    bool IsTaskDataListShown() const { return m_ShowTaskDataList; }
    bool IsTaskDataListValid() const { return m_USBTaskDataListValid; }
    bool IsScanning() const { return m_UpdatingUSBTaskDataList; }
    bool IsImportPending() const { return m_ImportPending; }
    // The set is being copied, off the GUI thread; the window ends the import when it is.
    bool IsCopying() const { return m_Copying; }
    // The chosen set is being read and parsed, off the GUI thread; the window asks its
    // questions, or says why it cannot import it, when it has been.
    bool IsReading() const { return m_Reading; }
    // The information panel's tasks are being counted, off the GUI thread.
    bool IsCounting() const { return m_Counting; }
    // The task controller reads the imported set, off the GUI thread.
    // From the copy's end until the new set is in use and the import done.
    bool IsReloading() const { return m_Reloading; }
    int GetImportMode() const { return m_ImportMode; }
    QList<QFileInfo> GetUSBTaskDataFiles() const { return m_USBTaskDataFiles; }
    TFileListControl *GetFileNavigator() const { return m_FileNavigator; }
    TListControl *GetTaskDataList() const { return m_TaskDataList; }
    TPropertyWidget &GetImportModeWidget() { return m_ImportModeWidget; }
    TMessageDialog *GetInvalidTaskDataMessage() const { return m_InvalidTaskDataMessage; }
    TMessageDialog *GetNonFmisMessage() const { return m_NonFmisMessage; }
    TMessageDialog *GetOverwriteMessage() const { return m_OverwriteMessage; }
    TMessageDialog *GetInformationMessage() const { return m_InformationMessage; }
    // Why an import failed while the window stays open: above the window, where the
    // operator sees it.
    TMessageDialog *GetFailureMessage() const { return m_FailureMessage; }
    TProgressDialog *GetProgressDialog() const { return m_ProgressDialog; }
    QString GetFilePathText() const { return m_FilePathLabel.text(); }
    QString GetDateTimeText() const { return m_DateTimeLabel.text(); }
    QString GetNumberOfTasksText() const { return m_NumberOfTasksLabel.text(); }

public slots:
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void OnMouseReleased(int index);
    void UpdateDisplay();
    void OnUsbPresent(bool present);
    void OnConfirmImportNonFmisAccepted();
    void OnConfirmOverwriteAccepted();
    void OnConfirmationRejected();
    void OnImportModeChanged();
    void OnToggleViewClicked();
    void OnUpdateUSBTaskDataListFinished();
    void OnCopyFinished();
    // The new set is in use: the import is done.
    void OnReloadFinished();
    void OnUpdateUSBTaskDataListCancel();
    void ShowUpdateUSBTaskDataListInProgress();
    void OnReadFinished();
    void OnCountFinished();
    // Cancel in the progress dialog: the scan or the reading of the set, whichever runs.
    void OnProgressCancel();
    void ShowReadInProgress();
    void OnOk() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ContinueImport();
    // What reading the chosen set came to.
    struct SRead
    {
        bool valid = false;
        bool hasOrigin = false;
        quint8 origin = 0;
        QString refusal;
    };
    // Reads and parses the set of the file at path below drive. Touches no widget: it runs
    // on the thread pool.
    static SRead ReadSet(const QString &drive, const QString &path);
    // The questions and the copy, once the set has been read.
    void ContinueWithRead(const SRead &read);
    struct SCount
    {
        QString path;
        int tasks = 0;
        // Why the set was not counted.
        QString refusal;
    };
    // What replacing the internal task data came to: damaged holds a text for each file of
    // the set that was taken only in part or not at all, refusal why a file was refused.
    struct SReplaced
    {
        bool imported = false;
        QStringList damaged;
        QString refusal;
    };
    // Replaces the internal task data by the set of the file at path (whole, or with mode 1
    // its coding data only); the former files are put back when that fails. Touches no
    // widget: it runs on the thread pool.
    static SReplaced ReplaceInternalTaskData(const QString &path, int mode);
    QList<QFileInfo> UpdateUSBTaskDataList();
    void ShowTaskDataInformation(const QFileInfo &file);
    // The width inside the window's frame, where the navigator, the list and the
    // information lie.
    int ContentWidth() const;
    void ShowFileNavigator();
    void ShowTaskDataList();
    void ShowInformation(const QString &text);

    bool m_ImportPending = false;
    TFileListControl *m_FileNavigator;
    QFileInfo m_SelectedFile;
    bool m_ShowTaskDataList = false;
    TLabel *m_SelectLabel;
    TListControl *m_TaskDataList;
    QList<QFileInfo> m_USBTaskDataFiles;
    bool m_USBTaskDataListValid = false;
    bool m_UpdatingUSBTaskDataList = false;
    // Written by the GUI thread, read by the scan on the thread pool.
    std::atomic<bool> m_UpdateUSBTaskDataListCancelled {false};
    QFutureWatcher<QList<QFileInfo>> m_UpdateUSBTaskDataListWatcher;
    QFuture<QList<QFileInfo>> m_UpdateUSBTaskDataListFuture;
    bool m_Reading = false;
    // Written by the GUI thread when the operator cancels or the drive goes; the read's
    // result is then let go.
    bool m_ReadCancelled = false;
    QFutureWatcher<SRead> m_ReadWatcher;
    QFuture<SRead> m_ReadFuture;
    bool m_Counting = false;
    // The file whose tasks the panel shows, or waits for.
    QString m_CountedPath;
    QString m_CountText;
    QFutureWatcher<SCount> m_CountWatcher;
    QFuture<SCount> m_CountFuture;
    QFuture<void> m_ReloadFuture;
    QFutureWatcher<void> m_ReloadWatcher;
    bool m_Reloading = false;
    // The files the import found damaged, told once the new set is in use.
    QStringList m_Damaged;
    bool m_Copying = false;
    QFutureWatcher<SReplaced> m_CopyWatcher;
    QFuture<SReplaced> m_CopyFuture;
    TMessageDialog *m_InvalidTaskDataMessage;
    TMessageDialog *m_NonFmisMessage;
    TMessageDialog *m_OverwriteMessage;
    TMessageDialog *m_InformationMessage;
    TMessageDialog *m_FailureMessage;
    TProgressDialog *m_ProgressDialog;
    bool m_NonFmisAccepted = false;
    bool m_OverwriteAccepted = false;
    QWidget m_InformationPanel;
    TLabel m_FilePathLabel;
    TLabel m_DateTimeLabel;
    TLabel m_NumberOfTasksLabel;
    TPropertyWidget m_ImportModeWidget;
    int m_ImportMode = 0;
};

#endif
