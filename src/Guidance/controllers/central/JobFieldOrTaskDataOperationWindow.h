#ifndef JOBFIELDORTASKDATAOPERATIONWINDOW_H
#define JOBFIELDORTASKDATAOPERATIONWINDOW_H

class QObject;

// Tells the receiver while a job, field or task-data operation window is shown: its
// WindowShown() and WindowHidden() to the receiver's
// OnJobFieldOrTaskDataOperationStarted() and OnJobFieldOrTaskDataOperationFinished(),
// once however often it is called. The disconnection removes exactly those two.
void ConnectJobFieldOrTaskDataOperationWindow(QObject *window, QObject *receiver);
void DisconnectJobFieldOrTaskDataOperationWindow(QObject *window, QObject *receiver);

#endif
