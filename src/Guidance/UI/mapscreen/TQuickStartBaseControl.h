#ifndef TQUICKSTARTBASECONTROL_H
#define TQUICKSTARTBASECONTROL_H

#include "TGuidanceQuickStart.h"
#include "TMessageDialog.h"
#include "TQuickStartStatus.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class TAppFeatures;
class TCommonJobFunctions;
class TDataExchangeFunctions;
class TWindow;

// The quick start: one press runs the configured preparation steps one after the
// other and shows their progress in the status window. The run is a walk over the
// levels 0 (start) to 49 (finish); a level is a step, a marker after a group of steps,
// or the start or the finish. A step either acts at once and the walk goes on within
// the same call, or opens a window and waits for the signal that ends it.
//
// The sequencer runs the steps shared by both variants: the headland width, the
// guidance mode and the guideline. A variant adds its own steps before them.
class TQuickStartBaseControl : public QObject, public TGuidanceQuickStart
{
    Q_OBJECT

public:
    static constexpr int StartLevel = 0;
    static constexpr int FinishLevel = 49;

    TQuickStartBaseControl(QWidget *parent, TAppFeatures *features, TDataExchangeFunctions *dataExchange,
                           TCommonJobFunctions *jobFunctions);
    ~TQuickStartBaseControl() override;

    // Begins a run: the status window shows, and every step that acts at once runs
    // before this returns.
    void Start() override;
    bool IsIdle() const override { return m_Idle; }
    QObject *GetQuickStartObject() override { return this; }
    void NotifyFinished(QObject *receiver, const std::function<void()> &finished) override;

    int GetCurrentLevel() const { return m_CurrentLevel; }
    QString GetMessage() const { return m_Message; }
    TQuickStartStatus *GetStatusWindow() { return &m_StatusWindow; }
    TMessageDialog *GetUSBFailureDialog() const { return m_USBFailureDialog; }
    TMessageDialog *GetFailureDialog() const { return m_FailureDialog; }

    // The level that follows the level given, and the marker a finished step moves to.
    virtual int GetNextLevel(int level);
    virtual int GetLevelAfter(int level);
    virtual void ExecuteLevel(int level);

signals:
    void ExecuteNextLevel();
    void TaskComplete(bool isSuccess, QString result);
    void QuickStartHasFinished();

public slots:
    void CancelTask();
    void OnCurrentLevelFailure();
    void OnCurrentLevelSuccess();
    void OnExecuteNextLevel();
    void OnDelayedHideWindow();
    void OnExportJobFailed(int result);
    void OnContinueWithNextLevel();
    void OnRetryCurrentLevel();
    void OnUSBInsert(bool present);
    void OnQuickStartStatusWindowHidden();

protected:
    static bool BoolParam(int id);
    static int IntParam(int id);
    static QString StringParam(int id);
    bool IsFeatureEnabled(int feature) const;
    bool IsFeatureAvailable(int feature) const;
    // Whether a run is under way at a level where a step may still end.
    bool IsStepPending() const;

    // The step waits for the window's or the object's signal; both are forgotten when
    // the step ends.
    void WaitFor(QObject *source, const char *signal, const char *slot);
    void SetStepWindow(TWindow *window) { m_StepWindow = window; }
    // Shows the window and ends the step with its Ok() and Cancel(); false when no
    // window is registered under the id.
    bool ShowStepWindow(int screenID);
    void ForgetStep();
    // The reason an operation gives for a refusal goes here.
    QString *MessageSlot() { return &m_Message; }

    TAppFeatures *m_Features;
    TDataExchangeFunctions *m_DataExchange;
    TCommonJobFunctions *m_JobFunctions;

private:
    void SetStepSource(QObject *source);
    void ExecuteFinish();
    void ExecuteHeadland();
    void ExecuteGuidanceMode();
    void ExecuteCreateGuideline(int level);
    void ExecuteLoadGuideline();
    void EndStep(int state);
    // The run ends at the finish with the step failed and the message as its reason.
    void FailRun();

    QTimer *m_DelayedHideTimer = nullptr;
    bool m_Success = false;
    TQuickStartStatus m_StatusWindow;
    // Owned by the main screen.
    QPointer<TMessageDialog> m_USBFailureDialog;
    QPointer<TMessageDialog> m_FailureDialog;
    QPointer<QObject> m_StepSources[2];
    QPointer<TWindow> m_StepWindow;
    int m_CurrentLevel = StartLevel;
    QString m_Message;
    bool m_Idle = true;
};

#endif
