#include "TNEMADiagnosticLogProxy.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>

QMutex TNEMADiagnosticLogProxy::Mutex;
QString TNEMADiagnosticLogProxy::Folder;

void TNEMADiagnosticLogProxy::Log(const char *bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return;
    // Held while writing, so that blocks from two threads never interleave.
    QMutexLocker locker(&Mutex);
    if (Folder.isEmpty())
        return;
    QFile file(QDir(Folder).filePath(QLatin1String(FileName)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes, count);
}

void TNEMADiagnosticLogProxy::SetFolder(const QString &folder)
{
    QMutexLocker locker(&Mutex);
    Folder = folder;
}

QString TNEMADiagnosticLogProxy::GetFolder()
{
    QMutexLocker locker(&Mutex);
    return Folder;
}
