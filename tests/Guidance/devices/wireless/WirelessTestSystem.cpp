#include "WirelessTestSystem.h"

#include <QDir>
#include <QFile>

namespace {

// One script for every program; what it does depends on the name it is given.
const char script[] = R"script(#!/bin/sh
root='@ROOT@'
name='@NAME@'
# One write a call, so that a reader never sees half of one.
line=$name
for a in "$@"; do line=$(printf '%s\t%s' "$line" "$a"); done
printf '%s\n' "$line" >> "$root/calls.log"
daemon() {
  pidfile=$1; shift
  [ -e "$root/fake/missing-$name" ] && return
  echo $$ > "$pidfile"
  mkdir -p "$root/proc/$$"
  printf '%s\0' "$name" "$@" > "$root/proc/$$/cmdline"
}
option() {
  wanted=$1; shift
  while [ $# -gt 0 ]; do [ "$1" = "$wanted" ] && { echo "$2"; return; }; shift; done
}
case "$name" in
wpa_supplicant)
  daemon "$(option -P "$@")" "$@"
  [ -e "$root/fake/connection-event" ] && \
    echo "wlan0: CTRL-EVENT-CONNECTED - Connection to 00:11:22:33:44:55 completed" >> "$(option -f "$@")"
  ;;
udhcpc) daemon "$(option -p "$@")" "$@" ;;
hostapd) daemon "$(option -P "$@")" "$@" ;;
dnsmasq) daemon "$(option -x "$@")" "$@" ;;
kill) rm -rf "$root/proc/$1" ;;
wpa_passphrase)
  read -r pass
  printf 'network={\n\tssid="%s"\n\t#psk="%s"\n\tpsk=5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8\n}\n' "$1" "$pass"
  ;;
esac
exit 0
)script";

// Whether a process of this machine has the text in its command line.
bool AnyProcessNames(const QByteArray &text)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isProcess = false;
        entry.toInt(&isProcess);
        if (!isProcess)
            continue;
        if (TestSupport::ReadFile(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline")).contains(text))
            return true;
    }
    return false;
}

} // namespace

TWirelessTestSystem::TWirelessTestSystem()
    : m_previousConfig(ConfigManager)
{
    m_guard = std::make_unique<TestSupport::SystemRootGuard>(m_root.path());
    QDir root(m_root.path());
    for (const char *folder : {"tmp", "proc", "sbin", "fake"})
        root.mkpath(QLatin1String(folder));
    for (const char *name :
         {"ifconfig", "wpa_supplicant", "wpa_passphrase", "udhcpc", "hostapd", "dnsmasq", "route", "kill"}) {
        QByteArray text(script);
        text.replace("@ROOT@", QFile::encodeName(m_root.path())).replace("@NAME@", name);
        const QString path = Path(QStringLiteral("/sbin/") + QLatin1String(name));
        TestSupport::WriteFile(path, text);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ConfigManager = &config;
}

TWirelessTestSystem::~TWirelessTestSystem()
{
    // A program the console started can outlive what started it: where a script is killed
    // while it runs mkdir -p, mkdir goes on and would put the tree back once it is gone.
    // The tree goes when no process names it any more.
    const QByteArray root = QFile::encodeName(m_root.path());
    TestSupport::WaitUntil([&root] { return !AnyProcessNames(root); });
    ConfigManager = m_previousConfig;
}

QString TWirelessTestSystem::Path(const QString &absolutePath) const
{
    return m_root.path() + absolutePath;
}

QList<QStringList> TWirelessTestSystem::Calls() const
{
    QList<QStringList> calls;
    QByteArray log = TestSupport::ReadFile(Path(QStringLiteral("/calls.log")));
    // A call still being written is not a call yet.
    log.truncate(log.lastIndexOf('\n') + 1);
    for (const QByteArray &line : log.split('\n')) {
        if (!line.isEmpty())
            calls << QString::fromUtf8(line).split(QLatin1Char('\t'));
    }
    return calls;
}

QStringList TWirelessTestSystem::Programs() const
{
    QStringList names;
    for (const QStringList &call : Calls())
        names << call.first();
    return names;
}

void TWirelessTestSystem::ClearCalls()
{
    QFile::remove(Path(QStringLiteral("/calls.log")));
}

namespace {

void SetFlag(const QString &path, bool on)
{
    if (on)
        TestSupport::WriteFile(path, QByteArray());
    else
        QFile::remove(path);
}

} // namespace

void TWirelessTestSystem::SetConnectionEvent(bool logged)
{
    SetFlag(Path(QStringLiteral("/fake/connection-event")), logged);
}

void TWirelessTestSystem::SetDaemonMissing(const QString &program, bool missing)
{
    SetFlag(Path(QStringLiteral("/fake/missing-") + program), missing);
}

void TWirelessTestSystem::AddRunningDaemon(const QString &pidFile, const QStringList &commandLine, int pid)
{
    TestSupport::WriteFile(Path(pidFile), QByteArray::number(pid) + '\n');
    TestSupport::WriteFile(Path(QStringLiteral("/proc/%1/cmdline").arg(pid)),
                           commandLine.join(QChar(0)).toUtf8() + '\0');
}

bool TWirelessTestSystem::IsRunning(int pid) const
{
    return QFile::exists(Path(QStringLiteral("/proc/%1/cmdline").arg(pid)));
}
