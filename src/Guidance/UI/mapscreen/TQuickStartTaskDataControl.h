#ifndef TQUICKSTARTTASKDATACONTROL_H
#define TQUICKSTARTTASKDATACONTROL_H

#include "TExportFailedError.h"
#include "TQuickStartBaseControl.h"

#include <QTimer>

class TCommonFieldFunctions;
class TTaskFunctions;

// The quick start of task-data mode: stop and clear the running task, export its
// report, add a partfield, select or create a task, assign rate control, start the
// task, then boundary offset, boundary, GPS drift and flag point, before the shared
// headland, guidance-mode and guideline steps.
class TQuickStartTaskDataControl : public TQuickStartBaseControl
{
    Q_OBJECT

public:
    static constexpr int StopTaskPollMs = 1000;

    TQuickStartTaskDataControl(QWidget *parent, TAppFeatures *features, TDataExchangeFunctions *dataExchange,
                               TCommonJobFunctions *jobFunctions, TCommonFieldFunctions *fieldFunctions,
                               TTaskFunctions *taskFunctions);

    int GetNextLevel(int level) override;
    int GetLevelAfter(int level) override;
    void ExecuteLevel(int level) override;

    int GetNewPartfieldID() const { return m_NewPartfieldID; }
    const QTimer &GetStopTaskPoll() const { return m_StopTaskPoll; }

public slots:
    void OnExportTaskDataComplete(TExportFailedError errorCode);
    void OnNewFieldCreated(int newFieldId);
    // Ends the stop-task step once no task runs and the master switch is off, and asks
    // again a second later until then.
    void WaitForTaskToStopAndMasterSwitchToTurnOff();

private:
    void ExecuteExportTaskReport();
    // Ends the step by the task functions' signals and records the window it opened.
    void WaitForTaskWindow(int screenID, const char *successSignal, const char *successSlot,
                           const char *failureSignal);

    TTaskFunctions *m_TaskFunctions;
    TCommonFieldFunctions *m_FieldFunctions;
    int m_NewPartfieldID = 0;
    // A member, so that a poll never outlives the sequencer and one run never has two.
    QTimer m_StopTaskPoll;
};

#endif
