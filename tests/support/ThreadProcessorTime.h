#ifndef THREAD_PROCESSOR_TIME_H
#define THREAD_PROCESSOR_TIME_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

// What a process's thread has been doing, as the kernel gives it in
// /proc/<process>/task/<thread>/stat: its processor time (user and system), which a loaded
// machine does not stretch, and its state. The process's first thread (its GUI thread) has
// the process's own number.
struct SThreadStat
{
    qint64 processorMs = -1;
    // 'R' running, 'S' waiting for something to do, 'D' waiting for the disk...; 0 when
    // the thread cannot be read (it has ended).
    char state = 0;
};

inline SThreadStat ReadThreadStat(qint64 process, qint64 thread)
{
    SThreadStat stat;
    QFile file(QStringLiteral("/proc/%1/task/%2/stat").arg(process).arg(thread));
    if (!file.open(QIODevice::ReadOnly))
        return stat;
    const QByteArray line = file.readAll();
    // The thread's name, in parentheses, may hold spaces: the fields count from after it,
    // the state first, utime and stime (the line's 14th and 15th) the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (fields.size() < 13 || fields.at(0).isEmpty() || ticks <= 0)
        return stat;
    stat.state = fields.at(0).at(0);
    stat.processorMs = (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / ticks;
    return stat;
}

#endif
