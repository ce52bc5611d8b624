/*
 * Runs the test programs as child processes and hands back how they ended. RunAppHost sets up a
 * bus and a system tree, has AppEnvironment build the variables and passes both to RunProgram,
 * which blocks until the child ends or times out. SAppRun::Lines then splits the captured output
 * into pairs.
 */
#include "AppProcess.h"

#include "PrivateBus.h"

#include <QCoreApplication>
#include <QProcess>

QMap<QString, QString> SAppRun::Lines() const
{
    QMap<QString, QString> lines;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int space = line.indexOf(QLatin1Char(' '));
        // A line without a space becomes a key with a null value, since left(-1) returns the whole
        // string. "flood_sent 1" gives "flood_sent" and "1"; a repeated key keeps its last value.
        lines.insert(line.left(space), space < 0 ? QString() : line.mid(space + 1));
    }
    return lines;
}

QProcessEnvironment AppEnvironment(const QString &sysroot, const QString &drive)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("AGTERM_SYSROOT"), sysroot);
    // Drops a value inherited from the calling shell, which a null drive would otherwise let
    // through.
    environment.remove(QStringLiteral("AGTERM_INTERNAL_DRIVE"));
    if (!drive.isNull())
        environment.insert(QStringLiteral("AGTERM_INTERNAL_DRIVE"), drive);
    return environment;
}

SAppRun RunProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                   int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, arguments);
    SAppRun run;
    if (!process.waitForStarted(60000))
        return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        // The second wait collects the killed process, so its status and partial output can be
        // read below; finished stays false.
        process.kill();
        process.waitForFinished(5000);
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Each run has a system bus of its own, so the console's services never reach the
// machine's.
SAppRun RunAppHost(const QStringList &arguments, const QString &drive, const QString &sysroot)
{
    // Must outlive the run: the directory is deleted when this function returns.
    QTemporaryDir freshSysroot;
    const PrivateBus systemBus;
    QProcessEnvironment environment = AppEnvironment(sysroot.isNull() ? freshSysroot.path() : sysroot, drive);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus.GetAddress());
    return RunProgram(QStringLiteral("agterm_apphost"), arguments, environment);
}
