#ifndef TVRCWIZARD_H
#define TVRCWIZARD_H

#include "Element.h"
#include "TEditItem.h"
#include "TFileSystemHelper.h"
#include "TMessageDialog.h"
#include "TPrescriptionThreadView.h"
#include "TWizardWindow.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStringList>

#include <memory>
#include <vector>

class TFileCopyTask;
class TFileCopyTaskPopup;
class TFileListControl;
class TListControl;
class TTableWidget;
class TVRCLoadFiles;
class TVRCThread;

// The prescription sources a rate channel can take; the job information stores the
// same numbers per channel.
enum EVRCFormat : int
{
    NoVRCFormat = 0,
    ShapefileVRCFormat = 1,
    IsoXmlVRCFormat = 2,
    NitrovaVRCFormat = 3,
    YaraVRCFormat = 4
};

// One choice of the mapping table's Source column: what it is, the name shown, and the
// file or folder it comes from (empty for "No VRC" and the sensors).
struct TVRCSource
{
    int kind = NoVRCFormat;
    QString name;
    QString path;
};

// The prescription-map wizard: the operator chooses the kinds of source (shapefile maps,
// a task of an ISO XML file, a crop sensor), the maps or the file and its task, then ties
// a source, an attribute or product, units, a rescale factor and a default rate to each
// rate channel of the active job. OK copies the maps into the job folder or merges the
// task into the task controller's task data, writes the assignment into the job
// information and has the prescription-map thread load the job's maps.
//
// While the thread opens maps the wizard keeps count of the outstanding results, which
// the load popup (screen 64) shows; results of its own requests are collected, so that
// a map that fails to load sends the operator back to the file step.
class TVRCWizard : public TWizardWindow, public TPrescriptionThreadView
{
    Q_OBJECT

public:
    static constexpr int ScreenId = TPrescriptionThreadView::ScreenId;
    static constexpr int LoadFilesScreenId = 64;

    // The control buttons beside Back (0) and Next (4).
    static constexpr int DownloadsButton = 1;
    static constexpr int USBButton = 2;
    static constexpr int LevelButton = 3;

    // Steps; there is no step 6.
    enum EStep
    {
        IntroductionStep = 0,
        FormatStep = 1,
        FileStep = 2,
        TaskStep = 3,
        MappingStep = 4,
        ResultStep = 5,
        ExistingStep = 7
    };

    explicit TVRCWizard(QWidget *parent = nullptr);
    ~TVRCWizard() override;

    void Setup() override;
    void MakeSystemConnections() override;
    void PositionControlButtons();
    // Hears the thread's load announcements and results; its progress goes to the load
    // popup. Connecting the same thread again adds nothing.
    void ConnectVRCThreadSignals(TVRCThread *thread) override;

    // What tests and the walk read of the wizard's state.
    int GetFilesRemaining() const { return m_filesRemaining; }
    QStringList GetFailedFiles() const { return QStringList(m_failedFiles.begin(), m_failedFiles.end()); }
    int GetCurrentStep() const { return m_step; }
    int GetNextStep() const { return m_nextStep; }
    bool IsMappingComplete() const { return m_applyOnOk; }
    const std::vector<TVRCSource> &GetSources() const { return m_sources; }
    TTableWidget *GetMappingTable() const { return m_mappingTable; }
    TListControl *GetFormatList() const { return m_formatList; }
    TListControl *GetTaskList() const { return m_taskList; }
    TFileListControl *GetFileList() const { return m_fileList; }
    TMessageDialog &GetErrorDialog() { return m_errorDialog; }
    // The task that copies prescriptions from a drive, and whether it is at work.
    TFileCopyTask *GetCopyTask() const { return m_copyTask; }
    bool IsCopying() const { return !m_copyJobs.isEmpty(); }
    // Whether the chosen task-data set is still being read for its task list.
    bool IsReadingTaskData() const { return !m_isoReadingPath.isEmpty(); }
    TMessageDialog &GetCancelDialog() { return m_cancelDialog; }

    // The shapefile set of a map in a folder below drive: the first file of each extension
    // (.shp, .dbf, .shx) whose name is the map name followed by the extension; the name is
    // compared exactly, the extension ignoring case. False unless all three are there, and
    // when a folder on the way from drive is a link; linked files are not taken.
    static bool FindShapefileSet(const QString &drive, const QString &folder, const QString &mapName, QString &shp,
                                 QString &dbf, QString &shx);
    // The task-data file of a file-list entry: the entry itself when it is a file, else
    // the task-data file of the folder (its name's case ignored), listed from drive's root.
    static QString TaskDataFileOf(const QString &drive, const QFileInfo &entry);

public slots:
    void OnAction();
    void GoBack();
    void OnCancel() override;
    void OnCancelConfirmed();
    void OnMouseReleased(int index);
    void OnPathChanged();
    void DisableEnableControls(int index);
    void OnUSBInsert(bool enable);
    void OnUSB();
    void OnOk() override;
    void OnToggleLevel();
    void OnToggleVRCFileFormat();
    void OnItemClicked(int row, int column);
    void OnNewValue(int row, int column, double value);
    void OnLoadFileListElementResult(QString fileName, bool result);
    void OnLoadFileListElementRefused(QString reason);
    // The thread starts a load of its own over that many files: their results are only
    // counted.
    void OnVRCLoadStarted(int files);
    void OnVRCFormatSelectionChanged(int index);
    void OnToggleDownloadsFolder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The frame.
    void ClearSelections();
    void ShowError(const QString &title, const QString &text);
    void SetWizardSize();
    void SetIntroductionSize();
    void SizeMappingTable();
    void CollectMapping();
    void FillExistingConfiguration();
    void ApplyFileSources();
    void AssignMappingToJob();
    // The thread's ready report after a confirmation, passed on as the controller's
    // announcement that the files are assigned.
    void OnVRCFilesTaken();
    bool HasFormat(int format) const { return m_formats.contains(format); }
    bool HasSensorFormat() const { return HasFormat(NitrovaVRCFormat) || HasFormat(YaraVRCFormat); }
    void SetNextEnabled(bool enabled);
    // The loading popup shows the remaining count.
    void ShowRemainingFiles();

    // Source and file selection.
    void FillFormatList();
    void ResetFileListToInternal();
    void ResetToInternalView();
    void ApplyFilterRules();
    void RefreshViewButtons();
    void SetClientFarmFieldView(bool unlimited);
    // Reads the chosen file's task data in the pool, from the list's drive through the walk
    // from its folder (no link followed, no more than a set's documents may hold): a large
    // set takes seconds to parse. The window waits, with Next off, for the list.
    void FillTaskList();
    void OnTaskDataRead();
    // Drops a read still running: its result goes when it arrives.
    void AbandonTaskDataRead();
    // The task data that FillTaskList read for the chosen file and keeps for the steps
    // that follow; invalid when it did not read or is not read yet.
    TC::Task_data::Elements::Client::Task_data SelectedTaskData() const;
    void CollectSources();
    bool CheckSource(TVRCSource &source, const QFileInfo &entry);
    void ShowMappingStep();
    // Starts copying the chosen prescriptions from the drive in the copy task's thread,
    // under its progress pop-up; false when there is nothing to copy. Once they are done
    // the mapping step comes, or with a file refused (named with its size) the operator
    // goes back.
    bool CopySourcesToInternal();
    void StartCopyJob();
    void OnCopyState(int state);
    void EnterMappingStep();
    QString InternalShapefileRoot() const;
    QString InternalXmlRoot() const;
    QString MapNameOf(const QFileInfo &entry) const;

    // The channel mapping table.
    void BuildMappingRows();
    void BuildMappingTable();
    void InitialiseRow(int row);
    int FindUnitOption(int unitCode, const TEditItem &units) const;
    int RowChannel(int row) const { return m_rowChannel.value(row, 0); }

    // The step sequence.
    void RunIntroductionStep(const QString &jobName, bool vrcJob);
    void RunFormatStep();
    void RunFileStep(const QString &jobName);
    void RunTaskStep();
    void RunMappingStep();
    void RunResultStep(const QString &sentence);
    void RunExistingStep(const QString &jobName);
    void HideLists();

    bool m_closeWithoutConfirm = false;
    int m_step = IntroductionStep;
    int m_nextStep = IntroductionStep;
    bool m_resetOnShow = true;
    bool m_usbView = false;
    bool m_levelView = false;
    QList<int> m_formats;
    TVRCLoadFiles *m_loadFilesWindow = nullptr;
    bool m_downloadsView = false;
    bool m_rebuildMapping = false;
    TMessageDialog m_cancelDialog;
    TMessageDialog m_errorDialog;
    TTableWidget *m_mappingTable = nullptr;
    TListControl *m_taskList = nullptr;
    TListControl *m_formatList = nullptr;
    TFileListControl *m_fileList = nullptr;
    TEditItem m_columnItems[5];
    TEditItem m_liquidUnitsItem;
    TEditItem m_nh3UnitsItem;
    TEditItem m_granularUnitsItem;
    TEditItem m_seedUnitsItem;
    QString m_mapFilterCaption;
    QString m_selectText;
    QString m_selectText2;
    std::vector<TVRCSource> m_sources;
    std::vector<QString> m_selectedFiles;
    std::vector<QString> m_failedFiles;
    std::vector<QString> m_unmappedChannels;
    std::vector<QString> m_mappedChannels;
    std::vector<int> m_selectedRows;
    int m_filesRemaining = 0;
    QString m_isoXmlPath;
    int m_isoXmlTaskIndex = 0;
    QString m_isoXmlTaskName;
    TC::Task_data::Elements::Client::Element_man m_isoManager; // of m_isoManagerPath
    QString m_isoManagerPath;
    std::shared_ptr<TFileSystemHelper::TStaging> m_isoStaging; // what the document refers to, while it is kept
    // A read of the pool's: the document, read from path, with its staging folder.
    struct SIsoRead
    {
        TC::Task_data::Elements::Client::Element_man manager;
        std::shared_ptr<TFileSystemHelper::TStaging> staging; // on the console's own drive
        QString path;
    };
    QFutureWatcher<SIsoRead> m_isoReading;
    QString m_isoReadingPath; // empty when what arrives is not wanted
    // One prescription's copy: its files below sourceFolder go below destination.
    struct SCopyJob
    {
        QList<QFileInfo> files;
        QString sourceFolder;
        QString destination;
        QString copy;    // the prescription's folder on the internal drive
        bool existed = false;
        QString loadedKey; // the map's key with the prescription-map thread, and its key once copied
        QString copiedKey;
    };
    TFileCopyTask *m_copyTask = nullptr;
    TFileCopyTaskPopup *m_copyPopup = nullptr;
    QList<SCopyJob> m_copyJobs; // the running one first
    qint64 m_copyRoom = -1;
    QString m_copyRefusal;
    QString m_loadRefusal; // why a file of the drive was not read, where it was refused
    bool m_applyOnOk = false;
    bool m_assignmentPending = false;
    QMap<int, int> m_rowChannel;
    QMap<int, int> m_channelRow;
    std::vector<QPair<QString, int>> m_isoProducts;
    bool m_collectLoadResults = true;
};

#endif
