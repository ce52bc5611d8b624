/*
 * Runs the wizard's pages one at a time. OnAction makes m_nextStep the current step and calls its
 * page method, which sets the texts, buttons and lists and usually stores where Next leads. GoBack
 * chooses the earlier page and goes through OnAction too, so both directions share one path. The
 * mapping page is only begun here; ShowMappingStep completes it once loads and copies are done.
 * Which lists are still visible tells a page where the operator came from, so they must not be
 * hidden too early.
 */
#include "TVRCWizard.h"

#include "FeatureQueries.h"
#include "TFileListControl.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TListControl.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TTableWidget.h"
#include "TVRCWizardShared.h"

#include <QShowEvent>

void TVRCWizard::HideLists()
{
    m_mappingTable->hide();
    m_taskList->hide();
    m_formatList->hide();
    m_fileList->hide();
}

// Enters the page held in m_nextStep. It can be entered again from within a page, since a page
// that cannot go on calls GoBack or OnAction itself.
void TVRCWizard::OnAction()
{
    SetupIfRequired();
    raise();
    const QString sentence =
        tr("Press \"OK\" to make this mapping permanent or press \"Back\" to change the configuration.");
    bool vrcJob = false;
    QString jobName;
    if (JobInfoPtr) {
        // The lock is held only while the two values are copied, not while the page runs.
        QReadLocker locker(&JobInfoPtr->GetLock());
        vrcJob = JobInfoPtr->IsVRCJob();
        jobName = JobInfoPtr->GetJobName();
    }
    // Set before the page method runs, because GoBack and ShowMappingStep, which it may call,
    // decide by m_step.
    m_step = m_nextStep;
    switch (m_step) {
    case IntroductionStep:
        RunIntroductionStep(jobName, vrcJob);
        break;
    case FormatStep:
        RunFormatStep();
        break;
    case FileStep:
        RunFileStep(jobName);
        break;
    case TaskStep:
        RunTaskStep();
        break;
    case MappingStep:
        RunMappingStep();
        break;
    case ResultStep:
        RunResultStep(sentence);
        break;
    case ExistingStep:
        RunExistingStep(jobName);
        break;
    default:
        break;
    }
}

// Checks for GPS, a job and rate channels in that order and reports the first that is lacking,
// with Next off. A job already configured goes on to the existing configuration in a run of two
// pages; any other job starts the full run of six.
void TVRCWizard::RunIntroductionStep(const QString &jobName, bool vrcJob)
{
    SetStep(1, 6);
    SetIntroductionSize();
    TFeatureManager *features = VRCWizard::Features();
    QString title;
    QString text;
    if (!TGPSInfoProxy().IsReferenceDataReceived()) {
        title = tr("No GPS");
        text = tr("VRC cannot be configured until a GPS signal has been received.");
    } else if (jobName.isEmpty()) {
        title = tr("No Job");
        text = tr("VRC cannot be configured without an active job.");
    } else if (features && features->GetRateChannelCount() == 0) {
        title = tr("Rate Control Not Supported");
        text = tr("The active implement does not support rate control.");
    }
    if (!title.isEmpty()) {
        m_closeWithoutConfirm = true;
        SetNextEnabled(false);
    } else if (vrcJob) {
        SetStep(1, 2);
        title = tr("Existing Configuration");
        text = tr("VRC configuration has been completed for the active job (%1). Press \"Next\" to view the "
                  "existing configuration.")
                   .arg(jobName);
        m_closeWithoutConfirm = true;
        SetNextEnabled(true);
        m_nextStep = ExistingStep;
    } else {
        title = tr("New Configuration");
        text = tr("This wizard will guide you through the process of selecting rate sources for each rate control "
                  "channel.")
            + QLatin1Char(' ') + tr("Once configured, the VRC maps cannot be changed without changing jobs.")
            + QLatin1Char(' ') + tr("The current job is %1.").arg(jobName) + QLatin1Char(' ')
            + tr("Press \"Next\" to continue.");
        SetNextEnabled(true);
        m_nextStep = FormatStep;
    }
    SetStepTitle(title);
    SetInstructionText(text);
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(USBButton, false);
    SetButtonVisibility(LevelButton, false);
}

// The format list is filled anew at each visit, which selects its first row again and clears the
// earlier selections.
void TVRCWizard::RunFormatStep()
{
    SetStep(2, 6);
    SetStepTitle(tr("Select VRC rate source types"));
    SetInstructionText(tr("Please select the VRC rate sources."));
    SetWizardSize();
    SetButtonVisibility(NextButton, true);
    // Set before FillFormatList, whose selection handler has the final say on Next.
    SetNextEnabled(true);
    for (int button : {BackButton, USBButton, LevelButton, DownloadsButton})
        SetButtonVisibility(button, false);
    HideLists();
    m_formatList->show();
    FillFormatList();
    if (HasFormat(ShapefileVRCFormat) || HasFormat(IsoXmlVRCFormat))
        m_nextStep = FileStep;
    else if (HasSensorFormat())
        m_nextStep = MappingStep;
}

// Starts at the internal drive at each visit, then applies the format and selects the remembered
// rows again.
void TVRCWizard::RunFileStep(const QString &jobName)
{
    SetStep(3, 6);
    if (HasFormat(ShapefileVRCFormat)) {
        SetStepTitle(tr("Select Prescription Maps"));
        SetInstructionText(tr("Please select the prescription maps for job %1.").arg(jobName));
        m_nextStep = MappingStep;
    } else if (HasFormat(IsoXmlVRCFormat)) {
        SetStepTitle(tr("Select ISO XML database to use"));
        SetInstructionText(tr("Please select the ISO XML database to use for job %1.").arg(jobName));
        m_nextStep = TaskStep;
    }
    SetWizardSize();
    HideLists();
    ResetFileListToInternal();
    SetButtonVisibility(BackButton, true);
    SetButtonVisibility(USBButton, true);
    // Follows the reset, which sets the shapefile caption and turns the level view off. With that
    // view off, this call does not clear m_selectedRows, so the rows are still there for the loop
    // below.
    OnToggleVRCFileFormat();
    for (int row : m_selectedRows)
        m_fileList->SelectRow(row, true);
    // Belongs to the USB view; OnUSB shows it when that view is turned on.
    SetButtonVisibility(LevelButton, false);
    if (VRCWizard::DownloadsOffered()) {
        AddControlButton(DownloadsButton, QStringLiteral("CloudServices"),
                         IsFeatureEnabled(EFeature(VRCWizard::CropvaneFeature))
                             ? tr("Switch between Client/Farm/Field view and CropvaneDownloads view", "ToolTip")
                             : tr("Switch between Client/Farm/Field view and THESSOR Downloads view", "ToolTip"));
        SetButtonVisibility(DownloadsButton, true);
    }
    DisableEnableControls(0);
}

void TVRCWizard::RunTaskStep()
{
    SetStep(4, 6);
    SetStepTitle(tr("Select Task"));
    SetInstructionText(tr("Select task to be mapped to channels from the XML file."));
    m_mappingTable->hide();
    // A visible file list means that the operator has come forward, so the file is read. On the
    // way back from the mapping page it is hidden, and the tasks already read are shown again. The
    // list may therefore be hidden only after this test.
    if (m_fileList->isVisible())
        FillTaskList();
    else
        m_taskList->show();
    m_fileList->hide();
    for (int button : {USBButton, LevelButton, DownloadsButton})
        SetButtonVisibility(button, false);
    SetButtonVisibility(BackButton, true);
    ResetToInternalView();
    m_nextStep = MappingStep;
}

// Decides whether the mapping table must be built anew, then leaves it to ShowMappingStep to wait
// for loads and copies.
void TVRCWizard::RunMappingStep()
{
    // For shapefiles the step and title change only in EnterMappingStep, so the previous ones
    // remain during loading.
    if (!HasFormat(ShapefileVRCFormat)) {
        SetStep(5, 6);
        SetStepTitle(tr("Map Rates to Channels"));
    }
    if (HasFormat(IsoXmlVRCFormat)) {
        SetInstructionText(tr("For each channel select the Product which will control the rate on that channel. "
                              "Note that only those products which have matching units for the control channel can "
                              "be selected."));
        // m_step is already the mapping step, so GoBack returns to the task list.
        if (!m_taskList->IsAnythingSelected()) {
            ShowError(tr("Invalid Configuration"), tr("Please select a task."));
            GoBack();
            return;
        }
    }
    SetWizardSize();
    SizeMappingTable();
    SetButtonVisibility(GetOkButton(), false);
    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(USBButton, false);
    SetButtonVisibility(LevelButton, false);
    SetButtonVisibility(BackButton, true);
    SetButtonVisibility(NextButton, true);
    ResetToInternalView();

    // A visible list means that the operator comes from a selection page. Coming back from the
    // result page none is visible, so m_rebuildMapping stays off and the mapping made so far is
    // kept.
    if (m_formatList->isVisible() || m_fileList->isVisible() || m_taskList->isVisible()) {
        if (VRCWizard::DownloadsOffered()) {
            SetButtonVisibility(DownloadsButton, false);
            m_selectedRows.clear();
        } else if (m_taskList->isVisible()) {
            // Another task of the same file would leave the file rows unchanged, so the remembered
            // rows are cleared to force a rebuild.
            m_selectedRows.clear();
        }
        const QList<int> rows = m_fileList->GetSelectedRows();
        // Remembered rows 1 and 3 against selected rows 1 and 3 keep the table; 1 and 4 rebuild
        // it. The sizes are compared first because std::equal reads as many remembered rows as
        // there are selected ones.
        m_rebuildMapping = HasSensorFormat() || rows.size() != int(m_selectedRows.size())
            || !std::equal(rows.begin(), rows.end(), m_selectedRows.begin());
        m_formatList->hide();
        m_fileList->hide();
        m_taskList->hide();
    }
    if (m_rebuildMapping) {
        BuildMappingRows();
        CollectSources();
        BuildMappingTable();
        SizeMappingTable();
    }
    // Remains off until EnterMappingStep, and is set before ShowMappingStep because that may enter
    // the page at once.
    SetNextEnabled(false);
    m_nextStep = ResultStep;
    ShowMappingStep();
}

void TVRCWizard::RunResultStep(const QString &sentence)
{
    // Lets the operator come back to the mapping page with the table as it was left.
    m_rebuildMapping = false;
    CollectMapping();
    if (m_applyOnOk) {
        SetIntroductionSize();
        SetStep(6, 6);
        SetStepTitle(tr("Configuration Complete"));
        GetOkButton()->setEnabled(true);
        // With four rows, 4 unmapped channels disable OK, 1 is reported by name and 2 by number.
        // The test against the row count comes before the one for a single channel, so a table
        // with one unmapped row counts as invalid.
        const int unmapped = int(m_unmappedChannels.size());
        if (unmapped == 0) {
            SetInstructionText(tr("Rate sources have been successfully assigned to requested channels.")
                               + QLatin1Char(' ') + sentence);
        } else if (unmapped == m_mappingTable->rowCount()) {
            SetStepTitle(tr("Invalid Mapping"));
            SetInstructionText(tr("None of the selected Prescription maps have been assigned to a valid channel.")
                               + QLatin1Char(' ') + tr("Press \"Back\" to change the mapping."));
            GetOkButton()->setEnabled(false);
        } else if (unmapped == 1) {
            SetInstructionText(tr("%1 channel has not been mapped to a valid attribute.").arg(m_unmappedChannels[0])
                               + QLatin1Char(' ') + sentence);
        } else {
            SetInstructionText(tr("%1 channels have not been mapped to a valid attribute.").arg(unmapped)
                               + QLatin1Char(' ') + sentence);
        }
        SetButtonVisibility(GetOkButton(), true);
        SetButtonVisibility(GetCancelButton(), false);
        SetButtonVisibility(NextButton, false);
        m_mappingTable->hide();
    } else {
        ShowError(tr("Invalid Configuration"),
                  !m_selectedFiles.empty()
                      ? tr("Please specify attributes and units for the channels that have been assigned a "
                           "prescription map.")
                      : tr("There must be at least one channel with a prescription map assigned to it."));
        // Returns to the mapping page at once; with the rebuild flag off, the entries are still
        // there to be completed.
        m_nextStep = MappingStep;
        OnAction();
    }
    update();
}

// Reached from the introduction when the job is already configured. It only shows the
// configuration, so OK replaces Next and Cancel.
void TVRCWizard::RunExistingStep(const QString &jobName)
{
    SetStepTitle(tr("Existing Configuration"));
    SetStep(2, 2);
    SetInstructionText(tr("The following rate sources are configured for job %1.").arg(jobName));
    SetWizardSize();
    SizeMappingTable();
    FillExistingConfiguration();
    SetButtonVisibility(GetOkButton(), true);
    SetButtonVisibility(GetCancelButton(), false);
    SetButtonVisibility(NextButton, false);
    update();
}

// Does nothing on the introduction, which has no page before it. The comparison and the
// subtraction below rely on the step values following the order of the pages.
void TVRCWizard::GoBack()
{
    if (m_step < FormatStep)
        return;
    // The task list a read still brings is no longer waited for.
    if (m_step == TaskStep && !m_isoReadingPath.isEmpty()) {
        AbandonTaskDataRead();
        // FillTaskList turned Next off for the read, and the discarded result will not turn it on
        // again.
        SetNextEnabled(true);
    }
    if (m_step == FileStep) {
        ResetToInternalView();
        m_nextStep = FormatStep;
    } else if (m_step == MappingStep) {
        // Skips pages that the chosen formats did not use: shapefiles have no task page, and
        // sensors alone have neither a file nor a task page.
        if (HasFormat(ShapefileVRCFormat))
            m_nextStep = FileStep;
        else if (HasFormat(IsoXmlVRCFormat))
            m_nextStep = TaskStep;
        else if (HasSensorFormat())
            m_nextStep = FormatStep;
    } else {
        m_nextStep = m_step - 1;
    }
    OnAction();
}

// Starts over only when m_resetOnShow is set; otherwise a window shown again keeps its page and
// entries.
void TVRCWizard::showEvent(QShowEvent *event)
{
    if (m_resetOnShow) {
        SetupIfRequired();
        m_resetOnShow = false;
        m_applyOnOk = false;
        m_closeWithoutConfirm = false;
        m_step = IntroductionStep;
        // OnAction takes its page from m_nextStep, so this must be set before the call below.
        m_nextStep = IntroductionStep;
        HideLists();
        for (int column = 0; column < 5; ++column)
            m_mappingTable->SetColumnEnabled(column, true);
        for (int button : {USBButton, LevelButton, DownloadsButton, BackButton})
            SetButtonVisibility(button, false);
        SetButtonVisibility(GetOkButton(), false);
        SetButtonVisibility(NextButton, true);
        SetButtonVisibility(GetCancelButton(), true);
        OnAction();
    }
    TWizardWindow::showEvent(event);
}
