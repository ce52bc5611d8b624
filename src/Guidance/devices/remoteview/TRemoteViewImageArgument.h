#ifndef TREMOTEVIEWIMAGEARGUMENT_H
#define TREMOTEVIEWIMAGEARGUMENT_H

#include <QDBusArgument>
#include <QImage>

// Pictures on the remote-view bus: a structure of the byte count and the picture as PNG;
// a null picture is (0, no bytes), and a count of 0 reads back as a null picture.
QDBusArgument &operator<<(QDBusArgument &argument, const QImage &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, QImage &image);

namespace RemoteViewImageArgument {

// Makes QImage known to the bus type system with the two operators above.
void Register();

} // namespace RemoteViewImageArgument

#endif
