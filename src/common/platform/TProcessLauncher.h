#ifndef TPROCESSLAUNCHER_H
#define TPROCESSLAUNCHER_H

#include "PlatformExport.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// A process whose standard output (with merged channels its errors too) goes to a
// descriptor of the console's, put in place in the child before the program runs: a file
// the console opened itself, below a drive through the folder walk, so that the program
// never opens a path there.
class PLATSHIM_EXPORT TOutputProcess : public QProcess
{
public:
    explicit TOutputProcess(QObject *parent = nullptr);
    ~TOutputProcess() override;

    // A copy of descriptor for the next start; the caller keeps its own. False when it
    // cannot be copied.
    bool SetOutputDescriptor(int descriptor);
    // Lets the copy go: once started the program holds its own.
    void ReleaseOutputDescriptor();

protected:
    void setupChildProcess() override;

private:
    int m_Output = -1;
};

// The one way the console starts an outside program: always an argument list, never a
// shell string, so no file name or setting can change what runs. A program found under
// the system root's /usr/sbin, /usr/bin, /sbin or /bin takes the place of the system's
// own, which lets tests put a script of their own in its place.
class PLATSHIM_EXPORT TProcessLauncher
{
public:
    struct Result
    {
        bool started = false;
        bool finished = false; // ended within the time limit
        bool normalExit = false;
        int exitCode = -1;
        QByteArray output;      // standard output
        QByteArray errorOutput; // standard error

        // Ran, ended in time by itself and reported success.
        bool Succeeded() const { return started && finished && normalExit && exitCode == 0; }
    };

    // The executable that runs for program: an absolute path is resolved under the
    // system root; a bare name is looked up in the root's program folders first, else
    // left to the PATH.
    static QString Program(const QString &program);

    // Starts program with arguments on process (not waiting for it).
    static void Start(QProcess &process, const QString &program, const QStringList &arguments);

    // Starts the two programs as a pipeline: first's standard output feeds second, whose
    // standard output is written to output, a descriptor of the caller's. Neither waits; no
    // shell is involved. False when the descriptor cannot be handed over (nothing starts).
    static bool StartPipeline(QProcess &first, const QString &firstProgram, const QStringList &firstArguments,
                              TOutputProcess &second, const QString &secondProgram,
                              const QStringList &secondArguments, int output);

    // Runs program to its end or until timeoutMs passed (then it is killed). The program
    // reads standardInput, then the end of its input: a secret handed over this way stays
    // out of the command line, which every local user can read.
    static Result Run(const QString &program, const QStringList &arguments, int timeoutMs,
                      const QString &workingDirectory = QString(), const QByteArray &standardInput = QByteArray());
    // The same with the program's standard output and errors written to output, a
    // descriptor of the caller's, which it keeps: output and errorOutput stay empty.
    static Result RunInto(int output, const QString &program, const QStringList &arguments, int timeoutMs);
};

#endif
