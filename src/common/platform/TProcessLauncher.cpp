#include "TProcessLauncher.h"

#include "TSystemRoot.h"

#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

TOutputProcess::TOutputProcess(QObject *parent) : QProcess(parent) {}

TOutputProcess::~TOutputProcess()
{
    ReleaseOutputDescriptor();
}

bool TOutputProcess::SetOutputDescriptor(int descriptor)
{
    ReleaseOutputDescriptor();
    m_Output = descriptor >= 0 ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3) : -1;
    return m_Output >= 0;
}

void TOutputProcess::ReleaseOutputDescriptor()
{
    if (m_Output >= 0)
        ::close(m_Output);
    m_Output = -1;
}

void TOutputProcess::setupChildProcess()
{
    // In the child, after Qt put its own channels in place and before the program runs.
    if (m_Output < 0)
        return;
    ::dup2(m_Output, STDOUT_FILENO);
    if (processChannelMode() == QProcess::MergedChannels)
        ::dup2(m_Output, STDERR_FILENO);
}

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

bool TProcessLauncher::StartPipeline(QProcess &first, const QString &firstProgram, const QStringList &firstArguments,
                                     TOutputProcess &second, const QString &secondProgram,
                                     const QStringList &secondArguments, int output)
{
    if (!second.SetOutputDescriptor(output))
        return false;
    first.setStandardOutputProcess(&second);
    Start(first, firstProgram, firstArguments);
    Start(second, secondProgram, secondArguments);
    second.ReleaseOutputDescriptor();
    return true;
}

namespace {

TProcessLauncher::Result RunProcess(QProcess &process, const QString &program, const QStringList &arguments,
                                    int timeoutMs, const QString &workingDirectory, const QByteArray &standardInput)
{
    TProcessLauncher::Result result;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    TProcessLauncher::Start(process, program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        // A program that is there but slow to start (a busy machine) has used up its time;
        // only one that could not be started at all is reported as not started.
        result.started = process.error() != QProcess::FailedToStart && process.state() != QProcess::NotRunning;
        if (result.started) {
            process.kill();
            process.waitForFinished(1000);
        }
        return result;
    }
    result.started = true;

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

} // namespace

TProcessLauncher::Result TProcessLauncher::Run(const QString &program, const QStringList &arguments, int timeoutMs,
                                               const QString &workingDirectory, const QByteArray &standardInput)
{
    QProcess process;
    return RunProcess(process, program, arguments, timeoutMs, workingDirectory, standardInput);
}

TProcessLauncher::Result TProcessLauncher::RunInto(int output, const QString &program, const QStringList &arguments,
                                                   int timeoutMs)
{
    TOutputProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!process.SetOutputDescriptor(output))
        return Result();
    return RunProcess(process, program, arguments, timeoutMs, QString(), QByteArray());
}
