#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// The program comes up on an offscreen display and is still running two seconds later.
TEST(AgtermSmoke, StartsAndStaysAlive)
{
    QTemporaryDir sysroot;
    ASSERT_TRUE(sysroot.isValid());
    QTemporaryDir internalDrive;
    ASSERT_TRUE(internalDrive.isValid());

    QProcess agterm;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("AGTERM_SYSROOT"), sysroot.path());
    environment.insert(QStringLiteral("AGTERM_INTERNAL_DRIVE"), internalDrive.path());
    agterm.setProcessEnvironment(environment);
    agterm.setProcessChannelMode(QProcess::ForwardedChannels);
    // The program is built into the same folder as the tests.
    agterm.start(QCoreApplication::applicationDirPath() + QStringLiteral("/agterm"), QStringList());
    ASSERT_TRUE(agterm.waitForStarted(60000));

    EXPECT_FALSE(agterm.waitForFinished(2000)) << "agterm ended with code " << agterm.exitCode();
    EXPECT_EQ(agterm.state(), QProcess::Running);

    agterm.terminate();
    if (!agterm.waitForFinished(5000)) {
        agterm.kill();
        agterm.waitForFinished(5000);
    }
}
