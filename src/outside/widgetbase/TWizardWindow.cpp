/*
 * Builds the fixed parts of a step-by-step window once, in the constructor, and lets each step
 * refill them through setters. The labels themselves hold the instruction and title texts, while
 * the step numbers and offsets are kept in members from which caption and geometry are worked out.
 * A separate timer serves steps that wait; its time-outs reach a virtual slot, and it runs only
 * between an explicit start and a stop or a hide.
 */
#include "TWizardWindow.h"

#include "TPropertyWidget.h"
#include "TPushButton.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TWizardWindow::TWizardWindow(QWidget *parent)
    : TTaskWindow(parent)
    , m_Instruction(new QLabel(GetContentWidget()))
    , m_StepLabel(new QLabel(GetContentWidget()))
    , m_PropertyWidget(new TPropertyWidget(GetContentWidget(), -1))
{
    // The step count heads the content, under the window's title and above the step's
    // own title, so that it lies over neither.
    AddWidgetToLayout(m_StepLabel);
    m_StepTitle = new QLabel(GetContentWidget());
    AddWidgetToLayout(m_StepTitle);
    m_Instruction->setWordWrap(true);
    m_Instruction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AddWidgetToLayout(m_Instruction);
    AddWidgetToLayout(m_PropertyWidget);
    m_PropertyWidget->hide();
    m_ProgressBar = new QProgressBar(GetContentWidget());
    AddWidgetToLayout(m_ProgressBar);
    m_ProgressBar->hide();
    m_CalibrationTimer = new QTimer(this);
    connect(m_CalibrationTimer, &QTimer::timeout, this, &TWizardWindow::OnCalibrationTimerTimeout);
    AddControlButton(BackButton, QStringLiteral("Back"), tr("Back", "ToolTip"));
    AddControlButton(NextButton, QStringLiteral("Next"), tr("Next", "ToolTip"));
}

void TWizardWindow::Setup()
{
    // The wizard's height is only a default: a content height set before Setup wins.
    // SetWizardHeight merely stores its value, so a call after Setup does not resize the content.
    if (m_WizardHeight > 0 && GetWindowContentHeight() == 0)
        SetWindowContentHeight(m_WizardHeight);
    TTaskWindow::Setup();
    PositionControlButtons();
}

void TWizardWindow::SetInstructionText(const QString &text)
{
    m_Instruction->setText(text);
}

QString TWizardWindow::GetInstructionText() const
{
    return m_Instruction->text();
}

void TWizardWindow::SetStep(int step, int count)
{
    m_Step = step;
    m_StepCount = count;
    m_StepLabel->setText(GetStepCaption());
}

QString TWizardWindow::GetStepCaption() const
{
    // A negative count drops the total: step 2 with count -1 reads "Step 2", with count 5 "Step 2
    // of 5".
    return m_StepCount < 0 ? tr("Step %1").arg(m_Step) : tr("Step %1 of %2").arg(m_Step).arg(m_StepCount);
}

void TWizardWindow::SetTextVerticalOffset(int pixels)
{
    m_TextVerticalOffset = pixels;
    // The offset becomes the label's top margin, so the text moves down inside the label while the
    // label keeps its place in the layout.
    m_Instruction->setContentsMargins(0, pixels, 0, 0);
}

QRect TWizardWindow::GetInstructionTextRect() const
{
    const QRect label = m_Instruction->geometry();
    // The label's geometry is relative to the content widget and has to be mapped to the window. A
    // label 100 pixels high with an offset of 20 gives a rectangle 80 high that starts 20 lower;
    // an offset beyond the label's height gives height 0.
    return QRect(GetContentWidget()->mapTo(this, label.topLeft()) + QPoint(0, m_TextVerticalOffset),
                 QSize(label.width(), qMax(0, label.height() - m_TextVerticalOffset)));
}

QPoint TWizardWindow::GetInstructionTextEndPosition() const
{
    const QRect rect = GetInstructionTextRect();
    // The height comes from wrapping the text at the present width, so the result holds only until
    // the text or the layout changes.
    const int textHeight = m_Instruction->heightForWidth(qMax(1, rect.width()));
    return QPoint(rect.left(), rect.top() + qMax(0, textHeight));
}

void TWizardWindow::PositionControlButtons()
{
    // The strip keeps control buttons in index order: Back (0) comes first and Next
    // (4) after every button between them.
    if (TPushButton *back = GetControlButton(BackButton))
        back->raise();
    if (TPushButton *next = GetControlButton(NextButton))
        next->raise();
}

void TWizardWindow::SetStepDisplayed(bool shown)
{
    m_StepDisplayed = shown;
    m_StepLabel->setVisible(shown);
}

void TWizardWindow::SetPropertyWidgetDisplayed(bool shown)
{
    m_PropertyWidget->setVisible(shown);
}

void TWizardWindow::SetStepTitle(const QString &title)
{
    m_StepTitle->setText(title);
}

QString TWizardWindow::GetStepTitle() const
{
    return m_StepTitle->text();
}

void TWizardWindow::UseCalibrationTimer(int milliseconds)
{
    // Sets the interval without starting the timer. A new QTimer has interval 0, so starting it
    // before this call would fire it on every pass of the event loop.
    m_CalibrationTimer->setInterval(milliseconds);
}

void TWizardWindow::StartCalibrationTimer()
{
    m_CalibrationTimer->start();
}

void TWizardWindow::StopCalibrationTimer()
{
    m_CalibrationTimer->stop();
}

bool TWizardWindow::IsCalibrationTimerActive() const
{
    return m_CalibrationTimer->isActive();
}

void TWizardWindow::hideEvent(QHideEvent *event)
{
    // Nothing here starts the timer again when the wizard is next shown; a step that still waits
    // must call StartCalibrationTimer itself.
    m_CalibrationTimer->stop();
    TTaskWindow::hideEvent(event);
}
