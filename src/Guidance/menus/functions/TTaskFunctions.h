#ifndef TTASKFUNCTIONS_H
#define TTASKFUNCTIONS_H

#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TAppFeatures;
class TCommonFieldFunctions;
class TMessageDialog;

// The ISOBUS task-data actions of the map menus and the quick start: new partfields and
// tasks, choosing, starting and stopping a task, and the prescription wizard. An
// operation that opens a task-data window answers at once; the window's outcome follows
// as one of the signals.
class TTaskFunctions : public QObject
{
    Q_OBJECT

public:
    TTaskFunctions(TCommonFieldFunctions *fieldFunctions, TAppFeatures *features);
    ~TTaskFunctions() override;

    // Whether the task controller has a task selected.
    static bool IsTaskSelected();
    // Stops the selected task when it runs.
    void StopRunningTask();
    // Each Try operation replaces the text behind reason (when given) by its refusal, or
    // by an empty text when it went ahead.
    bool TrySelectTaskData(QString *reason);
    bool TryStartTask(QString *reason);
    bool TryNewFieldTaskData(QString *reason);
    // partfieldId 0: the task's partfield is the one nearest to the vehicle, if any.
    bool TryNewTaskData(QString *reason, int partfieldId);
    // Without an ISO manager the reason stays as it was.
    bool TryShowPrescriptionWizard(QString *reason);

    // The dialog that tells the implement check of a chosen task.
    TMessageDialog *GetDialog() const;
    TC::Task_data::Elements::Client::Partfield GetPendingPartfield() const { return m_newPartfield; }
    TC::Task_data::Elements::Client::Task GetPendingTask() const { return m_newTask; }

signals:
    void NewTaskDataFieldCreated(int newFieldId);
    void NewTaskDataFieldCancelled();
    void NewTaskDataSelected();
    void NewTaskDataCreated();
    void NewTaskDataCancelled();

public slots:
    void OnNewFieldTaskData();
    void OnOkNewTaskDataField();
    void OnCancelNewTaskDataField();
    void OnSelectTaskData();
    void OnOkSelectTaskData();
    void OnNewTaskData(int selectThisFieldId);
    void OnNewTaskData();
    void OnOkNewTaskData();
    void OnCancelNewTaskData();

private:
    // Takes a pending element the operator discarded out of the live task data, so no
    // later save stores it.
    static void Discard(TC::Task_data::Elements::Client::Element &pending);

    QPointer<TMessageDialog> m_dialog;
    TCommonFieldFunctions *m_fieldFunctions;
    TC::Task_data::Elements::Client::Partfield m_newPartfield;
    TC::Task_data::Elements::Client::Task m_newTask;
    TAppFeatures *m_features;
    // The open Select Task list's tie to the task data in use.
    QMetaObject::Connection m_taskDataChanged;
};

#endif
