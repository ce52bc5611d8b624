#include "TProcessLauncher.h"

#include "TSystemRoot.h"

#include <QFileInfo>
#include <QProcess>

QString TProcessLauncher::Program(const QString &program)
{
    if (program.startsWith(QLatin1Char('/')))
        return TSystemRoot::Resolve(program);

    if (!TSystemRoot::Root().isEmpty() && !program.contains(QLatin1Char('/'))) {
        static const char *const folders[] = {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"};
        for (const char *folder : folders) {
            const QFileInfo candidate(TSystemRoot::Resolve(QLatin1String(folder) + program));
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.filePath();
        }
    }
    return program;
}

void TProcessLauncher::Start(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.start(Program(program), arguments, QIODevice::ReadWrite);
}

void TProcessLauncher::StartPipeline(QProcess &first, const QString &firstProgram, const QStringList &firstArguments,
                                     QProcess &second, const QString &secondProgram,
                                     const QStringList &secondArguments, const QString &outputFile)
{
    first.setStandardOutputProcess(&second);
    second.setStandardOutputFile(outputFile, QIODevice::Truncate);
    Start(first, firstProgram, firstArguments);
    Start(second, secondProgram, secondArguments);
}

TProcessLauncher::Result TProcessLauncher::Run(const QString &program, const QStringList &arguments,
                                               int timeoutMs, const QString &workingDirectory,
                                               const QByteArray &standardInput)
{
    Result result;
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    Start(process, program, arguments);
    result.started = process.waitForStarted(timeoutMs);
    if (!result.started)
        return result;

    if (!standardInput.isEmpty())
        process.write(standardInput);
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.normalExit = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    return result;
}
