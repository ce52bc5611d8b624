#ifndef ISOBUSPEER_H
#define ISOBUSPEER_H

#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The ISOBUS implement's test peer (agterm_can_peer) in a process of its own on the
// console's ISO bus, shared through the socket folder "run/iso-bus" below a system root,
// and what it prints.
class IsobusPeer
{
public:
    // On the bus the socket folder "run/iso-bus" below the system root carries, or with
    // rootSettings the bus as the system root's own settings file sets it (a CAN interface).
    IsobusPeer(const QStringList &arguments, const QString &sysroot, bool rootSettings = false);
    ~IsobusPeer();
    IsobusPeer(const IsobusPeer &) = delete;
    IsobusPeer &operator=(const IsobusPeer &) = delete;

    // Reads what it printed; false once it has ended.
    bool Heard();
    const QStringList &Lines() const { return m_Lines; }
    // The values it was set for the element and DDI, in order.
    std::vector<qint32> Set(int element, int ddi) const;
    // The same, each with the milliseconds since the peer started when it came.
    std::vector<std::pair<qint64, qint32>> SetAt(int element, int ddi) const;

    // The system root's settings that put the console's bus of that name on that folder.
    static bool ShareBus(const QString &sysroot, const QString &bus);
    // Makes the implement profile one of an ISOBUS implement (controller type 1) whose
    // sections and rates the console controls through its task controller.
    static bool MakeIsobusImplement(const QString &profile);

private:
    QProcess m_Process;
    QStringList m_Lines;
};

#endif
