#ifndef TTASKDATAHELPER_H
#define TTASKDATAHELPER_H

#include "STaskDataRootAttributes.h"
#include "Task.h"

#include <QString>

// Where the console keeps its ISO 11783-10 task data, and how a new task-data file is
// made.
class TTaskDataHelper
{
public:
    // The internal task-data file: the exact name in the internal task-data folder, else
    // the first file of that folder matching it regardless of case; a null text while
    // there is none. The folder is created on the way.
    static QString GetInternalTaskDataXmlPath();
    static void CreateInternalTaskDataFile();
    static STaskDataRootAttributes GetDefaultRootAttributes();
    // A task-data file holding only its root element with these attributes. True when a
    // file was there already (it is left as it is) or a new one was written.
    static bool CreateTaskDataFile(const QString &path, const STaskDataRootAttributes &attributes);
    // Deselects the task controller's task, makes client, farm and field active and
    // then creates (newJob) or loads the named job; empty names leave no job selected.
    static void LoadJobForClientFarmField(const QString &client, const QString &farm, const QString &field,
                                          const QString &job, bool newJob);
    // Allocates the device of that NAME to the task, stamped with the console's time and,
    // with a GPS fix, its position. A device the task allocates already (the same whole
    // NAME, whatever the mask) keeps its allocation and stamp.
    static void AddDeviceAllocation(TC::Task_data::Elements::Client::Task task, quint64 name, quint64 mask);
};

#endif
