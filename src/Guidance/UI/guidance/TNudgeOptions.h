#ifndef TNUDGEOPTIONS_H
#define TNUDGEOPTIONS_H

#include "TTaskWindow.h"

class QShowEvent;
class TPropertyWidget;

// The "Nudge Options" window: the nudge step and the current guidance mode's total
// nudge, with buttons that nudge the guideline left and right. Cancel takes back what
// was changed since the window was opened.
class TNudgeOptions : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 23;

    explicit TNudgeOptions(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;
    // Shows the stored step and the total nudge; the nudge menu calls it after its own
    // nudges.
    void Refresh() override;

public slots:
    void OnOk() override;
    void OnCancel() override;
    void OnNudgeLeft();
    void OnNudgeRight();
    void OnNewNudgeOffset();
    void OnNewTotalNudge();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A refused nudge tells the operator the limit.
    void Nudged(bool accepted);

    TPropertyWidget *m_nudgeOffsetWidget;
    TPropertyWidget *m_totalNudgeWidget;
    float m_savedNudgeStep = 0.0f;
    float m_savedTotalNudge = 0.0f;
    bool m_nudgeStepChanged = false;
    bool m_totalNudgeChanged = false;
    bool m_initialiseOnShow = true;
};

#endif
