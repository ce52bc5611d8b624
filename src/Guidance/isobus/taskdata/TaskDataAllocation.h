#ifndef TASKDATAALLOCATION_H
#define TASKDATAALLOCATION_H

#include <QDateTime>
#include <QDomElement>
#include <QDomNodeList>

// When an allocation of a task-data file starts: its first allocation stamp's start, or an
// invalid time when it has none.
inline QDateTime AllocationStart(const QDomElement &allocation)
{
    const QDomElement stamp = allocation.elementsByTagName(QStringLiteral("ASP")).item(0).toElement();
    return stamp.isNull() ? QDateTime() : QDateTime::fromString(stamp.attribute(QStringLiteral("A")), Qt::ISODate);
}

#endif
