#ifndef TSTEVRATESTVALIDATION_H
#define TSTEVRATESTVALIDATION_H

#include "TPerformanceTest.h"
#include "TWizardWindow.h"

#include <QString>

#include <array>

class TMessageDialog;
class TPushButton;

// The steering test validation wizard: the operator picks one of six tests (parallel
// and angled approaches from either side, pass-to-pass on the current pattern at 4 or
// 10 cm), drives it with steering engaged while a status line follows it, reads the
// cross-track statistics at its end and may export the report to a USB drive. The
// performance test does the measuring; the wizard drives its update every 200 ms and
// keeps the results from being lost unsaved.
class TStevraTestValidation : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 45;
    static constexpr int ExportButton = 1;
    static constexpr int TestButtonSize = 46;
    static constexpr int TickMs = 200;

    // The test buttons, in their order on the wizard.
    enum ETestButton
    {
        ParallelLeftButton,
        ParallelRightButton,
        ApproachLeftButton,
        ApproachRightButton,
        Repeat4cmButton,
        Repeat10cmButton,
        TestButtonCount
    };

    explicit TStevraTestValidation(QWidget *parent);
    ~TStevraTestValidation() override;

    void Setup() override;

    TPushButton *GetTestButton(ETestButton button) const { return m_TestButtons[button]; }
    TPerformanceTest &GetPerformanceTest() { return m_Test; }
    QString GetStatusLine1() const { return m_StatusLine1; }
    QString GetStatusLine2() const { return m_StatusLine2; }
    TMessageDialog *GetNotSavedDialog() const { return m_NotSavedDialog; }
    TMessageDialog *GetResultDialog() const { return m_ResultDialog; }
    TMessageDialog *GetSaveAgainDialog() const { return m_SaveAgainDialog; }
    TMessageDialog *GetCancelDialog() const { return m_CancelDialog; }

public slots:
    void OnCancelConfirmed();
    void OnCancel() override;
    void OnOk() override;
    void OnStartParallelLeft();
    void OnStartParallelRight();
    void OnStartRight();
    void OnStartLeft();
    void OnStartRepeat4cm();
    void OnStartRepeat10cm();
    void OnAbortTest();
    void OnExportTest();
    void OnTestComplete();
    void OnTimeOut();
    void OnRefresh();
    void OnCloseSave();
    void OnBackSave();
    void OnMessageYes();
    void OnMessageNo();
    void OnSaveAgainConfirmed();
    void UpdateButtonsForUSB();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void StartTest(int type, const QString &startedText);
    void StartPatternTest(int type, const QString &startedText);
    void ShowTestButtons(bool shown);
    // Back, Cancel and OK lead to these slots from now on.
    template <typename TBack, typename TCancel, typename TOk>
    void RewireButtons(TBack back, TCancel cancel, TOk ok);
    void CloseWizard();
    QString LiveStatus();

    std::array<TPushButton *, TestButtonCount> m_TestButtons {};
    TMessageDialog *m_NotSavedDialog;
    TMessageDialog *m_ResultDialog;
    TMessageDialog *m_SaveAgainDialog;
    TMessageDialog *m_CancelDialog;
    TPerformanceTest m_Test;
    const QString m_SelectText;
    const QString m_AbortHint;
    const QString m_PatternText;
    QString m_StatusLine1;
    QString m_StatusLine2;
    bool m_Reset = true;
    bool m_Started = false;
    bool m_Live = false;
    bool m_Exported = false;
    bool m_ExportAgain = false;
    bool m_CloseAfterAnswer = false;
};

#endif
