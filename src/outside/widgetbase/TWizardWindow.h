#ifndef TWIZARDWINDOW_H
#define TWIZARDWINDOW_H

#include "TTaskWindow.h"

#include <QPoint>
#include <QRect>

class QLabel;
class QProgressBar;
class QTimer;
class TPropertyWidget;

// A task window that leads the operator through steps: an instruction text above the
// content, the step reached ("Step 2 of 5") in the title strip, Back (control button 0)
// and Next (control button 4), and one property row a step may use for its entry.
class TWizardWindow : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int BackButton = 0;
    static constexpr int NextButton = 4;

    explicit TWizardWindow(QWidget *parent);

    void Setup() override;

    void SetInstructionText(const QString &text);
    QString GetInstructionText() const;
    // The step indicator; a count of -1 leaves the number of steps open.
    void SetStep(int step, int count);
    int GetStep() const { return m_Step; }
    int GetStepCount() const { return m_StepCount; }
    QString GetStepCaption() const;
    // Moves the instruction text down by that many pixels.
    void SetTextVerticalOffset(int pixels);
    int GetTextVerticalOffset() const { return m_TextVerticalOffset; }
    // The room of the instruction text in window coordinates, and the point just below
    // its last line, where a step's own controls may start.
    QRect GetInstructionTextRect() const;
    QPoint GetInstructionTextEndPosition() const;
    // Puts Back at the left end and Next at the right end of the control strip, with
    // the other control buttons between them.
    void PositionControlButtons();

    TPropertyWidget *GetPropertyWidget() const { return m_PropertyWidget; }

    // The wizard's content height and the extra height a step may ask for.
    void SetWizardHeight(int height) { m_WizardHeight = height; }
    int GetWizardHeight() const { return m_WizardHeight; }
    void SetExtraHeight(bool extra) { m_ExtraHeight = extra; }
    bool HasExtraHeight() const { return m_ExtraHeight; }
    // Whether the step indicator and the property row are shown.
    void SetStepDisplayed(bool shown);
    bool IsStepDisplayed() const { return m_StepDisplayed; }
    void SetPropertyWidgetDisplayed(bool shown);

    // The title of the step shown above the instruction.
    void SetStepTitle(const QString &title);
    QString GetStepTitle() const;
    // The wizard's progress: a bar below the instruction, hidden until shown; a range of
    // 0 to 0 makes it a busy indicator.
    QProgressBar *GetProgressBar() const { return m_ProgressBar; }
    // A timer for a step that waits on something outside: each time-out reaches
    // OnCalibrationTimerTimeout while it runs. Hiding the wizard stops it, so that a
    // wizard nobody sees does not go on acting.
    void UseCalibrationTimer(int milliseconds);
    void StartCalibrationTimer();
    void StopCalibrationTimer();
    bool IsCalibrationTimerActive() const;

public slots:
    virtual void OnCalibrationTimerTimeout() {}

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_StepTitle = nullptr;
    QProgressBar *m_ProgressBar = nullptr;
    QTimer *m_CalibrationTimer = nullptr;
    QLabel *m_Instruction;
    QLabel *m_StepLabel;
    TPropertyWidget *m_PropertyWidget;
    int m_Step = 0;
    int m_StepCount = -1;
    int m_TextVerticalOffset = 0;
    int m_WizardHeight = 0;
    bool m_ExtraHeight = false;
    bool m_StepDisplayed = true;
};

#endif
