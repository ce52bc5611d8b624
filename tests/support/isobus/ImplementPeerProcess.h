#ifndef IMPLEMENTPEERPROCESS_H
#define IMPLEMENTPEERPROCESS_H

#include "TestPaths.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

// The test peer program's implement (agterm_can_peer implement) in a process of its own on
// the bus, on the bus settings of the test's system root, and its lines as they come.
class ImplementPeerProcess
{
public:
    ImplementPeerProcess(const QString &bus, quint8 taskController)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("AGTERM_ISO_BUS"));
        m_Process.setProcessEnvironment(environment);
        m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_Process.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")),
                        {QStringLiteral("implement"), bus, QString::number(taskController), QStringLiteral("600000")});
    }
    ~ImplementPeerProcess()
    {
        m_Process.kill();
        m_Process.waitForFinished();
    }
    ImplementPeerProcess(const ImplementPeerProcess &) = delete;
    ImplementPeerProcess &operator=(const ImplementPeerProcess &) = delete;

    // A line for its standard input ("cut 8000", "flap 20").
    void Tell(const QByteArray &command) { m_Process.write(command + '\n'); }
    // Reads what came; true once a line starts with the text, or the peer ended.
    bool Said(const QString &start)
    {
        while (m_Process.canReadLine()) {
            const QString line = QString::fromLatin1(m_Process.readLine().trimmed());
            if (!line.startsWith(QLatin1String("measured ")))
                m_Lines.append(line);
        }
        return Line(start) != nullptr || m_Process.state() == QProcess::NotRunning;
    }
    // The peer's clock (ms since it started) at the first line so begun, -1 without one.
    qint64 At(const QString &start) const
    {
        const QString *line = Line(start);
        return line ? line->section(QLatin1Char(' '), -1).toLongLong() : -1;
    }
    std::string Lines() const { return m_Lines.join(QStringLiteral(" | ")).toStdString(); }

private:
    const QString *Line(const QString &start) const
    {
        for (const QString &line : m_Lines) {
            if (line.startsWith(start))
                return &line;
        }
        return nullptr;
    }

    QProcess m_Process;
    QStringList m_Lines;
};

// Ways the implement's messages stop reaching the console while it hears on: what the peer
// is told, and the line it says when its messages go through again.
struct SOneWayLoss
{
    const char *name;
    const char *command;
    const char *end;
    // Unheard for certain longer than the task controller waits for a client (6 s). A
    // shorter cut, or a link that comes and goes, may still close the client: the implement
    // speaks every second or two, and its few messages may all fall while it is unheard.
    bool outlastsTimeout;
};
inline const SOneWayLoss OneWayLosses[] = {
    {"FourSecondsUnheard", "cut 4000", "heard again", false},
    {"EightSecondsUnheard", "cut 8000", "heard again", true},
    {"ThirtySecondsUnheard", "cut 30000", "heard again", true},
    {"FlappingEverySecond", "flap 20", "flapped", false},
};

#endif
