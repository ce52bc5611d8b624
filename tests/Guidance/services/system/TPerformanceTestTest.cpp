/*
 * Takes a TPerformanceTest through its life: the checks at the start, engaging, reaching and
 * holding the line, the statistics and the report on the USB drive. After StartTest a test either
 * moves the vehicle with Step, or replaces the log with WriteLog. GetResults works from that log
 * file, and SaveResults puts its samples into the report. The last field of a log line is the
 * state: 0 waiting for engage, 1 approaching, 2 on the line and 3 a candidate for it. The tests of
 * headings at the end need no run.
 */
#include "PerformanceTestConsole.h"

#include "DriveWalkCases.h"

#include <QTemporaryDir>

namespace {

// The test engine on its own.
class TPerformanceTestTest : public PerformanceTestConsole
{
protected:
    // The same engine m_Engine points to, so Step and TearDown act on it as well.
    TPerformanceTest &m_Test = m_OwnTest;
};

TEST_F(TPerformanceTestTest, AStartNeedsARepeatableFixAndTwoKilometresAnHour)
{
    QSignalSpy warnings(&m_Test, &TPerformanceTest::ShowRepeatabilityWarning);
    // Result -1 is a refused start and 1 a started one. Repeatability is checked before the fix:
    // the first row fails both and gives warning 4 alone. Low speed refuses without a warning, and
    // 2.0 km/h is just enough.
    const struct
    {
        const char *why;
        bool repeatable;
        int fix;
        bool ready;
        double kph;
        int result;
        QList<int> warnings;
    } cases[] = {
        {"not repeatable, and the wrong fix", false, 2, true, 3.0, -1, {4}},
        {"the wrong fix", true, 2, true, 3.0, -1, {0}},
        {"repeatability not ready", true, 1, false, 3.0, -1, {1}},
        {"too slow", true, 1, true, 1.9, -1, {}},
        {"ready", true, 1, true, 2.0, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        warnings.clear();
        m_Receiver.repeatable = c.repeatable;
        m_Receiver.ready = c.ready;
        // Drives with this row's speed and fix; the position plays no part in the checks.
        Drive(0, 0, 90, c.kph, c.fix);
        EXPECT_EQ(m_Test.StartTest(TPerformanceTest::RightParallelTest), c.result);
        QList<int> emitted;
        for (const QList<QVariant> &signal : warnings)
            emitted << signal.first().toInt();
        EXPECT_EQ(emitted, c.warnings);
    }
    // The last row left receiver and speed ready, so the 0 comes from the test number 7 and is not
    // a refusal.
    EXPECT_EQ(m_Test.StartTest(7), 0);
    // Without a linked steering controller no test line can be built.
    m_Controller->m_steeringLinked = false;
    EXPECT_EQ(m_Test.StartTest(TPerformanceTest::LeftApproachTest), 0);
}

TEST_F(TPerformanceTestTest, AParallelTestBuildsItsLineBesideTheVehicle)
{
    // Starts from another pattern, so that the 0 below proves StartTest switched to the AB line.
    m_Config.SetParam(EParamID(12730), 3, false);
    ASSERT_EQ(m_Test.StartTest(TPerformanceTest::RightParallelTest), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(12730)).toInt(), 0);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveABLine(), TPerformanceTest::TestLineName);
    // The line is also saved as a file under its name, not only made active.
    EXPECT_TRUE(QFile::exists(TSystemSettingsProxy().GetABLinePath(TPerformanceTest::TestLineName)));
    EXPECT_EQ(m_Test.GetState(), TPerformanceTest::WaitingForEngage);
    // Heading east, the line runs east 1.5 m north of the vehicle, 500 m either way.
    const TSegment base = TABLinePatternProxy().GetBaseSegment();
    const TWorldPoint direction = base.Direction();
    EXPECT_NEAR(direction.x, 1.0, 1e-3);
    EXPECT_NEAR(direction.y, 0.0, 1e-3);
}

TEST_F(TPerformanceTestTest, ARunEngagesAcquiresHoldsAndEndsAfterTheTestDistance)
{
    QSignalSpy complete(&m_Test, &TPerformanceTest::PerformanceTestComplete);
    ASSERT_EQ(m_Test.StartTest(TPerformanceTest::RightParallelTest), 1);
    // Makes guidance report steering as engaged. The engine still waits, because it moves on only
    // in Update.
    TGuidanceInfoProxy().SetSteeringPatternFlag(true);
    ASSERT_TRUE(TGuidanceInfoProxy().IsSteeringEngaged());
    ASSERT_EQ(m_Test.GetState(), TPerformanceTest::WaitingForEngage);
    // The first update asks the steering controller to engage; the next one finds it engaged and
    // starts the approach.
    Step(0, 1.5f);
    EXPECT_EQ(m_Link.engages, 1);
    Step(1, 1.0f);
    EXPECT_EQ(m_Test.GetState(), TPerformanceTest::Approaching);
    // 2 cm off at 10 m makes this the candidate point, from which the distances are counted.
    Step(10, 0.02f);
    EXPECT_EQ(m_Test.GetState(), TPerformanceTest::OnLineCandidate);
    // Two metres of holding are not enough; at 13 m, three metres after the candidate point, the
    // vehicle counts as on the line.
    Step(12, 0.01f);
    EXPECT_EQ(m_Test.GetState(), TPerformanceTest::OnLineCandidate);
    Step(13, -0.01f);
    EXPECT_EQ(m_Test.GetState(), TPerformanceTest::OnLine);
    // 1000 m of test distance less the 3 m since the candidate point.
    EXPECT_NEAR(m_Test.GetRemainingLineDistance(), 997.0, 1e-3);
    Step(500, 0.03f);
    EXPECT_TRUE(complete.isEmpty());
    // 1010 m is 1000 m past the candidate point at 10 m: the run ends, and the engine itself
    // disengages the steering.
    Step(1010, 0.0f);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(m_Link.engaged);
    EXPECT_EQ(m_Test.GetState(), TPerformanceTest::Idle);

    SPerformanceTestResults results;
    ASSERT_TRUE(m_Test.GetResults(results));
    // The samples at 10, 12, 13 and 500 m count. Those of waiting and approaching do not, nor does
    // the one that ended the run.
    EXPECT_EQ(results.sampleCount, 4);
    // The approach began at 1 m and the line was reached at 10 m.
    EXPECT_NEAR(results.distanceToAcquire, 9.0, 1e-3);
    EXPECT_NEAR(results.distanceOnLine, 1000.0, 1e-3);
    EXPECT_NEAR(results.minimumCrossTrack, -0.01, 1e-6);
    EXPECT_NEAR(results.maximumCrossTrack, 0.03, 1e-6);

    // The log, closed by reading the statistics, holds one sample per update.
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 7);
    // Waiting for engage is logged as 0; the along-track distance counts from acquiring.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",1.500,0.000,0.000,90.000,0.833,0,0,0"))) << lines[0].toStdString();
    // The fifth sample was taken at 13 m, hence 3.000 m along the line; 0.833 is 3 km/h in metres
    // per second.
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(",-0.010,0.000,3.000,90.000,0.833,0,0,2"))) << lines[4].toStdString();
    EXPECT_EQ(lines[0].split(QLatin1Char(',')).size(), 9);
}

TEST_F(TPerformanceTestTest, TheStatisticsCountOnlyCandidateRunsThatReachTheLine)
{
    ASSERT_EQ(m_Test.StartTest(TPerformanceTest::RightParallelTest), 1);
    // Only 0.010, 0.030 and -0.020 count. The lines to be left out carry a speed of 9.0 or a large
    // error, so counting one by mistake would shift the results. The candidate at the end is left
    // out too, because the log stops before it reaches the line. The damaged line is skipped
    // without breaking the run around it.
    WriteLog({
        "10:00:00,0.500,0,0,90,1.0,0,0,1",
        // A run that fell back to approaching: left out.
        "10:00:01,0.900,0,0,90,9.0,0,0,3",
        "10:00:02,0.800,0,0,90,9.0,0,0,1",
        // A run that reached the line: counted with it.
        "10:00:03,0.010,0,0,90,1.0,0,0,3",
        "10:00:04,0.030,0,0,90,2.0,0,0,2",
        "a damaged line",
        "10:00:05,-0.020,0,0,90,3.0,0,0,2",
        "10:00:06,0.300,0,0,90,9.0,0,0,3",
    });
    SPerformanceTestResults first;
    ASSERT_TRUE(m_Test.GetResults(first));
    EXPECT_EQ(first.sampleCount, 3);
    EXPECT_NEAR(first.minimumCrossTrack, -0.02, 1e-6);
    EXPECT_NEAR(first.maximumCrossTrack, 0.03, 1e-6);
    // 0.010 + 0.030 - 0.020 is 0.020, divided by three samples; the speeds 1, 2 and 3 average 2.
    EXPECT_NEAR(first.meanCrossTrack, 0.02 / 3, 1e-6);
    EXPECT_NEAR(first.meanSpeed, 2.0, 1e-6);
    const double mean = 0.02 / 3;
    // The sum of squares is divided by the number of samples, not by one less; the result is about
    // 0.0205.
    const double deviation = std::sqrt((std::pow(0.01 - mean, 2) + std::pow(0.03 - mean, 2) + std::pow(-0.02 - mean, 2)) / 3);
    EXPECT_NEAR(first.deviation, deviation, 1e-6);

    // Reading a second time must start from zero and not add to the first result.
    SPerformanceTestResults again;
    ASSERT_TRUE(m_Test.GetResults(again));
    EXPECT_EQ(again.sampleCount, first.sampleCount);
    EXPECT_DOUBLE_EQ(again.deviation, first.deviation);

    WriteLog({"10:00:00,0.5,0,0,90,1.0,0,0,1"});
    SPerformanceTestResults none;
    // A marker: without a countable sample GetResults fails and must leave the caller's structure
    // as it was.
    none.sampleCount = 42;
    EXPECT_FALSE(m_Test.GetResults(none));
    EXPECT_EQ(none.sampleCount, 42);
}

TEST_F(TPerformanceTestTest, APassToPassTestEndsAfterSixPassesOnTheLine)
{
    // A pass-to-pass test runs on a pattern other than the AB line.
    m_Config.SetParam(EParamID(12730), 1, false);
    QSignalSpy complete(&m_Test, &TPerformanceTest::PerformanceTestComplete);
    ASSERT_EQ(m_Test.StartTest(TPerformanceTest::PassToPass10cmTest), 1);
    TGuidanceInfoProxy().SetSteeringPatternFlag(true);
    // Gets the engine out of waiting before the passes, which then engage and release by hand.
    Step(0, 0.5f);
    for (int pass = 1; pass <= 6; ++pass) {
        SCOPED_TRACE(pass);
        // Set directly, as a driver would do it, since the engine need not ask again for each
        // pass.
        m_Link.engaged = true;
        Step(0, 0.5f);
        // 5 cm lies within the 10 cm of this test. The pass becomes a candidate at 1 m and is on
        // the line at 5 m, 4 m later.
        Step(1, 0.05f);
        Step(5, 0.05f);
        ASSERT_EQ(m_Test.GetState(), TPerformanceTest::OnLine);
        // The driver disengages at the end of the pass.
        m_Link.engaged = false;
        Step(20, 0.05f);
        // Releasing on the line completes a pass. Only the sixth ends the test, and it is
        // signalled once.
        EXPECT_EQ(complete.count(), pass == 6 ? 1 : 0);
        // A pass that never reaches the line is not counted.
        m_Link.engaged = true;
        Step(0, 0.5f);
        m_Link.engaged = false;
        Step(0, 0.5f);
    }
    // The pattern form has no relative heading and counts the distance from acquiring.
    EXPECT_TRUE(LogLines().first().contains(QStringLiteral(",0.500,0,"))) << LogLines().first().toStdString();
}

TEST_F(TPerformanceTestTest, TheReportGoesToTheUsbDriveWithTheLogAndTheProfile)
{
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer"));
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    // The profile has to exist, because the export copies it next to the report under the report's
    // name.
    ASSERT_TRUE(QDir().mkpath(m_Drive.filePath(QStringLiteral("Vehicles/Tractor"))));
    QFile profile(TSystemSettingsProxy().GetActiveVehiclePath());
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("[Vehicle]\n");
    profile.close();

    ASSERT_EQ(m_Test.StartTest(TPerformanceTest::RightParallelTest), 1);
    // A candidate followed by a sample on the line, so both count.
    WriteLog({"10:00:03,0.010,0.000,0.000,90.000,1.000,0,0,3", "10:00:04,0.030,0.000,1.000,90.000,1.000,0,0,2"});
    SPerformanceTestResults results;
    ASSERT_TRUE(m_Test.GetResults(results));
    QString name;
    ASSERT_TRUE(m_Test.SaveResults(name));
    // Only the start and the end of the name are compared, because the part between changes with
    // the time of the export.
    EXPECT_TRUE(name.startsWith(QStringLiteral("TEST_PARALLEL_RIGHT_"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("_Sable3_4.2__Sprayer"))) << name.toStdString();
    const QString folder = UsbFolder() + QLatin1Char('/') + TSystemSettings::PerformanceTestFolder;
    QFile report(folder + QLatin1Char('/') + name + TSystemSettings::CSVExtension);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(report.readAll()).split(QLatin1Char('\n'));
    // Fatal, because the lines are read by index below.
    ASSERT_GE(lines.size(), 14);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("DATE:,")));
    EXPECT_EQ(lines[1], QStringLiteral("TEST:,Right Parallel Test"));
    EXPECT_EQ(lines[2], QStringLiteral("PATTERN:,AB LINE PATTERN"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[5], QStringLiteral(",1.500,0.000,0.040,5.000,3.000"));
    // The two samples give a minimum of 0.010, a maximum of 0.030 and a mean of 0.020. The speed
    // is turned from 1.000 m/s into 3.600 km/h.
    EXPECT_EQ(lines[7], QStringLiteral(",0.010,0.030,0.020,0.020,0.000,0.000,3.600"));
    EXPECT_EQ(lines[8], QString());
    EXPECT_EQ(lines[9], QString());
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("Time, CrossTrack (m)")));
    // The samples follow their heading exactly as they stand in the log.
    EXPECT_EQ(lines[11], QStringLiteral("10:00:03,0.010,0.000,0.000,90.000,1.000,0,0,3"));
    EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + name + TSystemSettings::IniExtension));

    // Exported again within the second: the same name, and still a success.
    QString again;
    EXPECT_TRUE(m_Test.SaveResults(again));

    // A firmware text cannot lead the report out of its folder, nor put a character in
    // its name that a USB drive refuses.
    const struct
    {
        const char *firmware, *part;
    } firmwares[] = {{"../x", "_Sable3_.._x_"}, {"a/../b", "_Sable3_a_.._b_"}, {"c:\\d*?\"<>|e", "_Sable3_c__d______e_"}};
    // Each refused character becomes one underscore, while dots stay. In the last row the colon
    // and the backslash give two underscores and the six characters after the d give six.
    for (const auto &f : firmwares) {
        SCOPED_TRACE(f.firmware);
        m_Receiver.firmware = QString::fromLatin1(f.firmware);
        ASSERT_TRUE(m_Test.SaveResults(name));
        EXPECT_TRUE(name.contains(QLatin1String(f.part))) << name.toStdString();
        // The file must be in the report folder itself, which shows that no part of the firmware
        // text was taken as a folder.
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + name + TSystemSettings::CSVExtension))
            << name.toStdString();
    }
}

// The report's folder on the stick a link to elsewhere: nothing is written there, and
// the export says it failed.
TEST_F(TPerformanceTestTest, TheReportIsNeverWrittenThroughALinkOfTheStick)
{
    ASSERT_EQ(m_Test.StartTest(TPerformanceTest::RightParallelTest), 1);
    // Gives the export something to write, so that the failure below is due to the link.
    WriteLog({"10:00:03,0.010,0.000,0.000,90.000,1.000,0,0,3"});
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    DriveWalkCases::THostileDrive hostile(UsbFolder(), elsewhere.path());
    // Makes the report folder a link that leads to the other directory.
    ASSERT_TRUE(hostile.LayOut(DriveWalkCases::ELayout::FolderIsLink,
                               TSystemSettings::PerformanceTestFolder + QStringLiteral("/report.csv")));
    QString name;
    EXPECT_FALSE(m_Test.SaveResults(name));
    // The return value alone is not enough: a file could have been written through the link before
    // the export gave up.
    hostile.ExpectNothingOutsideChanged();
}

TEST_F(TPerformanceTestTest, TheReceiverPartAndThePassToPassReport)
{
    ASSERT_EQ(m_Test.StartTest(TPerformanceTest::PassToPass4cmTest), 1);
    WriteLog({"10:00:04,0.030,0,1.000,90.000,1.000,0,0,2"});
    const struct
    {
        QString firmware;
        bool receiver;
        // A firmware of "n/a" is written as unknown, while without a receiver the part stays empty
        // and both underscores remain.
        QString part;
    } cases[] = {{"n/a", true, "_Sable3_unknown_"}, {"", false, "_Sable3__"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part.toStdString());
        m_Receiver.firmware = c.firmware;
        // Taking the receiver away is what the second row is about.
        m_Controller->m_gpsAPI = c.receiver ? &m_Receiver : nullptr;
        QString name;
        ASSERT_TRUE(m_Test.SaveResults(name));
        EXPECT_TRUE(name.startsWith(QStringLiteral("TEST_AB_PATTERN_4cm_"))) << name.toStdString();
        EXPECT_TRUE(name.contains(c.part)) << name.toStdString();
        QFile report(UsbFolder() + QLatin1Char('/') + TSystemSettings::PerformanceTestFolder + QLatin1Char('/') + name
                     + TSystemSettings::CSVExtension);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromLatin1(report.readAll()).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 6);
        // A single blank stands for the threshold angle, and for averages without a completed pass.
        EXPECT_EQ(lines[5], QStringLiteral(", , ,0.040, ,3.000,0"));
        ASSERT_GE(lines.size(), 8);
        const QStringList cells = lines[7].split(QLatin1Char(','));
        // Fatal, because cells 5 and 6 are read next.
        ASSERT_EQ(cells.size(), 8) << lines[7].toStdString();
        EXPECT_EQ(cells[5], QStringLiteral(" "));
        EXPECT_EQ(cells[6], QStringLiteral(" "));
    }

    // Without a USB drive nothing is written and the name stays.
    ASSERT_TRUE(QDir(UsbFolder()).removeRecursively());
    QString name = QStringLiteral("kept");
    EXPECT_FALSE(m_Test.SaveResults(name));
    EXPECT_EQ(name, QStringLiteral("kept"));
}

TEST_F(TPerformanceTestTest, AnAbLineHeadsTheWayTheVehicleDrivesAlongIt)
{
    // Points east and north of the field's origin; the field's y axis points south.
    const struct
    {
        float ax, an, bx, bn;
        double driving, expected;
    } cases[] = {
        {0, 0, 100, 100, 45, 45},   {0, 0, 100, 100, 225, 225}, {0, 0, 100, 100, 200, 225},
        {0, 0, 0, 100, 10, 0},      {0, 0, 100, 0, 90, 90},     {0, 0, -100, 0, 80, 90},
        {0, 0, 100, -100, 135, 135},
    };
    m_Config.SetParam(EParamID(12730), 0, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bx << "," << c.bn << " driving " << c.driving);
        // The table gives north as positive, so it is negated for the y axis.
        TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(c.ax, -c.an), TWorldPoint(c.bx, -c.bn)), 3.0f);
        Drive(0, 0, c.driving, 3.0);
        EXPECT_NEAR(m_Test.GetPatternLineHeading(), c.expected, 1e-3);
    }
    // Any other guidance pattern has no line heading.
    m_Config.SetParam(EParamID(12730), 1, false);
    EXPECT_EQ(m_Test.GetPatternLineHeading(), 0.0);
}

TEST_F(TPerformanceTestTest, HeadingDifferencesWrapAroundNorth)
{
    // The plain difference is brought into the range of half a turn: 359 - 1 is 358, which becomes
    // -2. Exactly half a turn keeps its sign, 180 one way and -180 the other.
    const struct
    {
        double a, b, difference;
    } cases[] = {{359, 1, -2}, {1, 359, 2}, {270, 90, 180}, {90, 270, -180}, {100, 90, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_DOUBLE_EQ(TPerformanceTest::AngleDiff(c.a, c.b), c.difference);
    }
}

} // namespace
