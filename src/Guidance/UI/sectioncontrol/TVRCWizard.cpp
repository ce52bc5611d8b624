/*
 * Leads the operator through linking rate channels to prescription sources (shapefiles, an ISO-XML
 * task or a sensor) and writes the result to the current job. Setup builds the lists and the
 * mapping table; CollectMapping later reads the table into lists of mapped and unmapped channel
 * names. OnOk uses those lists to copy the prescription data, fill the job's slots under its lock
 * and tell the controller, in that order. Signals from the prescription-map thread drive the
 * loading pop-up through m_filesRemaining, while m_collectLoadResults separates loads whose
 * results the wizard gathers from those the thread merely announces. Confirming and cancelling
 * both clear the selections and request a reset for the next showing.
 */
#include "TVRCWizard.h"

#include "ScreenGlobals.h"
#include "TApplicationServices.h"
#include "TConsoleEvents.h"
#include "TFileChooser.h"
#include "TFileCopyTask.h"
#include "TFileCopyTaskPopup.h"
#include "TFileListControl.h"
#include "TFileSystemHelper.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TListControl.h"
#include "TMapWidget.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TTaskDataHelper.h"
#include "TUnitAbbreviations.h"
#include "TVRCLoadFiles.h"
#include "TVRCThread.h"
#include "TVRCWizardShared.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPixmap>

#include <algorithm>

namespace {

// The table's length is deduced from the array, and the cell's value is an index into Options, so
// the maximum is the last index: a table of four units allows 0 to 3.
template <size_t N>
TEditItem UnitsItem(const TEditItem &units, const int (&table)[N])
{
    TEditItem item = units;
    item.Options.clear();
    for (int unit : table)
        item.Options.append(TUnitAbbreviations::UnitAbbreviations[unit]);
    item.Maximum = double(N - 1);
    return item;
}

// The cell's value is an index into Options, so the first option given here is the one shown for
// value 0; in the source and attribute columns 0 means that nothing is chosen yet.
TEditItem VRCWizardChoiceColumn(const QString &title, double step, const QString &firstOption)
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Title = title;
    item.Step = step;
    item.Options.append(firstOption);
    return item;
}

TEditItem VRCWizardNumberColumn(const QString &title, double lower, double upper, double step, int decimals)
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Title = title;
    item.Minimum = lower;
    item.Maximum = upper;
    item.Value = 1.0;
    item.Step = step;
    item.Precision = decimals;
    return item;
}

// A name with the shapefile extension taken off, whatever its case.
QString WithoutShapefileExtension(const QString &name)
{
    // Only an ending is removed, by its length, so the case of the rest of the name is kept and a
    // name without the extension comes back unchanged.
    return name.endsWith(TSystemSettings::ShpExtension, Qt::CaseInsensitive)
        ? name.left(name.size() - TSystemSettings::ShpExtension.size())
        : name;
}

} // namespace

TVRCWizard::TVRCWizard(QWidget *parent)
    : TWizardWindow(parent)
    , m_cancelDialog(this, tr("Cancel VRC Configuration"), tr("Are you sure you want to cancel VRC Configuration?"),
                     TMessageDialog::YesNoDialog, false, QPixmap())
    , m_errorDialog(this, tr("Error"), tr("The following errors have occurred"), TMessageDialog::OkDialog, false,
                    QPixmap())
{
}

TVRCWizard::~TVRCWizard()
{
    // The task may be at work in its thread: it goes once that thread is done with it.
    if (m_copyTask) {
        m_copyTask->Stop();
        m_copyTask->deleteLater();
    }
    // The wizard owns the document it has taken over from a read and has to destroy it explicitly.
    if (m_isoManager.valid())
        TC::Task_data::Elements::Client::Element_man::destroy(m_isoManager);
    // A read in the pool is bounded by a set's documents: the document it makes goes here.
    if (m_isoReading.isRunning()) {
        // Blocks until the read is done and takes the result directly, because OnTaskDataRead will
        // not get to run for a wizard that is being destroyed.
        m_isoReading.waitForFinished();
        SIsoRead read = m_isoReading.result();
        if (read.manager.valid())
            TC::Task_data::Elements::Client::Element_man::destroy(read.manager);
    }
}

void TVRCWizard::Setup()
{
    TWizardWindow::Setup();
    SetTitle(tr("VRC Configuration"));
    SetTitleIcon(QStringLiteral("VRCMappingWizard"));
    // The three extra buttons have to be added before the connects below look them up.
    AddControlButton(USBButton, QStringLiteral("USBSelect"),
                     tr("Switch view between internal file system and USB file system", "ToolTip"));
    AddControlButton(LevelButton, QStringLiteral("RootFileSystem"),
                     tr("Switch between USB home view and Client/Farm/Field view", "ToolTip"));
    AddControlButton(DownloadsButton, QString(), QString());
    connect(GetControlButton(NextButton), &QPushButton::clicked, this, &TVRCWizard::OnAction);
    connect(GetControlButton(BackButton), &QPushButton::clicked, this, &TVRCWizard::GoBack);
    connect(GetControlButton(USBButton), &QPushButton::clicked, this, &TVRCWizard::OnUSB);
    connect(GetControlButton(LevelButton), &QPushButton::clicked, this, &TVRCWizard::OnToggleLevel);
    connect(GetControlButton(DownloadsButton), &QPushButton::clicked, this, &TVRCWizard::OnToggleDownloadsFolder);

    // Copies from a drive run in the main worker thread, where the console has one.
    m_copyTask = new TFileCopyTask(TFileCopyTask::OverwriteAll);
    MoveToMainWorkerThread(m_copyTask);
    m_copyPopup = new TFileCopyTaskPopup(this, m_copyTask);
    m_copyPopup->Setup();
    m_copyPopup->SetUsingFileExistsDialog(false, false);
    // A refused file sends the operator back with the reason: the pop-up need not say it.
    m_copyPopup->SetTellingRefusals(false);
    m_copyPopup->SetTitle(tr("Copying from USB"));
    m_copyPopup->hide();
    // Both connections are queued, so the lambdas run in the wizard's thread even when the task
    // emits from the worker thread. Queued calls to one receiver keep their order, so a reason
    // emitted before a state change is already stored when OnCopyState runs.
    connect(m_copyTask, &TFileCopyTask::Refused, this, [this](QFileInfo, QString reason) { m_copyRefusal = reason; },
            Qt::QueuedConnection);
    connect(m_copyTask, &TFileCopyTask::State, this, [this](int state, QFileInfo) { OnCopyState(state); },
            Qt::QueuedConnection);

    m_cancelDialog.Setup();
    connect(&m_cancelDialog, &TMessageDialog::Yes, this, &TVRCWizard::OnCancelConfirmed);
    connect(&m_isoReading, &QFutureWatcher<SIsoRead>::finished, this, &TVRCWizard::OnTaskDataRead);
    m_errorDialog.Setup();

    m_mapFilterCaption = tr("VRC Prescription Maps") + QStringLiteral("(%1)").arg(TSystemSettings::ShpExtension);
    // The wording is the same but the uses differ: CollectMapping compares m_selectText with the
    // source cell and m_selectText2 with the attribute cell.
    m_selectText = tr("<Select>");
    m_selectText2 = tr("<Select>");

    m_fileList = new TFileListControl(GetContentWidget(), TSystemSettings::VRCShapeFilesFolder);
    m_fileList->setWindowTitle(tr("Select VRC Prescription Maps"));
    m_fileList->setContentsMargins(BUTTON_BLANK_AREA, BUTTON_BLANK_AREA, BUTTON_BLANK_AREA, BUTTON_BLANK_AREA);
    m_fileList->setToolTip(m_mapFilterCaption);
    m_fileList->SetDrive(TSystemSettings::GetInternalDrivePath());
    m_fileList->SetFileFilter(true, TSystemSettings::ShpExtension);
    AddWidgetToLayout(m_fileList);
    connect(m_fileList, &TListControl::MouseReleased, this, &TVRCWizard::OnMouseReleased);
    connect(m_fileList, &TFileListControl::PathChanged, this, &TVRCWizard::OnPathChanged);
    connect(m_fileList, &TListControl::SelectionChanged, this, &TVRCWizard::DisableEnableControls);

    m_columnItems[0] = VRCWizardChoiceColumn(tr("Source"), 1.0, QString());
    m_columnItems[1] = VRCWizardChoiceColumn(tr("Attribute"), 0.0, m_selectText2);
    m_columnItems[2] = VRCWizardChoiceColumn(tr("Units"), 1.0, QString());
    // The lower bound and the step are 0.1 as a float widened to double, about 0.1000000015, which
    // agrees with the float rounding OnOk applies when it saves the rescale.
    m_columnItems[3] = VRCWizardNumberColumn(tr("Rescale"), double(0.1f), 5.0, double(0.1f), 2);
    m_columnItems[4] = VRCWizardNumberColumn(tr("Default"), 0.0, 500000.0, 1.0, 1);
    // These are copies of the units column that differ only in options and maximum, so column 2
    // has to be filled before them.
    m_liquidUnitsItem = UnitsItem(m_columnItems[2], LIQUID_UNITS);
    m_nh3UnitsItem = UnitsItem(m_columnItems[2], NH3_UNITS);
    m_granularUnitsItem = UnitsItem(m_columnItems[2], GRANULAR_UNITS);
    m_seedUnitsItem = UnitsItem(m_columnItems[2], SEED_UNITS);

    m_mappingTable = new TTableWidget(0, 5, m_columnItems, GetContentWidget(), 27);
    m_mappingTable->setObjectName(QStringLiteral("VRCMappingTable"));
    m_mappingTable->SetCornerButtonLabel(tr("Channel"));
    AddWidgetToLayout(m_mappingTable);
    connect(m_mappingTable, &TTableWidget::ItemClicked, this, &TVRCWizard::OnItemClicked);
    connect(m_mappingTable, &TTableWidget::NewValue, this, &TVRCWizard::OnNewValue);

    m_taskList = new TListControl(GetContentWidget(), QStringLiteral("VRCTaskList"));
    m_taskList->SetSelectionMode(TListControl::SingleSelection);
    AddWidgetToLayout(m_taskList);
    m_formatList = new TListControl(GetContentWidget(), QStringLiteral("VRCFormatList"));
    AddWidgetToLayout(m_formatList);
    connect(m_formatList, &TListControl::SelectionChanged, this, &TVRCWizard::OnVRCFormatSelectionChanged);
    HideLists();
}

void TVRCWizard::MakeSystemConnections()
{
    TWizardWindow::MakeSystemConnections();
    // The connections made here are unique, so running this again does not make a slot fire twice
    // for one signal.
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TVRCWizard::OnUSBInsert, Qt::UniqueConnection);
    if (VerdaControllerPtr) {
        // Showing and hiding the wizard brackets an operation for the controller: the two
        // connections belong together, since a start without its finish would leave the operation
        // open.
        connect(this, &TWindow::WindowShown, VerdaControllerPtr,
                &TVerdaController::OnJobFieldOrTaskDataOperationStarted, Qt::UniqueConnection);
        connect(this, &TWindow::WindowHidden, VerdaControllerPtr,
                &TVerdaController::OnJobFieldOrTaskDataOperationFinished, Qt::UniqueConnection);
    }
    // If there is no thread yet, the load signals stay unconnected until ConnectVRCThreadSignals
    // is called with one.
    if (TVRCThread *thread = VRCWizard::Thread())
        ConnectVRCThreadSignals(thread);
}

void TVRCWizard::PositionControlButtons()
{
    TWizardWindow::PositionControlButtons();
}

void TVRCWizard::ConnectVRCThreadSignals(TVRCThread *thread)
{
    if (!thread)
        return;
    // The pop-up is looked up by its screen number and may be missing or of another type. The
    // pointer is then null, and the methods that use it test for that, so results are still
    // counted without a pop-up.
    m_loadFilesWindow = qobject_cast<TVRCLoadFiles *>(TScreenNavigator::GetScreen(LoadFilesScreenId));
    if (m_loadFilesWindow)
        connect(thread, &TVRCThread::PercentProgress, m_loadFilesWindow, &TVRCLoadFiles::UpdateProgressBar,
                Qt::UniqueConnection);
    connect(thread, &TVRCThread::VRCLoadStarted, this, &TVRCWizard::OnVRCLoadStarted, Qt::UniqueConnection);
    connect(thread, &TVRCThread::LoadFileListElementRefused, this, &TVRCWizard::OnLoadFileListElementRefused,
            Qt::UniqueConnection);
    connect(thread, &TVRCThread::LoadFileListElementResult, this, &TVRCWizard::OnLoadFileListElementResult,
            Qt::UniqueConnection);
}

void TVRCWizard::ShowRemainingFiles()
{
    if (m_loadFilesWindow)
        m_loadFilesWindow->GetBody().SetText(QString(), tr("%1 Files Remaining").arg(m_filesRemaining));
}

void TVRCWizard::OnVRCLoadStarted(int files)
{
    // A load announced by the thread is not one whose results the wizard gathers: with this flag
    // off, OnLoadFileListElementResult updates the count and stops before the mapping step.
    m_collectLoadResults = false;
    // A negative count is taken as zero, which the later test for the last file relies on.
    m_filesRemaining = qMax(files, 0);
    if (m_loadFilesWindow) {
        TApplicationServices *application = TApplicationServices::Instance();
        // The flags are passed along because setParent without them resets the window flags.
        // Changing the parent also hides a widget, so ShowWindow has to come after it.
        if (QWidget *map = application ? static_cast<QWidget *>(application->GetMapWidget()) : nullptr)
            m_loadFilesWindow->setParent(map, m_loadFilesWindow->windowFlags());
        m_loadFilesWindow->ClearModal();
        m_loadFilesWindow->ShowWindow(false);
        m_loadFilesWindow->UpdateProgressBar(0);
    }
    ShowRemainingFiles();
}

void TVRCWizard::OnLoadFileListElementResult(QString fileName, bool result)
{
    // A result that arrives after an announcement reset the count still counts as one,
    // but never takes the count below zero.
    if (m_filesRemaining > 0)
        --m_filesRemaining;
    ShowRemainingFiles();
    // With three files announced, the results take the count through 2 and 1 to 0, and the third
    // one hides the pop-up. A late result that finds the count already at 0 hides it as well.
    if (m_filesRemaining == 0 && m_loadFilesWindow)
        m_loadFilesWindow->HideWindow();
    if (!m_collectLoadResults)
        return;
    // Failures are noted before the mapping step is shown, so that step can already see this file
    // among them.
    if (!result)
        m_failedFiles.push_back(fileName);
    // Reached for every gathered result, not just the last; m_filesRemaining tells how many are
    // still to come.
    ShowMappingStep();
}

void TVRCWizard::OnLoadFileListElementRefused(QString reason)
{
    // Reasons from loads the wizard does not gather are dropped, and a later reason replaces an
    // earlier one.
    if (m_collectLoadResults)
        m_loadRefusal = reason;
}

void TVRCWizard::ClearSelections()
{
    // OnOk may call this only after the mapping has been applied, since ApplyFileSources reads
    // m_selectedFiles and AssignMappingToJob reads m_mappedChannels.
    m_loadRefusal.clear();
    m_selectedFiles.clear();
    m_selectedRows.clear();
    m_failedFiles.clear();
    m_unmappedChannels.clear();
    m_mappedChannels.clear();
}

void TVRCWizard::ShowError(const QString &title, const QString &text)
{
    // One dialog serves all errors, so title and message are replaced before each showing.
    m_errorDialog.SetTitle(title);
    m_errorDialog.SetMessage(text);
    m_errorDialog.ShowWindow(false);
}

void TVRCWizard::SetWizardSize()
{
    int width = MAX_TASK_WINDOW_WIDTH;
    int height = MAX_TASK_WINDOW_HEIGHT;
    // On narrow screens the width depends on the step: the two table steps use the width that
    // overlaps the mini views. The others start from the screen width plus 10, so a screen of 800
    // gives 810 with full-screen task windows, and less by the side bars without them.
    if (SCREEN_WIDTH <= 1023) {
        if (m_step == MappingStep || m_step == ExistingStep) {
            width = MAX_TASK_WINDOW_WIDTH_AND_OVERLAP_MINIVIEWS;
        } else {
            width = SCREEN_WIDTH + 10;
            if (!TASK_WINDOW_USE_FULLSCREEN)
                width -= MINI_WINDOW_SIZE + NAVBAR_WIDTH + MINI_WINDOW_BORDER;
        }
        // The main screen keeps no room of its own beside the side bars here.
        height = SCREEN_HEIGHT;
    }
    // The size is kept at 1 or more even if the subtractions above leave nothing. The buttons are
    // placed afterwards because the window has just changed size.
    setFixedSize(qMax(width, 1), qMax(height, 1));
    PositionControlButtons();
}

void TVRCWizard::SetIntroductionSize()
{
    setFixedSize(TASK_WINDOW_WIDTH, 270);
    PositionControlButtons();
}

void TVRCWizard::SizeMappingTable()
{
    const QRect content = GetContentWidget()->geometry();
    // The table gets the height between the end of the instruction text and the bottom of the
    // content area, so the text has to be set first. If the text ends at 350 and the content at
    // 400, the room is 50 and the limit becomes the floor of 80.
    const int below = GetInstructionTextEndPosition().y();
    const int room = qMax(0, content.bottom() - below);
    m_mappingTable->setFixedWidth(qMax(0, content.width() - 19));
    m_mappingTable->SetMaximumTableHeight(qMax(room, 80), true);
}

void TVRCWizard::CollectMapping()
{
    // Starts out true and is only ever cleared in the loop, so a single incomplete shapefile row
    // is enough to keep OnOk from applying the whole mapping.
    m_applyOnOk = true;
    m_unmappedChannels.clear();
    m_selectedFiles.clear();
    m_mappedChannels.clear();
    for (int row = 0; row < m_mappingTable->rowCount(); ++row) {
        const QString name = VRCWizard::ChannelName(RowChannel(row));
        const int index = int(m_mappingTable->GetTableValue(row, 0));
        // An index outside the known sources gives -1, which falls to the default case and leaves
        // the channel unmapped.
        const int kind = index >= 0 && index < int(m_sources.size()) ? m_sources[index].kind : -1;
        bool unmapped = true;
        switch (kind) {
        case ShapefileVRCFormat: {
            const QString source = m_mappingTable->GetTableStringValue(row, 0);
            if (index == 0 || source == m_selectText)
                break;
            unmapped = false;
            // Channels may share a map: rows using A, A and B give two selected files but three
            // mapped channels.
            if (!VRCWizard::Contains(m_selectedFiles, source))
                m_selectedFiles.push_back(source);
            m_mappedChannels.push_back(name);
            // The channel counts as mapped once it has a source, even while its attribute or units
            // are still open; only the applying is held back.
            if (m_mappingTable->GetTableStringValue(row, 1) == m_selectText2
                || m_mappingTable->GetTableStringValue(row, 2).isEmpty())
                m_applyOnOk = false;
            break;
        }
        case IsoXmlVRCFormat:
            // The set is named after the folder that holds its file, so a path ending in
            // north/set.xml gives "north".
            m_selectedFiles.push_back(QFileInfo(m_isoXmlPath).dir().dirName());
            // Choice 0 is the placeholder, so an ISO-XML channel counts as mapped only once a
            // product has been picked.
            if (int(m_mappingTable->GetTableValue(row, 1)) == 0
                || m_mappingTable->GetTableStringValue(row, 1) == m_selectText2)
                break;
            unmapped = false;
            m_mappedChannels.push_back(name);
            break;
        // A sensor needs no attribute or units, so choosing it as the source is enough.
        case NitrovaVRCFormat:
        case YaraVRCFormat:
            unmapped = false;
            m_mappedChannels.push_back(name);
            break;
        default:
            break;
        }
        if (unmapped)
            m_unmappedChannels.push_back(name);
    }
}

void TVRCWizard::FillExistingConfiguration()
{
    if (!JobInfoPtr)
        return;
    // Held until the method returns, so all the slots shown come from one consistent state of the
    // job.
    QReadLocker locker(&JobInfoPtr->GetLock());
    const TJobInfo &job = *JobInfoPtr;
    TFeatureManager *features = VRCWizard::Features();
    const int channels = features ? features->GetRateChannelCount() : 0;
    // A slot whose channel the implement no longer has fills no row; the others fill
    // the rows in slot order.
    std::vector<int> kept;
    for (int slot = 0; slot < job.GetVRCChannelCount(); ++slot) {
        // With two channels on the implement and slots for channels 0, 3 and 1, slots 0 and 2 are
        // kept and fill rows 0 and 1. Row and slot numbers can therefore differ, which is why the
        // loop below goes through kept.
        if (job.GetVRCChannelIndex(slot) < channels)
            kept.push_back(slot);
    }
    const int rows = int(kept.size());
    m_mappingTable->SetTableSize(rows, 5, false, 1);
    m_rowChannel.clear();
    TEditItem items[5];
    for (int column = 0; column < 5; ++column) {
        items[column] = m_columnItems[column];
        // The columns start disabled and the rows only ever switch them on, so RefreshProperties
        // receives the union of what the rows need: ISO-XML rows alone enable the first two
        // columns, while one shapefile row enables all five.
        items[column].Enabled = false;
        m_mappingTable->SetColumnEnabled(column, column > 2);
    }
    QStringList titles;
    const QString notApplicable = tr("N/A");
    for (int row = 0; row < rows; ++row) {
        const int slot = kept[row];
        const int channel = job.GetVRCChannelIndex(slot);
        // Enabled first for each row; the ISO-XML and sensor cases switch it off again, as a
        // rescale is only shown for shapefiles.
        m_mappingTable->SetItemEnabled(row, 3, true);
        switch (job.GetVRCMapSourceKind(slot)) {
        case ShapefileVRCFormat:
            m_mappingTable->SetTableStringValue(row, 0, job.GetVRCMapSource(slot));
            m_mappingTable->SetTableStringValue(row, 1, job.GetVRCMapAttribute(slot));
            m_mappingTable->SetTableStringValue(row, 2, job.GetVRCMapUnits(slot));
            // Rescale and default rate are system parameters numbered by channel, not by slot, so
            // they are read with the channel as the offset.
            m_mappingTable->SetTableValue(row, 3, VRCWizard::Param(VRCWizard::RescaleParam + channel).toDouble());
            m_mappingTable->SetTableValue(row, 4, VRCWizard::Param(VRCWizard::DefaultRateParam + channel).toDouble());
            for (TEditItem &item : items)
                item.Enabled = true;
            break;
        case IsoXmlVRCFormat: {
            TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
            // Without a manager an empty task stands in, so the label code below needs no branch
            // of its own.
            const TC::Task_data::Elements::Client::Task task =
                iso ? iso->GetSelectedTask().get_root().get_tasks(0) : TC::Task_data::Elements::Client::Task();
            QString designator;
            m_mappingTable->SetTableStringValue(row, 0,
                                                task.get_id_as_string() + QStringLiteral(": ")
                                                    + (task.designator().get(designator) ? designator : QString()));
            m_mappingTable->SetTableStringValue(row, 1, VRCWizard::ProductLabel(task, job.IsVRCChannelMapped(slot)));
            for (int column = 2; column < 5; ++column)
                m_mappingTable->SetTableStringValue(row, column, notApplicable);
            m_mappingTable->SetItemEnabled(row, 3, false);
            items[0].Enabled = items[1].Enabled = true;
            break;
        }
        case NitrovaVRCFormat:
        case YaraVRCFormat: {
            const QString sensor =
                job.GetVRCMapSourceKind(slot) == NitrovaVRCFormat
                    ? tr("Nitrova", "Nitrova is a product name")
                    : tr("Yara N-Sensor", "Yara is a company name, N is the atomic symbol for nitrogen, Sensor "
                                          "should be translated");
            for (int column = 0; column < 5; ++column)
                m_mappingTable->SetTableStringValue(row, column, sensor);
            m_mappingTable->SetItemEnabled(row, 3, false);
            items[0].Enabled = true;
            break;
        }
        default:
            break;
        }
        titles.append(features ? features->GetChannelName(channel, true, QString()) : QString());
        // Ties the row to its channel; OnOk goes through this map to save the rescale and default
        // rate under the right parameters.
        m_rowChannel.insert(row, channel);
    }
    m_mappingTable->RefreshProperties(items);
    m_mappingTable->SetRowTitles(titles);
    m_mappingTable->show();
}

void TVRCWizard::OnOk()
{
    // The order matters: the prescription data is copied first, then the job is pointed at it, and
    // only then is the controller told to assign the files.
    if (m_applyOnOk) {
        ApplyFileSources();
        AssignMappingToJob();
        if (VerdaControllerPtr)
            VerdaControllerPtr->AssignFilesToVRC();
    }
    // Rescale and default rate are saved even when the mapping itself is not applied.
    for (int row = 0; row < m_rowChannel.size(); ++row) {
        const int channel = RowChannel(row);
        // The rescale is rounded to float before it is stored, so 1.1 is saved as about
        // 1.10000002; the default rate keeps its double value.
        VRCWizard::SetParam(VRCWizard::RescaleParam + channel, double(float(m_mappingTable->GetTableValue(row, 3))));
        VRCWizard::SetParam(VRCWizard::DefaultRateParam + channel, m_mappingTable->GetTableValue(row, 4));
    }
    m_resetOnShow = true;
    ClearSelections();
    TWizardWindow::OnOk();
}

void TVRCWizard::ApplyFileSources()
{
    if (HasFormat(ShapefileVRCFormat)) {
        // The job folder as the prescription-map thread keys the job's maps.
        const QString jobPath = TSystemSettingsProxy().GetActiveJobPath();
        // The last part of the job path is dropped to get the folder. Without an active job the
        // folder stays empty and the loop below skips each file.
        const QString jobFolder = jobPath.isEmpty() ? QString() : QFileInfo(jobPath).absolutePath();
        TVRCThread *thread = VRCWizard::Thread();
        for (const QString &file : m_selectedFiles) {
            const QString name = WithoutShapefileExtension(file);
            // Each map has a folder of its own name below the internal root, so a selected map
            // called north is looked for in root/north.
            const QString mapFolder = QDir::cleanPath(InternalShapefileRoot() + QLatin1Char('/') + name);
            if (jobFolder.isEmpty() || !QFileInfo(mapFolder).isDir() || !QFileInfo(jobFolder).isDir())
                continue;
            TFileSystemHelper::CopyDir(mapFolder, jobFolder);
            // Moves the thread's key for the loaded map to the copy: root/north/north becomes
            // north directly in the job folder, without the extension in either key.
            if (thread)
                thread->RenameLoadedFile(QFileInfo(mapFolder).absoluteFilePath() + QLatin1Char('/') + name,
                                         QFileInfo(jobFolder).absoluteFilePath() + QLatin1Char('/') + name);
        }
    } else if (HasFormat(IsoXmlVRCFormat)) {
        TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
        const TC::Task_data::Elements::Client::Task_data loaded = SelectedTaskData();
        if (iso) {
            TC::Task_data::Elements::Client::Task selected = iso->GetSelectedTask();
            // The copies do nothing for handles that are not valid.
            const TC::Task_data::Elements::Client::Task_data target = selected.get_root();
            // Products refer to groups and treatment zones refer to products, so each is copied
            // before what points to it. The task data is saved once all three are in place.
            TTaskDataHelper::CopyProductGroups(loaded, target);
            TTaskDataHelper::CopyProducts(loaded, target);
            int options = TTaskDataHelper::CopyWholePrescription;
            TTaskDataHelper::CopyTaskTreatmentZones(loaded.get_tasks(m_isoXmlTaskIndex), selected, options);
            iso->SaveTaskData(true);
        }
        m_isoXmlTaskIndex = 0;
    }
}

void TVRCWizard::AssignMappingToJob()
{
    if (!JobInfoPtr)
        return;
    // Held for the rest of the method, so readers that take the lock never see a half-filled set
    // of slots.
    QWriteLocker locker(&JobInfoPtr->GetLock());
    TJobInfo &job = *JobInfoPtr;
    TFeatureManager *features = VRCWizard::Features();
    const int channels = features ? features->GetRateChannelCount() : 0;
    // The count is set before any slot is written, and the loop then fills one slot for each
    // mapped channel it finds.
    job.SetVRCChannelCount(int(m_mappedChannels.size()));
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    int slot = 0;
    for (int channel = 0; channel < channels; ++channel) {
        const QString name = VRCWizard::ChannelName(channel);
        // Channels without a mapping take no slot: with channels 0 and 2 mapped, slot 0 gets
        // channel 0 and slot 1 gets channel 2.
        if (!VRCWizard::Contains(m_mappedChannels, name))
            continue;
        const int row = m_channelRow.value(channel, 0);
        const int index = int(m_mappingTable->GetTableValue(row, 0));
        const int kind = index >= 0 && index < int(m_sources.size()) ? m_sources[index].kind : NoVRCFormat;
        job.SetVRCChannelIndex(slot, channel);
        job.SetVRCMapSourceKind(slot, kind);
        if (kind == ShapefileVRCFormat) {
            // Stored without the extension, the same form of the name that ApplyFileSources uses
            // for the folder and the thread's keys.
            job.SetVRCMapSource(slot, WithoutShapefileExtension(m_mappingTable->GetTableStringValue(row, 0)));
            job.SetVRCMapAttribute(slot, m_mappingTable->GetTableStringValue(row, 1));
            job.SetVRCChannelValue(slot, int(m_mappingTable->GetTableValue(row, 1)));
            job.SetVRCMapUnits(slot, m_mappingTable->GetTableStringValue(row, 2));
        } else if (kind == IsoXmlVRCFormat) {
            job.SetVRCMapOption(m_isoXmlTaskIndex);
            // Choice 0 is the placeholder, so choice 1 stands for the first entry of
            // m_isoProducts. A choice outside the list gives product 0.
            const int choice = int(m_mappingTable->GetTableValue(row, 1) - 1);
            const int product =
                choice >= 0 && choice < int(m_isoProducts.size()) ? m_isoProducts[size_t(choice)].second : 0;
            job.SetVRCChannelISOXMLEntry(slot, product);
            if (VRCWizard::Param(VRCWizard::ControlModeParam).toInt() == 1 && iso) {
                const auto task = iso->GetSelectedTask();
                if (task.valid()) {
                    bool ok = false;
                    // The name is stored as hexadecimal text, so "1F" reads as 31; text that does
                    // not parse is passed on as 0.
                    const quint64 ecu = VRCWizard::Param(VRCWizard::EcuNameParam + channel).toString().toULongLong(&ok, 16);
                    TTaskDataHelper::AddProductAllocation(task, product, ok ? ecu : 0, name);
                    iso->SaveTaskData(true);
                }
            }
        }
        ++slot;
    }
    job.SetVRCJob(true);
    // The controller announces the assignment once the thread has taken the files. The
    // wizard relays that itself: the controller drops a direct relay from the thread when
    // it handles the same ready report, and on a busy machine it may do so before the
    // thread has got round to the relay, which then never fires.
    if (TVRCThread *thread = VRCWizard::Thread()) {
        // Set before the connection is made, so that a report arriving at once is not turned away
        // by OnVRCFilesTaken.
        m_assignmentPending = true;
        connect(thread, &TVRCThread::VRCThreadConnected, this, &TVRCWizard::OnVRCFilesTaken, Qt::UniqueConnection);
    }
}

void TVRCWizard::OnVRCFilesTaken()
{
    // Only the first ready report after a confirmation is the one for its files.
    if (!m_assignmentPending)
        return;
    // The connection stays in place after the first report, so this flag is what limits the
    // announcement to one per confirmation. It is cleared before the signal goes out, so that a
    // slot leading back here cannot repeat it.
    m_assignmentPending = false;
    if (VerdaControllerPtr)
        emit VerdaControllerPtr->VRCFilesAssignedToJob();
}

void TVRCWizard::OnCancel()
{
    // Without leave to close, this only puts the question and changes nothing; a Yes continues in
    // OnCancelConfirmed.
    if (!m_closeWithoutConfirm) {
        m_cancelDialog.ShowWindow(true);
        return;
    }
    m_resetOnShow = true;
    ClearSelections();
    TWizardWindow::OnCancel();
}

void TVRCWizard::OnCancelConfirmed()
{
    // A read of task data is given up first, before the state it belongs to is cleared.
    AbandonTaskDataRead();
    m_resetOnShow = true;
    ClearSelections();
    // The next showing starts from the internal drive. The view buttons are refreshed after the
    // flag has changed, since they reflect it.
    m_usbView = false;
    if (m_fileList)
        m_fileList->SetButtonsBackground(LocalFileListColor);
    RefreshViewButtons();
    // Calls the base directly, because the wizard's own OnCancel would ask the question again.
    TWizardWindow::OnCancel();
}

void TVRCWizard::SetNextEnabled(bool enabled)
{
    // Does nothing when the window has no such button.
    if (TPushButton *next = GetControlButton(NextButton))
        next->setEnabled(enabled);
}
