#ifndef SMALLDISKS_H
#define SMALLDISKS_H

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <gtest/gtest.h>

namespace TestSupport {

// A RAM disk of a test run on small disks: mounted at a folder of its own, named to the test
// in the environment variable.
struct SSmallDisk
{
    const char *variable;
    int mebibytes;
};

// Runs the test filter of this program again in a mount namespace of its own, with each disk
// mounted as a RAM disk of its size: the room a writer has there is the disk's, and nothing
// outside the namespace sees the mounts. False in allowed when namespaces are not allowed
// here (the caller skips); otherwise whether the test ran and passed, its output in output.
inline bool RunOnSmallDisks(const QString &filter, const QVector<SSmallDisk> &disks, bool &allowed,
                            QByteArray &output)
{
    QProcess probe;
    probe.start("unshare", {"-rm", "true"});
    allowed = probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    if (!allowed)
        return false;
    QTemporaryDir folders;
    if (!folders.isValid())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString script;
    QStringList arguments {"-rm", "sh", "-c", QString(), QCoreApplication::applicationFilePath()};
    for (const SSmallDisk &disk : disks) {
        const QString folder = folders.filePath(QString::fromLatin1(disk.variable));
        if (!QDir().mkpath(folder))
            return false;
        environment.insert(QString::fromLatin1(disk.variable), folder);
        arguments.append(folder);
        script += QStringLiteral("mount -t tmpfs -o size=%1m none \"$%2\" && ")
                      .arg(disk.mebibytes)
                      .arg(arguments.size() - 5);
    }
    arguments[3] = script + QStringLiteral("exec \"$0\" --gtest_filter=%1").arg(filter);
    QProcess inner;
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start("unshare", arguments);
    const bool ended = inner.waitForFinished(600000);
    output = inner.readAllStandardOutput();
    return ended && inner.exitStatus() == QProcess::NormalExit && inner.exitCode() == 0
        && output.contains("[  PASSED  ] 1 test");
}

// The test filter of this program run again as RunOnSmallDisks runs it: skipped where mount
// namespaces are not allowed, failed with its output where it did not pass.
inline void ExpectPassesOnSmallDisks(const QString &filter, const QVector<SSmallDisk> &disks)
{
    bool allowed = false;
    QByteArray output;
    const bool passed = RunOnSmallDisks(filter, disks, allowed, output);
    if (!allowed)
        GTEST_SKIP() << "mount namespaces are not allowed here";
    EXPECT_TRUE(passed) << output.data();
}

} // namespace TestSupport

#endif
