#ifndef APPPROCESS_H
#define APPPROCESS_H

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// How a program run of the app tests ended.
struct SAppRun
{
    bool finished = false;
    int exitCode = -1;
    bool crashed = false;
    QString output;
    QString errors;

    // The output's "key value" lines.
    QMap<QString, QString> Lines() const;
};

// The environment of a console run: offscreen, the system tree and the internal drive
// given (a null drive leaves the variable unset, an empty one sets it empty).
QProcessEnvironment AppEnvironment(const QString &sysroot, const QString &drive);

// Runs a program of the build folder to its end (or until timeoutMs). A start of the
// console under the sanitizers on a loaded machine can take tens of seconds: the time-out
// only ends a run that hangs.
SAppRun RunProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                   int timeoutMs = 180000);

// Runs one scenario of the application test host on the internal drive, in the system
// tree sysroot (a fresh one when null).
SAppRun RunAppHost(const QStringList &arguments, const QString &drive, const QString &sysroot = QString());

#endif
