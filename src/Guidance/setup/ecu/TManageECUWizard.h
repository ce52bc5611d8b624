#ifndef TMANAGEECUWIZARD_H
#define TMANAGEECUWIZARD_H

#include "TECUDiscoverState.h"
#include "TEditItem.h"
#include "TWizardWindow.h"

#include <QString>

#include <array>

class TPushButton;
class TTableWidget;

// The frame of the wizards that find one new ECU at a time on the CAN bus: the operator
// connects the ECU, the feature manager looks for an ECU it has not seen, and the wizard
// shows the result until its summary's OK stores it. The pages are states; the Connect
// page starts every showing.
class TManageECUWizard : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ButtonWidth = 420;

    explicit TManageECUWizard(QWidget *parent);
    ~TManageECUWizard() override;

    void Setup() override;

    // A different state becomes the current one; nothing is shown by it.
    virtual void SetState(const QSharedPointer<TECUDiscoverState> &state);
    // 0 adds new ECUs, 1 replaces one configured ECU.
    virtual void SetReplaceMode(int mode);
    virtual void SetReplacedECU(const QString &name, int index, int ecuClass);
    // The page's buttons in their default state, before a state adjusts them.
    virtual void ResetButtons() = 0;
    // Fills the page of the state at the position.
    virtual void ShowPage(int position) = 0;

    const QSharedPointer<TECUDiscoverState> &GetCurrentState() const { return m_currentState; }
    const TECUDiscoverStates &GetStates() const { return m_states; }
    int GetDetectionMode() const { return m_detectionMode; }
    int GetReplaceMode() const { return m_replaceMode; }
    QString GetReplacedECUName() const { return m_replacedECUName; }
    int GetReplacedECUIndex() const { return m_replacedECUIndex; }
    int GetReplacedECUClass() const { return m_replacedECUClass; }
    TPushButton *GetRetryButton() const { return m_retryButton; }
    TPushButton *GetSkipButton() const { return m_skipButton; }
    TPushButton *GetRestartButton() const { return m_restartButton; }
    TTableWidget *GetECUTable() const { return m_ecuTable; }
    // The position of the current state in the state vector, -1 for none.
    int GetStatePosition() const;

public slots:
    void OnNext();
    void OnPrevious();
    void OnStartECUDetection();
    void OnECUDetectionFailed();
    void OnMultipleNewECUsDetected();
    void OnRetryButtonClicked();
    void OnSkipButtonClicked();
    void OnRestartButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // The two columns of the summary table.
    virtual std::array<TEditItem, 2> SummaryColumns() const = 0;
    // What a showing prepares before the Connect page: the title first.
    virtual void PrepareShowing() = 0;
    // The concrete wizard's own variant of the detected signal.
    virtual void ConnectDetected(bool connectIt) = 0;
    // Whether a failed detection may be skipped.
    virtual bool IsSkipOffered() const { return false; }

    // Two read-only text columns of the summary table.
    static std::array<TEditItem, 2> ReadOnlyColumns(const QString &first, const QString &second);
    // What ResetButtons does in every wizard: the frame's buttons, the summary table and
    // the detection buttons.
    void ResetFrameButtons();

    // Selects the state at the position and shows its page.
    void GoTo(int position);
    // The buttons, step number and progress of a page, after ResetButtons.
    void ShowPageFrame(int position, const QString &title, const QString &instruction);

    int m_detectionMode = 2;
    TPushButton *m_nextButton = nullptr;
    TPushButton *m_previousButton = nullptr;
    TPushButton *m_retryButton = nullptr;
    TPushButton *m_skipButton = nullptr;
    TPushButton *m_restartButton = nullptr;
    TTableWidget *m_ecuTable = nullptr;
    std::array<TEditItem, 2> m_columns;

private:
    void ConnectDetection(bool connectThem);

    QSharedPointer<TECUDiscoverState> m_currentState;
    TECUDiscoverStates m_states;
    int m_replaceMode = 0;
    QString m_replacedECUName;
    int m_replacedECUClass = 0;
    int m_replacedECUIndex = 0;
};

#endif
