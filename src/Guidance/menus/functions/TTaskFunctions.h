#ifndef TTASKFUNCTIONS_H
#define TTASKFUNCTIONS_H

#include <QObject>
#include <QString>

class TAppFeatures;
class TCommonFieldFunctions;

// The task-data operations of the map menus. Each operation that opens a task-data
// window answers at once; the window's outcome follows as one of the signals.
class TTaskFunctions : public QObject
{
    Q_OBJECT

public:
    TTaskFunctions(TCommonFieldFunctions *fieldFunctions, TAppFeatures *features);

    // Asks the task controller to stop the selected task when it runs.
    void StopActiveTask();
    bool SelectTask(QString *reason);
    bool AddPartfield(QString *reason);
    // partfieldID 0: the task gets no partfield.
    bool CreateTask(QString *reason, int partfieldID);
    bool AssignRateControl(QString *reason);
    bool StartActiveTask(QString *reason);

    int GetRequestedPartfield() const { return m_RequestedPartfield; }

signals:
    void NewTaskDataFieldCreated(int newFieldID);
    void NewTaskDataFieldCancelled();
    void NewTaskDataSelected();
    void NewTaskDataCreated();
    void NewTaskDataCancelled();

private:
    bool RefuseWhileTaskRuns(QString *reason) const;

    TCommonFieldFunctions *m_FieldFunctions;
    TAppFeatures *m_Features;
    int m_RequestedPartfield = 0;
};

#endif
