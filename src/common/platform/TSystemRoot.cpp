#include "TSystemRoot.h"

#include <QByteArray>
#include <QDir>
#include <QList>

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

TSystemRoot::SDriveSpace TSystemRoot::GivenDriveSpace()
{
    SDriveSpace space;
    const QByteArray given = qgetenv("AGTERM_DRIVE_SPACE");
    if (Root().isEmpty() || given.isNull())
        return space;
    space.given = true;
    const QList<QByteArray> fields = given.simplified().split(' ');
    bool totalRead = false;
    bool freeRead = false;
    space.total = fields.size() == 2 ? fields.at(0).toULongLong(&totalRead) : 0;
    space.free = fields.size() == 2 ? fields.at(1).toULongLong(&freeRead) : 0;
    space.valid = totalRead && freeRead && space.total != 0 && space.free <= space.total;
    if (!space.valid)
        space.total = space.free = 0;
    return space;
}
