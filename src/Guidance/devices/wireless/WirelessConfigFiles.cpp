/*
 * Writes daemon configuration files and checks the values meant for them; the checks are separate
 * calls, as WriteOwnerOnly does not inspect its content.
 */
#include "WirelessConfigFiles.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace WirelessConfigFiles {

bool WriteOwnerOnly(const QString &path, const QByteArray &content)
{
    const QByteArray native = QFile::encodeName(path);
    // unlink removes a link itself, not its target; a path that did not exist is no failure.
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        return false;
    // O_EXCL makes the open fail if the name has reappeared since the unlink.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char *data = content.constData();
    qsizetype left = content.size();
    bool written = true;
    while (left > 0) {
        // write may take only part of the data, so the loop advances by what was accepted.
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            written = false;
            break;
        }
        data += n;
        left -= n;
    }
    // close comes first so that it runs even after a failed write.
    return ::close(fd) == 0 && written;
}

bool IsSingleLineValue(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

bool IsDottedIPv4Address(const QString &text)
{
    // The pattern demands four parts, as setAddress also takes shorter forms; setAddress then
    // refuses parts above 255.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    QHostAddress address;
    return dotted.match(text).hasMatch() && address.setAddress(text)
        && address.protocol() == QAbstractSocket::IPv4Protocol;
}

} // namespace WirelessConfigFiles
