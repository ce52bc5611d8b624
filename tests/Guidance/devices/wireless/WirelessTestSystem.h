#ifndef WIRELESSTESTSYSTEM_H
#define WIRELESSTESTSYSTEM_H

#include "TConfigManager.h"
#include "TestSupport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A system tree of its own for the wireless classes: "/tmp", a fake "/proc" and the
// programs they start (ifconfig, wpa_supplicant, wpa_passphrase, udhcpc, hostapd, dnsmasq,
// route, kill) as scripts that record their argument lists. The daemons write their pid
// files and a "/proc/<pid>/cmdline" entry as a real daemon's would read; kill removes
// that entry. A configuration store of its own is the console's for the lifetime.
class TWirelessTestSystem
{
public:
    TWirelessTestSystem();
    ~TWirelessTestSystem();

    // A path of the system tree, such as "/tmp/wpa.conf".
    QString Path(const QString &absolutePath) const;

    // Every program started so far, each as its name followed by its arguments.
    QList<QStringList> Calls() const;
    // Only the names, in order.
    QStringList Programs() const;
    void ClearCalls();

    // wpa_supplicant logs the connection event when started.
    void SetConnectionEvent(bool logged);
    // The daemon does not stay up: it writes no pid file.
    void SetDaemonMissing(const QString &program, bool missing);

    // A running daemon as one of an earlier run of the console left it.
    void AddRunningDaemon(const QString &pidFile, const QStringList &commandLine, int pid);
    bool IsRunning(int pid) const;

    TConfigManager config;

private:
    QTemporaryDir m_root;
    std::unique_ptr<TestSupport::SystemRootGuard> m_guard;
    TConfigManager *m_previousConfig;
};

#endif
