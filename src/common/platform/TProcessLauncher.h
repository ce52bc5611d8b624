#ifndef TPROCESSLAUNCHER_H
#define TPROCESSLAUNCHER_H

#include "PlatformExport.h"

#include <QString>
#include <QStringList>

class QProcess;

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
    // standard output is written to outputFile. Neither waits; no shell is involved.
    static void StartPipeline(QProcess &first, const QString &firstProgram, const QStringList &firstArguments,
                              QProcess &second, const QString &secondProgram, const QStringList &secondArguments,
                              const QString &outputFile);

    // Runs program to its end or until timeoutMs passed (then it is killed). The program
    // reads standardInput, then the end of its input: a secret handed over this way stays
    // out of the command line, which every local user can read.
    static Result Run(const QString &program, const QStringList &arguments, int timeoutMs,
                      const QString &workingDirectory = QString(), const QByteArray &standardInput = QByteArray());
};

#endif
