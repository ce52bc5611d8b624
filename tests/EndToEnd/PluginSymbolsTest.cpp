#include "TestPaths.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The console binds a plug-in's symbols lazily: a symbol that the program does not export
// ends the console only when the operator first reaches the code that calls it. The built
// program is started with a probe in place of its main that loads every plug-in the
// console loads, with all of their symbols bound at once.
TEST(PluginSymbols, EveryPluginLoadsWithAllItsSymbolsBoundAgainstTheProgram)
{
    const QStringList plugins = QString::fromUtf8(TestSupport::TestPath("ConsolePlugins")).split(QLatin1Char(':'));
    ASSERT_FALSE(plugins.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromUtf8(TestSupport::TestPath("PluginProbe")));
    environment.insert(QStringLiteral("AGTERM_PLUGIN_PROBE"), plugins.join(QLatin1Char(':')));
    // A plug-in's own dependencies are found where the console finds them.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QString::fromUtf8(TestSupport::TestPath("LibraryPath")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/agterm"), QStringList());
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    for (const QString &plugin : plugins)
        EXPECT_TRUE(output.contains(QStringLiteral("loaded ") + plugin)) << output.toStdString();
}

} // namespace
