/*
 * Carries QImage over D-Bus by encoding it to PNG in memory and decoding it again on arrival.
 */
#include "TRemoteViewImageArgument.h"

#include <QBuffer>
#include <QByteArray>
#include <QDBusMetaType>

QDBusArgument &operator<<(QDBusArgument &argument, const QImage &image)
{
    QByteArray bytes;
    if (!image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    argument.beginStructure();
    argument << int(bytes.size()) << bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, QImage &image)
{
    int count = 0;
    QByteArray bytes;
    argument.beginStructure();
    argument >> count >> bytes;
    argument.endStructure();
    // The count only tells a null picture from a real one; the byte array brings its own length
    // for the decoding.
    image = count != 0 ? QImage::fromData(bytes) : QImage();
    return argument;
}

void RemoteViewImageArgument::Register()
{
    qDBusRegisterMetaType<QImage>();
}
