#ifndef STASKNAMES_H
#define STASKNAMES_H

#include <QString>

// The names of a task's client, farm, field and the task itself, each as a display name
// and as a file-name-safe copy. No defaults: callers put their own placeholders in first.
struct STaskNames
{
    QString ClientFileName;
    QString ClientName;
    QString FarmFileName;
    QString FarmName;
    QString FieldFileName;
    QString FieldName;
    QString TaskFileName;
    QString TaskName;
};

#endif
