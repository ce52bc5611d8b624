/*
 * Asks the operator how a new set of project lines is to be made and then opens the generation
 * wizard for that answer. The current page is m_step, and UpdateStep rebuilds the window from it
 * after a move. The choice pages share one property row, so OnNext reads the answer before the
 * page changes. HandOver passes the file name mode to the chosen wizard, whose Ok or Cancel comes
 * back through the connections made in Setup and ends this wizard too.
 */
#include "TControlledTrafficNewProjectLines.h"

#include "ControlledTrafficWizardParts.h"
#include "TControlledTrafficGenerationWizard.h"
#include "TGuidelineController.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"

#include <QShowEvent>

namespace {

constexpr int WizardHeight = 400;
constexpr int ControlledTrafficNewProjectLinesStepCount = 8;
constexpr int ControlledTrafficNewProjectLinesChoiceGap = 10;

// Keys for TScreenNavigator::GetScreen; 181 and 182 must stay equal to the ScreenId constants of
// the split and offset wizards.
enum EScreen
{
    AsDrivenScreen = 180,
    SplitScreen = 181,
    OffsetScreen = 182,
};

enum EControlledTrafficNewProjectLinesStep
{
    IntroductionStep = 1,
    MethodStep = 2,
    ModificationStep = 3,
};

// Positions in the option lists that UpdateStep passes to ShowChoice, so reordering a list means
// changing these. ModifyMethod and OffsetModification are both 1 because they answer different
// pages.
enum EAnswer
{
    AsDrivenMethod = 0,
    ModifyMethod = 1,
    OffsetModification = 1,
};

} // namespace

TControlledTrafficNewProjectLines::TControlledTrafficNewProjectLines(QWidget *parent)
    : TWizardWindow(parent)
{
}

void TControlledTrafficNewProjectLines::Setup()
{
    SetWizardHeight(WizardHeight);
    TWizardWindow::Setup();
    SetTitle(tr("New Project Lines"));
    SetTitleIcon(QStringLiteral("ControlledTraffic-NewProjectLines"));
    m_next = GetControlButton(NextButton);
    m_back = GetControlButton(BackButton);
    m_instructions[IntroductionStep] =
        tr("This wizard will guide you through the process of creating a new set of project lines.")
        + QStringLiteral("\n\n") + tr("Press \"Next\" to continue.");
    m_instructions[MethodStep] = tr("Do you want to create a new set of project lines by generating as-driven lines "
                                    "from the coverage in a selected job or by modifying an existing set of project "
                                    "lines?");
    m_instructions[ModificationStep] =
        tr("Please select the type of modification you want to make to the existing project lines?");
    connect(m_next, &QPushButton::clicked, this, &TControlledTrafficNewProjectLines::OnNext);
    connect(m_back, &QPushButton::clicked, this, &TControlledTrafficNewProjectLines::OnBack);
    // The generation wizard's end is this wizard's end.
    for (int screen : {AsDrivenScreen, SplitScreen, OffsetScreen}) {
        // A screen the navigator does not know when Setup runs is skipped, so the generation
        // wizards have to be registered before that.
        if (TWindow *wizard = TScreenNavigator::GetScreen(screen)) {
            connect(wizard, &TWindow::Ok, this, &TControlledTrafficNewProjectLines::OnOk);
            connect(wizard, &TWindow::Cancel, this, &TControlledTrafficNewProjectLines::OnCancel);
        }
    }
}

void TControlledTrafficNewProjectLines::MakeSystemConnections()
{
    if (TGuidelineController *guidelines = GuidelineControllerPtr) {
        connect(this, &TWindow::WindowShown, guidelines, &TGuidelineController::OnGuidelineOperationStarted);
        connect(this, &TWindow::WindowHidden, guidelines, &TGuidelineController::OnGuidelineOperationFinished);
    }
}

void TControlledTrafficNewProjectLines::SetFileNameMode(int mode, const QString &name)
{
    m_fileNameMode = mode;
    if (mode == GivenName)
        m_presetFileName = name;
}

void TControlledTrafficNewProjectLines::showEvent(QShowEvent *event)
{
    // True at first and again after Ok or Cancel. Hiding for a hand-over leaves it false, so a
    // showing after that continues on the same page with the same answers. The page is rebuilt
    // before the base class handles the event.
    if (m_restart) {
        m_restart = false;
        m_step = IntroductionStep;
        m_method = AsDrivenMethod;
        m_modification = 0;
        UpdateStep();
    }
    TWizardWindow::showEvent(event);
}

void TControlledTrafficNewProjectLines::UpdateStep()
{
    // The buttons and texts used below are filled in by Setup, which may not have run yet at the
    // first showing.
    SetupIfRequired();
    ControlledTrafficWizardParts::ResetStepButtons(this, m_next, m_back);
    GetPropertyWidget()->hide();
    SetInstructionText(m_instructions[m_step]);
    SetStep(m_step, ControlledTrafficNewProjectLinesStepCount);
    switch (m_step) {
    case IntroductionStep:
        m_back->hide();
        break;
    case MethodStep:
        ShowChoice(tr("Method"), {tr("Generate As-Driven Lines"), tr("Modify Existing Project Lines")}, m_method);
        break;
    case ModificationStep:
        ShowChoice(tr("Modification Type"), {tr("Split Lines"), tr("Add Offset Lines")}, m_modification);
        break;
    default:
        break;
    }
    update();
}

void TControlledTrafficNewProjectLines::ShowChoice(const QString &caption, const QStringList &options, int chosen)
{
    TPropertyWidget *row = GetPropertyWidget();
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Minimum = 0;
    // The value of the row is the index of the option: two options give the range 0 to 1.
    item.Maximum = options.size() - 1;
    item.Step = 1;
    for (const QString &option : options)
        item.Options.append(option);
    row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    row->SetPropertyName(caption);
    row->SetProperties(item);
    row->SetNumericalValue(chosen);
    const QRect text = GetInstructionTextRect();
    // The row lies in the content widget while the text position is in this window's coordinates,
    // hence the mapping. The right edge of a QRect is inclusive, so a text from 20 to 319 gives a
    // width of 319 - 20 + 1 = 300.
    const QPoint below = GetContentWidget()->mapFrom(this, QPoint(text.left(), GetInstructionTextEndPosition().y()));
    row->setGeometry(below.x(), below.y() + ControlledTrafficNewProjectLinesChoiceGap, text.right() - text.left() + 1, row->height());
    row->show();
}

void TControlledTrafficNewProjectLines::OnNext()
{
    switch (m_step) {
    case IntroductionStep:
        m_step = MethodStep;
        break;
    case MethodStep:
        // The answer is kept so that going back from the modification page shows it chosen again.
        // With as-driven lines m_step stays at 2 while the other wizard takes over.
        m_method = int(GetPropertyWidget()->GetNumericalValue());
        if (m_method == ModifyMethod)
            m_step = ModificationStep;
        else
            HandOver(AsDrivenScreen);
        break;
    case ModificationStep:
        m_modification = int(GetPropertyWidget()->GetNumericalValue());
        HandOver(m_modification == OffsetModification ? OffsetScreen : SplitScreen);
        break;
    default:
        break;
    }
    UpdateStep();
}

void TControlledTrafficNewProjectLines::HandOver(int screen)
{
    HideWindow();
    auto *wizard = qobject_cast<TControlledTrafficGenerationWizard *>(TScreenNavigator::GetScreen(screen));
    if (!wizard)
        return;
    wizard->SetFileNameMode(m_fileNameMode, m_presetFileName);
    wizard->ShowWindow(false);
}

void TControlledTrafficNewProjectLines::OnBack()
{
    // Counting down works because the steps are consecutive numbers; the introduction is the lower
    // bound.
    if (m_step > IntroductionStep)
        --m_step;
    UpdateStep();
}

void TControlledTrafficNewProjectLines::OnOk()
{
    // Also runs when the generation wizard ends with Ok. The name mode is dropped so that a mode
    // set for one run does not carry over into the next.
    m_restart = true;
    m_fileNameMode = NoNameMode;
    TWizardWindow::OnOk();
}

void TControlledTrafficNewProjectLines::OnCancel()
{
    m_restart = true;
    m_fileNameMode = NoNameMode;
    TWizardWindow::OnCancel();
}
