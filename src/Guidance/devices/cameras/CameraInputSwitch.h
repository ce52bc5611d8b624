#ifndef CAMERAINPUTSWITCH_H
#define CAMERAINPUTSWITCH_H

#include <QByteArray>
#include <QString>
#include <QVector>

// A camera input switch is a USB serial port (/dev/ttyUSB and one digit) on the same
// branch of the USB tree as the capture device it feeds; it is told which of its four
// cameras to pass through and never answers. Paths are the system's own ("/sys/...",
// "/dev/..."); only listing and opening go through the system root.

// Walks the sysfs tree from path down to the directory named node, collecting on the way
// the serial ports met before it. The path of node, empty when the walk does not find it.
QString FindSysfsNode(const QString &path, const QString &node, QVector<QString> &serialPorts);

// Whether the serial port at serialPath hangs off the same USB hub as the capture device
// at videoPath.
bool SameUsbBranch(const QString &videoPath, const QString &serialPath);

// Tells the switch on the serial device to pass input (0 to 3) through; other inputs
// send nothing.
void SelectSwitchInput(const QString &serialDevice, unsigned input);

// The command that selects input, empty for an input without one.
QByteArray SwitchCommand(unsigned input);

#endif
