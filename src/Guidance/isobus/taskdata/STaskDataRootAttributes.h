#ifndef STASKDATAROOTATTRIBUTES_H
#define STASKDATAROOTATTRIBUTES_H

#include <QString>

// The attributes of a task-data file's root element.
struct STaskDataRootAttributes
{
    quint8 VersionMajor = 0;
    quint8 VersionMinor = 0;
    QString ManagementSoftwareManufacturer;
    QString ManagementSoftwareVersion;
    // Who wrote the file; 2 is the mobile implement control system.
    quint8 DataTransferOrigin = 0;
};

#endif
