#ifndef WIRELESSCONFIGFILES_H
#define WIRELESSCONFIGFILES_H

#include <QByteArray>
#include <QString>

// The files the wireless daemons read lie in the shared "/tmp" under fixed names and may
// carry a key: each is written afresh, readable by the console's user only, and never
// through a link another user left there. Every value written into them comes from
// outside (a scanned network name, a key typed in, a setting restored from a backup), so
// one holding a line break or another control character would add directives of its own.
namespace WirelessConfigFiles {

// Removes whatever path names, then creates it anew (never following a link) with mode
// 0600 and writes content; false when any step fails.
bool WriteOwnerOnly(const QString &path, const QByteArray &content);

// Whether text can stand as one value on one line of a daemon's configuration: no
// character below 0x20 and no 0x7F.
bool IsSingleLineValue(const QString &text);

// Whether text is a dotted IPv4 address such as "192.168.1.1".
bool IsDottedIPv4Address(const QString &text);

} // namespace WirelessConfigFiles

#endif
