#include "TControlledTrafficAsDrivenWizard.h"

#include "ControlledTrafficShared.h"
#include "ScreenGlobals.h"
#include "TControlledTrafficManager.h"
#include "TFileListControl.h"
#include "TGuidelineController.h"
#include "TProgressDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QPixmap>
#include <QShowEvent>

namespace {

constexpr int NewProjectLinesScreen = 179;
constexpr int StepCount = 8;
constexpr int NameGap = 10;
// The list rows of files on the console's own drive.
constexpr SharedPixmapId LocalFileListColor = SharedPixmapId(26);
constexpr SharedPixmapId LocalFileListSelectedColor = SharedPixmapId(27);

enum EJobCheck
{
    CoverageEmpty = 0,
    JobTooLong = 1,
    StillRecording = 2,
    JobUsable = 3,
};

enum EFileNameMode
{
    NoFileNameMode = 0,
    StartAtOnce = 1,
    PresetName = 2,
    EditName = 3,
};

TControlledTrafficManager *Manager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager : nullptr;
}

} // namespace

TControlledTrafficAsDrivenWizard::TControlledTrafficAsDrivenWizard(QWidget *parent)
    : TWizardWindow(parent), m_messageDialog(nullptr, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap())
{
}

TControlledTrafficAsDrivenWizard::~TControlledTrafficAsDrivenWizard() = default;

void TControlledTrafficAsDrivenWizard::Setup()
{
    TWizardWindow::Setup();
    SetTitle(tr("Generate As-Driven Lines"));
    SetTitleIcon(QStringLiteral("ControlledTraffic-NewProjectLines"));
    m_next = GetControlButton(NextButton);
    m_back = GetControlButton(BackButton);

    // The list's top level is the drive; the jobs are one folder down.
    m_fileList = new TFileListControl(this, QString());
    m_fileList->setObjectName(tr("Jobs"));
    m_fileList->SetDrive(TSystemSettings::GetInternalDrive().absoluteFilePath());
    m_fileList->SetButtonsBackground(LocalFileListColor, LocalFileListSelectedColor);
    m_fileList->hide();
    connect(m_fileList, &TFileListControl::MouseReleased, this,
            &TControlledTrafficAsDrivenWizard::OnFileListWidgetMouseReleased);
    connect(m_fileList, &TFileListControl::PathChanged, this,
            &TControlledTrafficAsDrivenWizard::OnFileListWidgetPathChanged);
    connect(GetPropertyWidget(), &TPropertyWidget::ValueChanged, this,
            &TControlledTrafficAsDrivenWizard::OnPropertyWidgetValueChanged);
    m_messageDialog.Setup();
    m_progressDialog = std::make_unique<TProgressDialog>(nullptr, tr("Generating As-Driven Lines"), 0);

    m_instructions[JobStep] = tr("Select the job with coverage that will be used to generate as-driven lines.");
    m_instructions[FileNameStep] = tr("Enter a name for the new file that will contain the as-driven lines and then "
                                      "press \"Next\" to begin.");
    m_instructions[GeneratingStep] = tr("The lines are being generated. Please wait...");

    connect(m_next, &QPushButton::clicked, this, &TControlledTrafficAsDrivenWizard::OnNext);
    connect(m_back, &QPushButton::clicked, this, &TControlledTrafficAsDrivenWizard::OnBack);
    connect(m_progressDialog.get(), &TWindow::Cancel, this, &TControlledTrafficAsDrivenWizard::OnAbort);

    // The request goes into the manager's thread; the abort must reach it at once, while
    // that thread is busy with the run.
    if (TControlledTrafficManager *manager = Manager()) {
        connect(this, &TControlledTrafficAsDrivenWizard::GenerateAsDrivenLines, manager,
                &TControlledTrafficManager::OnGenerateAsDrivenLines);
        connect(this, &TControlledTrafficAsDrivenWizard::AbortGenerateAsDrivenLines, manager,
                &TControlledTrafficManager::OnAbortGenerateAsDrivenLines, Qt::DirectConnection);
        connect(manager, &TControlledTrafficManager::GenerateAsDrivenLinesFinished, this,
                &TControlledTrafficAsDrivenWizard::OnGenerateAsDrivenLinesFinished);
        connect(manager, &TControlledTrafficManager::AsDrivenLinesProgress, this,
                &TControlledTrafficAsDrivenWizard::OnAsDrivenLinesProgress);
    }
}

void TControlledTrafficAsDrivenWizard::MakeSystemConnections()
{
    if (TGuidelineController *guidelines = GuidelineControllerPtr) {
        connect(this, &TWindow::WindowShown, guidelines, &TGuidelineController::OnGuidelineOperationStarted);
        connect(this, &TWindow::WindowHidden, guidelines, &TGuidelineController::OnGuidelineOperationFinished);
    }
}

void TControlledTrafficAsDrivenWizard::SetFileNameMode(int mode, const QString &name)
{
    m_fileNameMode = mode;
    if (mode == PresetName)
        m_presetFileName = name;
}

void TControlledTrafficAsDrivenWizard::showEvent(QShowEvent *event)
{
    if (m_restart) {
        m_restart = false;
        m_step = JobStep;
        UpdateStep();
    }
    TWizardWindow::showEvent(event);
}

void TControlledTrafficAsDrivenWizard::UpdateStep()
{
    SetupIfRequired();
    for (QPushButton *button : {static_cast<QPushButton *>(m_next), static_cast<QPushButton *>(m_back),
                                GetCancelButton(), GetOkButton()}) {
        button->setVisible(button != GetOkButton());
        button->setEnabled(true);
    }
    GetPropertyWidget()->hide();
    m_fileList->hide();
    SetInstructionText(m_instructions[m_step]);
    SetStep(m_step < GeneratingStep ? m_step + 2 : m_step + 3, StepCount);
    switch (m_step) {
    case JobStep:
        ShowJobPage();
        break;
    case FileNameStep:
        ShowFileNamePage();
        break;
    case GeneratingStep:
        m_next->setEnabled(false);
        m_back->setEnabled(false);
        GetCancelButton()->setEnabled(false);
        m_progressDialog->raise();
        break;
    case ResultStep:
        ShowResultPage();
        break;
    default:
        break;
    }
    update();
}

void TControlledTrafficAsDrivenWizard::ShowJobPage()
{
    const int height = MAX_TASK_WINDOW_HEIGHT + (HasExtraHeight() ? TYPICAL_DASHBOARD_HEIGHT : 0);
    SetWizardHeight(height);
    setFixedHeight(height);
    QWidget *content = GetContentWidget();
    const QPoint textEnd = content->mapFrom(this, GetInstructionTextEndPosition());
    m_fileList->setGeometry(QRect(content->mapTo(this, QPoint(0, textEnd.y())),
                                  QSize(content->width(),
                                        qMax(0, content->height() - TASK_WINDOW_CONTROLS_HEIGHT - textEnd.y()))));
    m_fileList->setContentsMargins(BUTTON_BLANK_AREA, BUTTON_BLANK_AREA, BUTTON_BLANK_AREA, BUTTON_BLANK_AREA);
    // Back at the jobs folder, read afresh.
    while (m_fileList->GoUp()) {
    }
    m_fileList->EnterFolder(QString(TSystemSettings::JobsFolder).remove(QLatin1Char('/')));
    m_fileList->RefreshList();
    m_fileList->show();
    m_fileList->raise();
    SelectActiveJob();
    UpdateNextButton();
}

void TControlledTrafficAsDrivenWizard::SelectActiveJob()
{
    const QString active = TSystemSettingsProxy().GetActiveJob();
    if (!active.isEmpty())
        m_fileList->SelectItem(active, true);
}

void TControlledTrafficAsDrivenWizard::ShowFileNamePage()
{
    TPropertyWidget *row = GetPropertyWidget();
    row->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
    row->SetPropertyName(tr("File Name"));
    row->SetPropertyValue(m_fileName);
    const QRect text = GetInstructionTextRect();
    const QPoint below = GetContentWidget()->mapFrom(this, QPoint(text.left(), GetInstructionTextEndPosition().y()));
    row->setGeometry(below.x(), below.y() + NameGap, text.width(), row->height());
    row->show();

    const int mode = m_fileNameMode;
    m_fileNameMode = NoFileNameMode;
    switch (mode) {
    case PresetName:
        row->SetPropertyValue(m_presetFileName);
        CheckFileName();
        break;
    case EditName:
        row->GetValueButton()->click();
        break;
    case StartAtOnce:
        CheckFileName();
        if (m_next->isEnabled())
            OnNext();
        break;
    default:
        break;
    }
}

void TControlledTrafficAsDrivenWizard::ShowResultPage()
{
    GetOkButton()->show();
    m_next->hide();
    if (m_succeeded) {
        m_back->hide();
        GetCancelButton()->hide();
        SetInstructionText(tr("As-driven lines have been generated. Press \"Okay\" to finish."));
        return;
    }
    GetOkButton()->setEnabled(false);
    const QString cause = m_aborted ? tr("Generation of as-driven lines was aborted.")
                                    : tr("As-driven lines could not be generated.");
    SetInstructionText(cause + QStringLiteral("\n\n")
                       + tr("Press \"Back\" to choose different options and try again or \"Cancel\" to finish."));
}

void TControlledTrafficAsDrivenWizard::UpdateNextButton()
{
    if (m_fileList && m_next)
        m_next->setEnabled(!m_fileList->IsTopLevel() && m_fileList->IsAnythingSelected());
}

void TControlledTrafficAsDrivenWizard::OnFileListWidgetMouseReleased(int)
{
    if (m_fileList->IsTopLevel() && m_fileList->EnterFolder(m_fileList->GetSelectedItem()))
        SelectActiveJob();
    UpdateNextButton();
}

void TControlledTrafficAsDrivenWizard::OnFileListWidgetPathChanged()
{
    UpdateNextButton();
}

void TControlledTrafficAsDrivenWizard::OnPropertyWidgetValueChanged()
{
    if (m_step == FileNameStep)
        CheckFileName();
}

void TControlledTrafficAsDrivenWizard::CheckFileName()
{
    const QString name = GetPropertyWidget()->GetPropertyValue();
    // The name becomes a folder inside the lines folder, which a failed run deletes.
    if (!ControlledTraffic::IsPlainFolderName(name)) {
        ShowMessage(tr("Invalid Settings"), tr("A file name may not be empty, contain \"/\" or be \".\" or \"..\". "
                                               "Please enter a different name for the new file."));
        m_next->setEnabled(false);
    } else if (QDir(m_linesFolder).exists(name)) {
        ShowMessage(tr("Invalid Settings"),
                    tr("A file with that name already exists. Please enter a different name for the new file."));
        m_next->setEnabled(false);
    } else {
        m_fileName = name;
        m_next->setEnabled(true);
    }
}

void TControlledTrafficAsDrivenWizard::ShowMessage(const QString &title, const QString &text)
{
    m_messageDialog.SetTitle(title);
    m_messageDialog.SetMessage(text);
    m_messageDialog.ShowWindow(true);
}

bool TControlledTrafficAsDrivenWizard::TakeJob()
{
    m_listFolder = m_fileList->GetAbsolutePath() + QLatin1Char('/');
    m_jobName = m_fileList->GetSelectedItem();
    const QString settings = m_listFolder + m_jobName + QLatin1Char('/') + m_jobName + TSystemSettings::IniExtension;
    const int check = TControlledTrafficManager::CheckAsDrivenJob(settings);
    if (check == JobUsable) {
        m_linesFolder = TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath()
            + TSystemSettings::ProjectLinesFolder;
        m_fileName = TVerdaController::MakeUniqueFileName(m_linesFolder, m_jobName);
        return true;
    }
    QString reason;
    switch (check) {
    case CoverageEmpty:
        reason = tr("coverage empty");
        break;
    case JobTooLong:
        reason = tr("job duration too large");
        break;
    case StillRecording:
        reason = tr("coverage is still being recorded");
        break;
    default:
        reason = tr("unexpected error");
        break;
    }
    ShowMessage(tr("Invalid Job"), tr("Selected job can not be processed") + QStringLiteral(" (") + reason
                                       + QStringLiteral("). ")
                                       + tr("Please select a different job or press \"Cancel\" to abort."));
    return false;
}

void TControlledTrafficAsDrivenWizard::OnNext()
{
    switch (m_step) {
    case JobStep:
        if (TakeJob())
            m_step = FileNameStep;
        break;
    case FileNameStep: {
        m_step = GeneratingStep;
        m_aborted = false;
        const QString coverage =
            m_listFolder + m_jobName + QLatin1Char('/') + m_jobName + TSystemSettings::CoverageExtension;
        m_progressDialog->SetProgress(0);
        m_progressDialog->ShowWindow(true);
        emit GenerateAsDrivenLines(coverage, m_linesFolder, m_fileName);
        break;
    }
    case GeneratingStep:
        m_step = ResultStep;
        break;
    default:
        break;
    }
    UpdateStep();
}

void TControlledTrafficAsDrivenWizard::OnBack()
{
    switch (m_step) {
    case JobStep:
        m_restart = true;
        HideWindow();
        if (TWindow *newProjectLines = TScreenNavigator::GetScreen(NewProjectLinesScreen))
            newProjectLines->ShowWindow(false);
        break;
    case FileNameStep:
        m_step = JobStep;
        break;
    case ResultStep:
        m_step = FileNameStep;
        break;
    default:
        break;
    }
    UpdateStep();
}

void TControlledTrafficAsDrivenWizard::OnAbort()
{
    if (m_step != GeneratingStep)
        return;
    emit AbortGenerateAsDrivenLines();
    m_aborted = true;
}

void TControlledTrafficAsDrivenWizard::OnAsDrivenLinesProgress(int percentComplete)
{
    m_progressDialog->SetProgress(percentComplete);
}

void TControlledTrafficAsDrivenWizard::OnGenerateAsDrivenLinesFinished(bool succeeded)
{
    m_succeeded = succeeded;
    m_step = ResultStep;
    UpdateStep();
    if (!succeeded) {
        m_progressDialog->HideWindow();
        return;
    }
    m_progressDialog->SetProgress(100);
    if (VerdaControllerPtr)
        VerdaControllerPtr->LoadGuidanceShapefile(m_linesFolder + QLatin1Char('/') + m_fileName);
}

void TControlledTrafficAsDrivenWizard::OnOk()
{
    m_restart = true;
    emit AsDrivenWizardClosed();
    TWizardWindow::OnOk();
}

void TControlledTrafficAsDrivenWizard::OnCancel()
{
    if (m_step == GeneratingStep)
        emit AbortGenerateAsDrivenLines();
    emit AsDrivenWizardClosed();
    m_restart = true;
    TWizardWindow::OnCancel();
}
