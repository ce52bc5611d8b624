/*
 * Leads through three steps: choosing a kind of guideline, selecting stored lines of that kind,
 * and reading how each insertion went. ShowWindow goes back to the first step, and OnNext and
 * OnBack change m_step and let UpdateStep draw the page. Insert runs between the second and third
 * steps and leaves its outcome in m_names and m_results, which the report reads by common index.
 */
#include "TControlledTrafficImportOptimalLines.h"

#include "ControlledTrafficWizardParts.h"
#include "ScreenGlobals.h"
#include "TControlledTrafficManager.h"
#include "TFileListControl.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

namespace {

constexpr int ControlledTrafficImportOptimalLinesStepCount = 3;
constexpr int ChoiceGap = 10;
constexpr int TypePageExtraHeight = 270;

enum EControlledTrafficImportOptimalLinesStep
{
    TypeStep = 1,
    ListStep = 2,
    ReportStep = 3,
};

// Looked up again at each use and not kept, since there may be no controller. Callers have to
// check for null.
TControlledTrafficManager *Manager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager : nullptr;
}

} // namespace

TControlledTrafficImportOptimalLines::TControlledTrafficImportOptimalLines(QWidget *parent)
    : TWizardWindow(parent)
{
}

void TControlledTrafficImportOptimalLines::Setup()
{
    TWizardWindow::Setup();
    SetTitle(tr("Insert Existing Guideline"));
    m_next = GetControlButton(NextButton);
    m_back = GetControlButton(BackButton);
    // The stored lines belong to the active field, one folder for each kind.
    m_fileList = new TFileListControl(this, QString());
    m_fileList->SetButtonsBackground(ControlledTrafficWizardParts::LocalFileListColor,
                                     ControlledTrafficWizardParts::LocalFileListSelectedColor);
    // Several lines can be inserted in one go; Insert handles them one at a time so that each gets
    // a result of its own.
    m_fileList->SetSelectionMode(TListControl::MultipleSelection);
    m_fileList->hide();
    connect(m_fileList, &TFileListControl::MouseReleased, this,
            &TControlledTrafficImportOptimalLines::OnFileListWidgetMouseReleased);
    connect(m_fileList, &TFileListControl::PathChanged, this,
            &TControlledTrafficImportOptimalLines::OnFileListWidgetPathChanged);
    // Only the first page has a fixed text. The other two set theirs when they are shown, as it
    // depends on the chosen kind or on the results.
    m_instructions[TypeStep] = tr("This wizard will guide you through the process of inserting existing AB lines or "
                                  "identical curves into the active set of Optimal Lines.")
        + QStringLiteral("\n\n") + tr("Select the type of guideline to insert and press \"Next\" to continue.");
    connect(m_next, &QPushButton::clicked, this, &TControlledTrafficImportOptimalLines::OnNext);
    connect(m_back, &QPushButton::clicked, this, &TControlledTrafficImportOptimalLines::OnBack);
}

int TControlledTrafficImportOptimalLines::FullHeight() const
{
    return MAX_TASK_WINDOW_HEIGHT + (HasExtraHeight() ? TYPICAL_DASHBOARD_HEIGHT : 0);
}

void TControlledTrafficImportOptimalLines::ShowWindow(bool modal)
{
    m_step = TypeStep;
    // The buttons and the file list are created in Setup, so this has to come before UpdateStep,
    // which uses them.
    SetupIfRequired();
    // Preselects the kind that matches the active set: a setting of 1 gives AB lines, and another
    // setting or a missing manager gives identical curves.
    m_guidelineType = Manager() && GetOptimalLinesSetting() == 1 ? ABLines : IdenticalCurves;
    UpdateStep();
    // The first page gets extra room but no more than the full height. For example, a wizard
    // height of 300 and a full height of 500 give min(570, 500), which is 500.
    const int height = qMin(GetWizardHeight() + TypePageExtraHeight, FullHeight());
    SetWizardHeight(height);
    setFixedHeight(height);
    TTaskWindow::ShowWindow(modal);
}

void TControlledTrafficImportOptimalLines::UpdateStep()
{
    ControlledTrafficWizardParts::ResetStepButtons(this, m_next, m_back);
    GetPropertyWidget()->hide();
    m_fileList->hide();
    SetInstructionText(m_instructions[m_step]);
    SetStep(m_step, ControlledTrafficImportOptimalLinesStepCount);
    switch (m_step) {
    case TypeStep:
        ShowTypePage();
        break;
    case ListStep:
        ShowListPage();
        break;
    case ReportStep:
        ShowReport();
        break;
    default:
        break;
    }
    update();
}

void TControlledTrafficImportOptimalLines::ShowTypePage()
{
    m_back->hide();
    TPropertyWidget *row = GetPropertyWidget();
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Minimum = 0;
    item.Maximum = 1;
    item.Step = 1;
    // The position of an option is its number in the row, and m_guidelineType is passed to the row
    // and read back as that number. The order here must therefore agree with the values of ABLines
    // and IdenticalCurves.
    item.Options.append(tr("AB Lines"));
    item.Options.append(tr("Identical Curves"));
    row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    row->SetPropertyName(tr("Guideline Type"));
    row->SetProperties(item);
    row->SetNumericalValue(m_guidelineType);
    const QRect text = GetInstructionTextRect();
    const QPoint below = GetContentWidget()->mapFrom(this, QPoint(text.left(), GetInstructionTextEndPosition().y()));
    // QRect::right() is the last column inside the rectangle, hence the + 1. A text from 20 that
    // is 300 wide ends at 319, and 319 - 20 + 1 gives 300 again.
    row->setGeometry(below.x(), below.y() + ChoiceGap, text.right() - text.left() + 1, row->height());
    row->show();
}

void TControlledTrafficImportOptimalLines::ShowListPage()
{
    const int height = FullHeight();
    SetWizardHeight(height);
    setFixedHeight(height);
    const bool curves = m_guidelineType == IdenticalCurves;
    SetInstructionText(curves ? tr("Select the curves to insert and press \"Next\".")
                              : tr("Select the AB lines to insert and press \"Next\"."));
    m_fileList->setObjectName(curves ? tr("Curves") : tr("AB Lines"));
    ControlledTrafficWizardParts::PlaceFileList(this, m_fileList);
    // The list starts at the folder of the active field and then goes down into the one for the
    // chosen kind. The slash is removed because EnterFolder is given a bare folder name.
    m_fileList->SetDrive(TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath());
    const QString folder = curves ? TSystemSettings::CurvesFolder : TSystemSettings::ABLinesFolder;
    m_fileList->EnterFolder(QString(folder).remove(QLatin1Char('/')));
    // Drops the picks of an earlier visit before UpdateNextButton looks at the selection, so Next
    // waits for a new choice.
    m_fileList->ClearSelection();
    m_fileList->show();
    m_fileList->raise();
    UpdateNextButton();
}

void TControlledTrafficImportOptimalLines::ShowReport()
{
    m_back->hide();
    m_next->hide();
    GetCancelButton()->hide();
    GetOkButton()->show();
    QString lines;
    int failures = 0;
    // Insert appends one result for each name in order, so the same index fits both lists. If the
    // second of three lines fails, failures is 1 and the text lists all three with their outcomes.
    for (int index = 0; index < m_results.size(); ++index) {
        const bool inserted = m_results.at(index);
        lines += m_names.value(index) + QLatin1Char(' ') + (inserted ? tr("succeeded.\n") : tr("failed.\n"));
        failures += inserted ? 0 : 1;
    }
    SetInstructionText(failures > 0 ? tr("One or more of the selected lines could not be inserted:\n") + lines
                                    : tr("All lines were successfully inserted."));
}

void TControlledTrafficImportOptimalLines::UpdateNextButton()
{
    if (m_step == ListStep)
        m_next->setEnabled(!m_fileList->IsTopLevel() && m_fileList->IsAnythingSelected());
}

void TControlledTrafficImportOptimalLines::OnFileListWidgetMouseReleased(int)
{
    // At the top level a click opens a folder; below it, a click changes the selection, and Next
    // has to follow either way.
    if (m_fileList->IsTopLevel())
        m_fileList->EnterFolder(m_fileList->GetSelectedItem());
    UpdateNextButton();
}

void TControlledTrafficImportOptimalLines::OnFileListWidgetPathChanged()
{
    UpdateNextButton();
}

void TControlledTrafficImportOptimalLines::OnNext()
{
    switch (m_step) {
    case TypeStep:
        // Read before UpdateStep hides and reuses the row. Since the choice is kept, Back from the
        // list shows it again.
        m_guidelineType = int(GetPropertyWidget()->GetNumericalValue());
        m_step = ListStep;
        break;
    case ListStep:
        // Has to finish before UpdateStep, because the report is built from the results it leaves.
        Insert();
        m_step = ReportStep;
        break;
    default:
        break;
    }
    UpdateStep();
}

void TControlledTrafficImportOptimalLines::Insert()
{
    m_names.clear();
    m_results.clear();
    m_folder = m_fileList->GetAbsolutePath() + QLatin1Char('/');
    m_names = m_fileList->GetSelectedItems();
    TControlledTrafficManager *manager = Manager();
    if (!manager)
        return;
    // Each stored line is a folder of its own that holds its file under the same name.
    for (const QString &name : m_names) {
        // A new list for each call keeps the results of different lines apart. An empty list
        // counts as a failure.
        QList<bool> result;
        // The first argument is true for curves. For a line "Hill" the call gets the folder
        // m_folder + "Hill" and the single name "Hill".
        manager->ImportGuidelines(m_guidelineType != ABLines, m_folder + name, {name}, result);
        m_results.append(!result.isEmpty() && result.first());
    }
}

void TControlledTrafficImportOptimalLines::OnBack()
{
    if (m_step == ListStep)
        m_step = TypeStep;
    UpdateStep();
}
