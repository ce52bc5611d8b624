/*
 * Runs the CanPeer program as a child process and turns the lines it prints into setpoints a test
 * can check. Heard moves finished lines into m_Lines, and Set and SetAt parse only that list, so
 * poll Heard first to see newer values. The two static functions only write settings files, and
 * the tests call them before the console starts.
 */
#include "IsobusPeer.h"

#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>

IsobusPeer::IsobusPeer(const QStringList &arguments, const QString &sysroot, bool rootSettings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (rootSettings)
        environment.insert(QStringLiteral("AGTERM_SYSROOT"), sysroot);
    else
        environment.insert(QStringLiteral("AGTERM_ISO_BUS"), sysroot + QStringLiteral("/run/iso-bus"));
    m_Process.setProcessEnvironment(environment);
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_Process.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")), arguments);
}

IsobusPeer::~IsobusPeer()
{
    // Asked first, so that the peer removes the folder it shares the bus from.
    m_Process.terminate();
    // A peer that ignores the request for 20 seconds is killed; the last wait reaps it before
    // m_Process is destroyed.
    if (!m_Process.waitForFinished(20000))
        m_Process.kill();
    m_Process.waitForFinished();
}

bool IsobusPeer::Heard()
{
    // Takes only whole lines and never blocks; a half-written line stays buffered for the next
    // call.
    while (m_Process.canReadLine())
        m_Lines.append(QString::fromLatin1(m_Process.readLine().trimmed()));
    return m_Process.state() != QProcess::NotRunning;
}

std::vector<qint32> IsobusPeer::Set(int element, int ddi) const
{
    std::vector<qint32> values;
    for (const std::pair<qint64, qint32> &value : SetAt(element, ddi))
        values.push_back(value.second);
    return values;
}

std::vector<std::pair<qint64, qint32>> IsobusPeer::SetAt(int element, int ddi) const
{
    std::vector<std::pair<qint64, qint32>> values;
    // The trailing space ends the DDI, so asking for 29 does not match "set 1 290 ".
    const QString prefix = QStringLiteral("set %1 %2 ").arg(element).arg(ddi);
    for (const QString &line : m_Lines) {
        if (!line.startsWith(prefix))
            continue;
        const QStringList fields = line.mid(prefix.size()).split(QLatin1Char(' '));
        // The line carries the value before the time: "set 1 290 5 1200" becomes the pair (1200,
        // 5). A missing or unreadable field counts as 0.
        values.emplace_back(fields.value(1).toLongLong(), fields.value(0).toInt());
    }
    return values;
}

bool IsobusPeer::ShareBus(const QString &sysroot, const QString &bus)
{
    return QDir().mkpath(sysroot + QStringLiteral("/run/iso-bus")) && QDir().mkpath(sysroot + QStringLiteral("/etc/corlix"))
        && TestSupport::WriteFile(sysroot + QStringLiteral("/etc/corlix/can-sockets.ini"),
                                  "[Sockets]\n" + bus.toUtf8() + "=/run/iso-bus\n");
}

bool IsobusPeer::MakeIsobusImplement(const QString &profile)
{
    QSettings settings(profile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Parameters/6565"), 1);
    settings.setValue(QStringLiteral("Parameters/6580"), 0);
    settings.setValue(QStringLiteral("Parameters/6581"), false);
    // Written out now, so that status() also reports a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
