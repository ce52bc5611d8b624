#include "DrivenProgram.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSize>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

// Half a minute of the drive after the program has started.
constexpr int DrivenEpochs = 300;

class ConsoleAtRest : public ::testing::TestWithParam<QSize>
{
protected:
    ~ConsoleAtRest() override
    {
        if (m_Display.state() != QProcess::NotRunning) {
            m_Display.terminate();
            m_Display.waitForFinished(30000);
        }
    }
    QProcess m_Display;
};

} // namespace

// The console works the recorded drive at the receiver's pace on a display of its panel,
// its master switch on: positions, guidance, sections, coverage and per-point data, a
// frame for every change, drawn as large as the panel. Its event loops sleep whenever
// nothing is due, so over half a minute of it the program takes well under half of one
// processor, even built with the sanitizers. A timer of interval 0, or one of a hidden
// window, would keep a core busy all the time. Processor time, not wall time, so that a
// loaded machine cannot make it fail.
TEST_P(ConsoleAtRest, TheProgramTakesLessThanHalfAProcessorOnTheDrive)
{
    const QSize panel = GetParam();
    DrivenProgram console;
    ASSERT_TRUE(console.Prepare());
    // The main map as large as the panel, as the console's own setup gives it.
    {
        QSettings parameters(console.DrivePath() + QStringLiteral("/Parameters.ini"), QSettings::IniFormat);
        parameters.setValue(QStringLiteral("Parameters/12852"), panel.width());
        parameters.setValue(QStringLiteral("Parameters/12854"), panel.height());
        parameters.sync();
        ASSERT_EQ(parameters.status(), QSettings::NoError);
    }
    const QString display = TestSupport::StartDisplay(m_Display, panel);
    ASSERT_FALSE(display.isEmpty());
    console.ShowOn(display);
    ASSERT_TRUE(console.Start());
    const qint64 startedMs = console.ProcessorMs();
    ASSERT_GE(startedMs, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(console.FeedUntil(DrivenEpochs));
    const qint64 elapsedMs = clock.elapsed();
    const qint64 workedMs = console.ProcessorMs() - startedMs;
    EXPECT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    RecordProperty("ProcessorShareOfOnePercent", int(100 * workedMs / elapsedMs));
    EXPECT_LT(workedMs, elapsedMs / 2) << workedMs << " ms of processor time in " << elapsedMs << " ms";
    ASSERT_TRUE(console.Program().Signal(SIGTERM));
}

INSTANTIATE_TEST_SUITE_P(Panels, ConsoleAtRest, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });
