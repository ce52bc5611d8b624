#include "TSystemRoot.h"

#include <QDir>

QString TSystemRoot::Root()
{
    return QString::fromLocal8Bit(qgetenv("AGTERM_SYSROOT"));
}

QString TSystemRoot::Resolve(const QString &absolutePath)
{
    const QString root = Root();
    if (root.isEmpty() || !absolutePath.startsWith(QLatin1Char('/')))
        return absolutePath;
    return QDir::cleanPath(root + QLatin1Char('/') + absolutePath);
}
