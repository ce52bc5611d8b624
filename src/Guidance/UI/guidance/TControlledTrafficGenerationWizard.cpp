/*
 * Runs a wizard as a table of steps, where m_step is the current step and m_pages says which page
 * belongs to it. OnNext, OnBack and GoTo change the step, and UpdateStep then resets the shared
 * widgets and lets the page set up what it needs. The file page fixes the source, the name page
 * the name of the new set, and StartGeneration hands over to the subclass. The subclass reports
 * back through Progress and Finished, and m_restart decides whether the next show begins again at
 * the file page.
 */
#include "TControlledTrafficGenerationWizard.h"

#include "ControlledTrafficShared.h"
#include "ControlledTrafficWizardParts.h"
#include "ScreenGlobals.h"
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
constexpr EUnitsType WidthUnits = EUnitsType(1);

enum EFileNameMode
{
    NoFileNameMode = 0,
    StartAtOnce = 1,
    PresetName = 2,
    EditName = 3,
};

} // namespace

// The order of pages matters, because OnNext and OnBack move by index in it. A name or value page
// needs a page before it, and the result page needs at least two, or OnBack would index below
// zero.
TControlledTrafficGenerationWizard::TControlledTrafficGenerationWizard(QWidget *parent, const QVector<SPage> &pages)
    : TWizardWindow(parent), m_messageDialog(nullptr, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap()),
      m_pages(pages)
{
}

TControlledTrafficGenerationWizard::~TControlledTrafficGenerationWizard() = default;

// Has to run before any page is shown, since UpdateStep uses the buttons, the file list and the
// progress dialog created here.
void TControlledTrafficGenerationWizard::SetupFlow(const QString &folder, const QString &progressTitle)
{
    TWizardWindow::Setup();
    m_next = GetControlButton(NextButton);
    m_back = GetControlButton(BackButton);
    // The list's top level is the drive; the sources are one folder down.
    m_folder = QString(folder).remove(QLatin1Char('/'));
    m_fileList = new TFileListControl(this, QString());
    m_fileList->SetButtonsBackground(ControlledTrafficWizardParts::LocalFileListColor,
                                     ControlledTrafficWizardParts::LocalFileListSelectedColor);
    m_fileList->hide();
    connect(m_fileList, &TFileListControl::MouseReleased, this,
            &TControlledTrafficGenerationWizard::OnFileListWidgetMouseReleased);
    connect(m_fileList, &TFileListControl::PathChanged, this,
            &TControlledTrafficGenerationWizard::OnFileListWidgetPathChanged);
    connect(GetPropertyWidget(), &TPropertyWidget::ValueChanged, this,
            &TControlledTrafficGenerationWizard::OnPropertyWidgetValueChanged);
    m_messageDialog.Setup();
    // The dialog is created without a parent, so the unique_ptr is its owner. Its Cancel signal is
    // what reaches OnAbort.
    m_progressDialog = std::make_unique<TProgressDialog>(nullptr, progressTitle, 0);
    connect(m_next, &QPushButton::clicked, this, &TControlledTrafficGenerationWizard::OnNext);
    connect(m_back, &QPushButton::clicked, this, &TControlledTrafficGenerationWizard::OnBack);
    connect(m_progressDialog.get(), &TWindow::Cancel, this, &TControlledTrafficGenerationWizard::OnAbort);
}

void TControlledTrafficGenerationWizard::MakeSystemConnections()
{
    if (TGuidelineController *guidelines = GuidelineControllerPtr) {
        connect(this, &TWindow::WindowShown, guidelines, &TGuidelineController::OnGuidelineOperationStarted);
        connect(this, &TWindow::WindowHidden, guidelines, &TGuidelineController::OnGuidelineOperationFinished);
    }
}

QString TControlledTrafficGenerationWizard::ListRoot() const
{
    return TSystemSettings::GetInternalDrive().absoluteFilePath();
}

// The name is kept just for PresetName; the other modes work with the name that ProposeName made.
// ShowNamePage uses the mode up the next time it opens.
void TControlledTrafficGenerationWizard::SetFileNameMode(int mode, const QString &name)
{
    m_fileNameMode = mode;
    if (mode == PresetName)
        m_presetFileName = name;
}

void TControlledTrafficGenerationWizard::SetValueRow(const QString &caption)
{
    m_valueCaption = caption;
}

void TControlledTrafficGenerationWizard::showEvent(QShowEvent *event)
{
    // True at first, after Close and after Back on the file page. In other cases, hiding and
    // showing the window again keeps the current step.
    if (m_restart) {
        m_restart = false;
        GoTo(FilePage);
    }
    TWizardWindow::showEvent(event);
}

TControlledTrafficGenerationWizard::EPage TControlledTrafficGenerationWizard::PageOf(int step) const
{
    // A step that is not in the table gives index -1, for which value() returns the fallback, so
    // an unknown step counts as a file page.
    return m_pages.value(IndexOf(step), {step, FilePage}).page;
}

int TControlledTrafficGenerationWizard::IndexOf(int step) const
{
    for (int index = 0; index < m_pages.size(); ++index) {
        if (m_pages.at(index).step == step)
            return index;
    }
    return -1;
}

// Takes the first step with this page. If the table has no such page the step stays as it is, and
// the current page is drawn again.
void TControlledTrafficGenerationWizard::GoTo(EPage page)
{
    for (const SPage &entry : m_pages) {
        if (entry.page == page) {
            m_step = entry.step;
            break;
        }
    }
    UpdateStep();
}

void TControlledTrafficGenerationWizard::UpdateStep()
{
    SetupIfRequired();
    ControlledTrafficWizardParts::ResetStepButtons(this, m_next, m_back);
    GetPropertyWidget()->hide();
    m_fileList->hide();
    // This is the default text for the step; the result page replaces it with one that depends on
    // the outcome. With the default Indicator, step 1 is shown as 3 of 8.
    SetInstructionText(m_instructions.value(m_step));
    SetStep(Indicator(m_step), StepCount);
    switch (PageOf(m_step)) {
    case FilePage:
        ShowFilePage();
        break;
    case NamePage:
        ShowNamePage();
        break;
    case ValuePage:
        ShowValuePage();
        break;
    case GeneratingPage:
        m_next->setEnabled(false);
        m_back->setEnabled(false);
        GetCancelButton()->setEnabled(m_cancelWhileGenerating);
        m_progressDialog->raise();
        break;
    case ResultPage:
        ShowResultPage();
        break;
    }
    update();
}

void TControlledTrafficGenerationWizard::ShowFilePage()
{
    const int height = MAX_TASK_WINDOW_HEIGHT + (HasExtraHeight() ? TYPICAL_DASHBOARD_HEIGHT : 0);
    SetWizardHeight(height);
    setFixedHeight(height);
    ControlledTrafficWizardParts::PlaceFileList(this, m_fileList);
    // Back at the sources' folder, read afresh.
    m_fileList->SetDrive(ListRoot());
    m_fileList->EnterFolder(m_folder);
    m_fileList->show();
    m_fileList->raise();
    // The selection comes before UpdateNextButton, because Next is enabled by whether something is
    // selected.
    SelectActiveEntry();
    UpdateNextButton();
}

void TControlledTrafficGenerationWizard::SelectActiveEntry()
{
    const QString active = ActiveEntry();
    if (!active.isEmpty())
        m_fileList->SelectItem(active, true);
}

void TControlledTrafficGenerationWizard::ShowNamePage()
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
    // Cleared before it is acted on, so that returning to this page with Back leaves the name to
    // the operator instead of starting another run.
    m_fileNameMode = NoFileNameMode;
    switch (mode) {
    case PresetName:
        row->SetPropertyValue(m_presetFileName);
        CheckFileName();
        break;
    case EditName:
        row->GetValueButton()->click();
        break;
    // OnNext runs here inside the UpdateStep that is showing this page. That works because the
    // outer call has nothing left to do after the page but update(). A refused name leaves the
    // operator on this page with the message.
    case StartAtOnce:
        if (CheckFileName())
            OnNext();
        break;
    default:
        break;
    }
}

void TControlledTrafficGenerationWizard::ShowValuePage()
{
    TPropertyWidget *row = GetPropertyWidget();
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    // Zero can be entered here, but OnNext refuses it. The row starts with m_value, which is 1.0
    // until a value has been entered and then keeps the last one.
    item.Minimum = 0.0;
    item.Maximum = 20.0;
    item.Step = 0.1;
    item.Precision = 2;
    item.UnitsType = WidthUnits;
    row->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    row->SetPropertyName(m_valueCaption);
    row->SetProperties(item);
    row->SetNumericalValue(double(m_value));
    const QRect text = GetInstructionTextRect();
    const QPoint below = GetContentWidget()->mapFrom(this, QPoint(text.left(), GetInstructionTextEndPosition().y()));
    row->setGeometry(below.x(), below.y() + NameGap, text.width(), row->height());
    row->show();
}

void TControlledTrafficGenerationWizard::ShowResultPage()
{
    GetOkButton()->show();
    m_next->hide();
    // After a success OK is the one way on. Otherwise OK is disabled, and Back stays unhidden here
    // for another try.
    if (m_succeeded) {
        m_back->hide();
        GetCancelButton()->hide();
        SetInstructionText(SuccessText());
        return;
    }
    GetOkButton()->setEnabled(false);
    // The abort flag is looked at only when the run did not succeed, so a run that completes in
    // spite of an abort request is shown as a success.
    SetInstructionText((m_aborted ? AbortedText() : FailureText()) + QStringLiteral("\n\n") + RetryText());
}

void TControlledTrafficGenerationWizard::UpdateNextButton()
{
    // The entries of the top level are folders and not sources, so a selection there does not
    // enable Next. The null checks cover calls made before SetupFlow.
    if (m_fileList && m_next && PageOf(m_step) == FilePage)
        m_next->setEnabled(!m_fileList->IsTopLevel() && m_fileList->IsAnythingSelected());
}

void TControlledTrafficGenerationWizard::OnFileListWidgetMouseReleased(int)
{
    // A click at the top level opens the folder instead of choosing it. The active entry is
    // selected again only if the folder could be entered.
    if (m_fileList->IsTopLevel() && m_fileList->EnterFolder(m_fileList->GetSelectedItem()))
        SelectActiveEntry();
    UpdateNextButton();
}

void TControlledTrafficGenerationWizard::OnFileListWidgetPathChanged()
{
    UpdateNextButton();
}

void TControlledTrafficGenerationWizard::OnPropertyWidgetValueChanged()
{
    if (PageOf(m_step) == NamePage)
        CheckFileName();
}

// Checks the text in the row and copies it to m_fileName only when it passes, so after a refusal
// m_fileName still holds the last accepted name. An existing file blocks a name just as a folder
// does. Next follows the result, which keeps a refused name from being used.
bool TControlledTrafficGenerationWizard::CheckFileName()
{
    const QString name = GetPropertyWidget()->GetPropertyValue();
    // The name becomes a folder inside the lines folder, which a failed run deletes.
    if (!ControlledTraffic::IsPlainFolderName(name)) {
        ShowMessage(tr("Invalid Settings"), tr("A file name may not be empty, contain \"/\" or be \".\" or \"..\". "
                                               "Please enter a different name for the new file."));
    } else if (QDir(m_linesFolder).exists(name)) {
        ShowMessage(tr("Invalid Settings"),
                    tr("A file with that name already exists. Please enter a different name for the new file."));
    } else {
        m_fileName = name;
        m_next->setEnabled(true);
        return true;
    }
    m_next->setEnabled(false);
    return false;
}

void TControlledTrafficGenerationWizard::ShowMessage(const QString &title, const QString &text)
{
    m_messageDialog.SetTitle(title);
    m_messageDialog.SetMessage(text);
    m_messageDialog.ShowWindow(true);
}

// TakeSource has to call this before it succeeds: CheckFileName looks for duplicates in
// m_linesFolder, and Finished loads the new set from there.
void TControlledTrafficGenerationWizard::ProposeName(const QString &name)
{
    m_linesFolder = TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath()
        + TSystemSettings::ProjectLinesFolder;
    m_fileName = TVerdaController::MakeUniqueFileName(m_linesFolder, name);
}

// With the list folder "/d/Jobs/", the name "East" and the extension ".x" this gives
// "/d/Jobs/East/East.x". Both parts are set by OnNext on the file page, so it is meaningful from
// TakeSource onwards.
QString TControlledTrafficGenerationWizard::SourcePath(const QString &extension) const
{
    return m_listFolder + m_selectedName + QLatin1Char('/') + m_selectedName + extension;
}

void TControlledTrafficGenerationWizard::OnNext()
{
    const int index = IndexOf(m_step);
    // The last page is followed by itself. In a table of four, index 2 leads to the step at index
    // 3, while index 3 stays where it is.
    const int following = index >= 0 && index + 1 < m_pages.size() ? m_pages.at(index + 1).step : m_step;
    switch (PageOf(m_step)) {
    case FilePage:
        // Stored before TakeSource is called, because the subclass reads them through SourcePath
        // and SelectedName. If it refuses the source, the step does not change and UpdateStep
        // reads the list afresh.
        m_listFolder = m_fileList->GetAbsolutePath() + QLatin1Char('/');
        m_selectedName = m_fileList->GetSelectedItem();
        if (TakeSource())
            m_step = following;
        break;
    case NamePage:
        // A table without a value page starts the run from here; with one, the run starts from the
        // value page.
        if (PageOf(following) == GeneratingPage)
            StartGeneration();
        else
            m_step = following;
        break;
    case ValuePage:
        m_value = float(GetPropertyWidget()->GetNumericalValue());
        if (m_value > 0.0f)
            StartGeneration();
        else
            ShowMessage(tr("Invalid Settings"), ValueRefusal());
        break;
    case GeneratingPage:
        m_step = following;
        break;
    case ResultPage:
        break;
    }
    UpdateStep();
}

void TControlledTrafficGenerationWizard::StartGeneration()
{
    // The page and the flags are set before the request, because Finished ignores an answer that
    // arrives while another page is current. Clearing the flags also keeps the outcome of an
    // earlier run out of this one.
    GoTo(GeneratingPage);
    m_succeeded = false;
    m_aborted = false;
    m_progressDialog->SetProgress(0);
    m_progressDialog->ShowWindow(true);
    RequestGeneration();
}

void TControlledTrafficGenerationWizard::OnBack()
{
    const int index = IndexOf(m_step);
    switch (PageOf(m_step)) {
    case FilePage:
        m_restart = true;
        HideWindow();
        if (TWindow *newProjectLines = TScreenNavigator::GetScreen(NewProjectLinesScreen))
            newProjectLines->ShowWindow(false);
        break;
    case NamePage:
    case ValuePage:
        m_step = m_pages.at(index - 1).step;
        break;
    // With the pages file, name, generating and result, index 3 goes back to 1, the name page.
    // With a value page in between, index 4 goes back to 2, the value page.
    case ResultPage:
        // The page that started the run, before the generating one.
        m_step = m_pages.at(index - 2).step;
        break;
    case GeneratingPage:
        break;
    }
    UpdateStep();
}

void TControlledTrafficGenerationWizard::OnAbort()
{
    if (PageOf(m_step) != GeneratingPage)
        return;
    // The page does not change here. The wizard waits for Finished, and m_aborted then selects the
    // text of the result page.
    EmitAbort();
    m_aborted = true;
}

void TControlledTrafficGenerationWizard::Progress(int percentComplete)
{
    m_progressDialog->SetProgress(percentComplete);
}

void TControlledTrafficGenerationWizard::Finished(bool succeeded)
{
    // A run that ends after the wizard was closed, its abort too late, is not taken up.
    if (m_restart || PageOf(m_step) != GeneratingPage)
        return;
    // Set before GoTo, because ShowResultPage reads it while the page is being drawn.
    m_succeeded = succeeded;
    GoTo(ResultPage);
    if (!succeeded) {
        m_progressDialog->HideWindow();
        return;
    }
    m_progressDialog->SetProgress(100);
    // The path is the folder from ProposeName plus the name last accepted by CheckFileName, so
    // neither may change during a run.
    if (VerdaControllerPtr)
        VerdaControllerPtr->LoadGuidanceShapefile(m_linesFolder + QLatin1Char('/') + m_fileName);
}

void TControlledTrafficGenerationWizard::Close(bool ok, bool abort)
{
    // The page is tested while m_step still tells whether a run is going on. Setting m_restart
    // afterwards makes Finished drop a late answer, and the next show begins at the file page.
    if (abort && PageOf(m_step) == GeneratingPage)
        EmitAbort();
    EmitClosed();
    m_restart = true;
    ok ? TWizardWindow::OnOk() : TWizardWindow::OnCancel();
}
