#include "CameraInputSwitch.h"

#include "TConnection.h"
#include "TSerialPort.h"
#include "TSystemRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <memory>

namespace {

// Where the console's capture devices and their serial ports are found.
const QString UsbController = QStringLiteral("0000:00:1d");
constexpr int SerialNameLength = 7; // "ttyUSB" and one digit
constexpr int SwitchBaud = 9600;

bool IsSkipped(const QString &name)
{
    static const QStringList skipped = {QStringLiteral(".."),     QStringLiteral("."),
                                        QStringLiteral("driver"), QStringLiteral("device"),
                                        QStringLiteral("firmware_node"), QStringLiteral("subsystem")};
    return skipped.contains(name);
}

// sysfs links USB ports to their peers both ways, so a walk that follows links meets the
// same directories again: each real directory is walked once.
QString Walk(const QString &path, const QString &node, QVector<QString> &serialPorts, QSet<QString> &visited)
{
    const QString name = QDir(path).dirName();
    if (name == node)
        return path;
    if (path.contains(QLatin1String("ttyUSB")) && name.size() == SerialNameLength) {
        serialPorts.append(path);
        return QString();
    }
    const QString resolved = TSystemRoot::Resolve(path);
    const QString canonical = QFileInfo(resolved).canonicalFilePath();
    if (!canonical.isEmpty()) {
        if (visited.contains(canonical))
            return QString();
        visited.insert(canonical);
    }
    const QStringList entries = QDir(resolved).entryList();
    for (const QString &entry : entries) {
        if (IsSkipped(entry))
            continue;
        const QString child = path + QLatin1Char('/') + entry;
        if (!child.contains(UsbController) || !QFileInfo(TSystemRoot::Resolve(child)).isDir())
            continue;
        const QString found = Walk(child, node, serialPorts, visited);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace

QString FindSysfsNode(const QString &path, const QString &node, QVector<QString> &serialPorts)
{
    QSet<QString> visited;
    return Walk(path, node, serialPorts, visited);
}

bool SameUsbBranch(const QString &videoPath, const QString &serialPath)
{
    const QStringList video = videoPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList serial = serialPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int v = video.size();
    const int s = serial.size();
    // Below the hub the device's own path takes four components (port, interface,
    // class folder, node).
    const int n = v - 4 > 5 ? v - 4 : 6;
    if (n >= v || n >= s)
        return true;
    for (int i = 0; i < n; ++i) {
        if (video.at(i) != serial.at(i))
            return false;
    }
    return true;
}

QByteArray SwitchCommand(unsigned input)
{
    if (input > 3)
        return QByteArray();
    QByteArray command("#CS");
    command.append(char('1' + input));
    command.append('\n');
    char check = 0;
    for (int i = 0; i < 4; ++i)
        check = char(check + command.at(i));
    command.append(check);
    return command;
}

void SelectSwitchInput(const QString &serialDevice, unsigned input)
{
    // The port lives in the calling thread, so it is open (or has failed) once open returns.
    // Closing flushes the queues: it waits for the command to leave first, or a switch at
    // 9600 baud would lose it.
    auto port = std::make_unique<TSerialPort>(true, true);
    auto connection = std::make_unique<TConnection>(port.get(), port.get());
    port->open(serialDevice, SwitchBaud);
    const QByteArray command = SwitchCommand(input);
    if (!command.isEmpty())
        connection->Write(command.constData(), command.size());
    port->close();
}
