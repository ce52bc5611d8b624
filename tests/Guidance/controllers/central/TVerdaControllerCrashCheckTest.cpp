/*
 * Puts crash-report folders and the time of the last seen report in place, builds a controller and
 * checks how it reacts. A newest report whose time differs from the stored one counts as new. If
 * it follows the stored one by 1 to 119 seconds, the active job, line, boundary, curve, field and
 * vehicle are put back to empty or default values. SetUp gives such items names of their own, so
 * that a reset can be told from none. Reports and stored time must be there before Build, because
 * the check is over when it returns.
 */
#include "ControllerConsole.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utime.h>

namespace {

constexpr EParamID LastCrashReportParam = EParamID(16437);

class TVerdaControllerCrashCheck : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        TSystemSettingsProxy settings;
        settings.SetActiveJobFolder(m_Drive.filePath(QStringLiteral("Jobs/Wheat")));
        settings.SetActiveABLine(QStringLiteral("Line"));
        settings.SetActiveBoundary(QStringLiteral("Outer"));
        settings.SetActiveCurve(QStringLiteral("Curve"));
        settings.SetActiveVehicle(QStringLiteral("Tractor"));
        m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
    }

    // The settings outlast the proxy objects that write them, so names left here would still be
    // active in the next test.
    void TearDown() override
    {
        TSystemSettingsProxy settings;
        settings.SetActiveFieldPath(QString());
        settings.SetActiveJobFolder(QString());
        settings.SetActiveABLine(QString());
        settings.SetActiveBoundary(QString());
        settings.SetActiveCurve(QString());
        settings.SetActiveVehicle(QString());
        ControllerConsole::TearDown();
    }

    // A new crash report; answers its creation time as the check reads it.
    QDateTime AddReport(const QString &name)
    {
        const QString folder = m_Drive.filePath(QStringLiteral("CrashReports/") + name);
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile report(folder + QStringLiteral("/core"));
        EXPECT_TRUE(report.open(QIODevice::WriteOnly));
        report.write("core");
        report.close();
        const QFileInfo info(folder);
        // Some file systems record no creation time; the folder's metadata change time then stands
        // in. The tests derive the stored times from this value, so it has to follow the same
        // choice as the check.
        return info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    }

    void StoreLastReport(const QDateTime &time)
    {
        // This text form has whole seconds, so the stored time loses its milliseconds.
        m_Config.SetParam(LastCrashReportParam, time.toString(Qt::ISODate), false);
    }

    bool ActiveItemsKept() const
    {
        TSystemSettingsProxy settings;
        return settings.GetActiveABLine() == QStringLiteral("Line") && settings.GetActiveBoundary() == QStringLiteral("Outer")
               && m_Config.GetParam(EParamID(12715)).toString() == QStringLiteral("North");
    }
};

} // namespace

TEST_F(TVerdaControllerCrashCheck, NoReportChangesNothing)
{
    TVerdaController &controller = Build({});
    EXPECT_FALSE(controller.m_newCrashReportFound);
    EXPECT_FALSE(controller.WereActiveItemsReset());
    EXPECT_FALSE(m_Config.HasParam(LastCrashReportParam));
}

// The reports are the folders of the crash-report folder, newest first; files beside
// them are not.
TEST_F(TVerdaControllerCrashCheck, TheReportsAreItsFoldersNewestFirst)
{
    AddReport(QStringLiteral("older"));
    AddReport(QStringLiteral("newer"));
    const QString folder = m_Drive.filePath(QStringLiteral("CrashReports"));
    QFile stray(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const auto &[name, age] : {std::pair<QString, int> {QStringLiteral("older"), 600}, {QStringLiteral("newer"), 60}}) {
        // Both folders were made within moments of each other. Times of 600 and 60 seconds ago put
        // nine minutes between them, so the expected order does not hang on the clock's
        // resolution.
        const utimbuf times {time_t(now - age), time_t(now - age)};
        ASSERT_EQ(utime(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &times), 0);
    }
    const QFileInfoList reports = TVerdaController::GetCrashReportFiles();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].fileName(), QStringLiteral("newer"));
    EXPECT_EQ(reports[1].fileName(), QStringLiteral("older"));
}

// With no time stored there is no gap to measure, so a first report is noted but resets nothing.
TEST_F(TVerdaControllerCrashCheck, TheFirstReportIsNotedWithItsTime)
{
    const QDateTime created = AddReport(QStringLiteral("report-1"));
    TVerdaController &controller = Build({});
    EXPECT_TRUE(controller.m_newCrashReportFound);
    EXPECT_FALSE(controller.WereActiveItemsReset());
    EXPECT_EQ(m_Config.GetParam(LastCrashReportParam).toString(), created.toString(Qt::ISODate));
    EXPECT_TRUE(ActiveItemsKept());
}

TEST_F(TVerdaControllerCrashCheck, AReportSoonAfterThePreviousOneResetsTheActiveItems)
{
    const QDateTime created = AddReport(QStringLiteral("report-2"));
    StoreLastReport(created.addSecs(-60));
    // A field path is set here so that the GetCFFPath check below can show it was replaced along
    // with the names.
    TSystemSettingsProxy().SetActiveFieldPath(m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/North.ini")));
    TVerdaController &controller = Build({});
    EXPECT_TRUE(controller.m_newCrashReportFound);
    EXPECT_TRUE(controller.WereActiveItemsReset());
    TSystemSettingsProxy settings;
    EXPECT_TRUE(settings.GetActiveJob().isEmpty());
    EXPECT_TRUE(settings.GetActiveABLine().isEmpty());
    EXPECT_TRUE(settings.GetActiveBoundary().isEmpty());
    EXPECT_TRUE(settings.GetActiveCurve().isEmpty());
    EXPECT_EQ(settings.GetActiveVehicle(), TSystemSettings::DefaultVehicleProfile);
    EXPECT_EQ(m_Config.GetParam(EParamID(12713)).toString(), m_Brand->GetNoFieldHierarchyClientName());
    EXPECT_EQ(m_Config.GetParam(EParamID(12714)).toString(), m_Brand->GetNoFieldHierarchyFarmName());
    EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString(), QStringLiteral("DefaultField"));
    // The field's data goes where its names say, not into the field worked at the crash.
    const QString field = settings.GetCFFPath(m_Brand->GetNoFieldHierarchyClientName(),
                                              m_Brand->GetNoFieldHierarchyFarmName(), "DefaultField");
    // Every string ends with the empty one, so without the isEmpty test a missing path would pass.
    EXPECT_TRUE(!field.isEmpty() && settings.GetCFFPath().endsWith(field)) << settings.GetCFFPath().toStdString();
    EXPECT_EQ(m_Config.GetParam(LastCrashReportParam).toString(), created.toString(Qt::ISODate));
}

TEST_F(TVerdaControllerCrashCheck, OnlyGapsOfOneTo119SecondsCountAsACrashLoop)
{
    struct TCase
    {
        qint64 gap;
        bool reset;
    };
    // The stored time is the report's own minus the gap. At 119 it lies 119 seconds earlier and
    // the items are reset, at 120 they are kept. At -30 it lies 30 seconds after the report, which
    // still counts as new but resets nothing.
    for (const TCase &c : {TCase {1, true}, TCase {119, true}, TCase {120, false}, TCase {-30, false}}) {
        const QDateTime created = AddReport(QStringLiteral("report-%1").arg(c.gap));
        StoreLastReport(created.addSecs(-c.gap));
        // A case that resets replaces these values, so they are put back before the next
        // controller is built.
        m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
        TSystemSettingsProxy().SetActiveABLine(QStringLiteral("Line"));
        TVerdaController &controller = Build({});
        EXPECT_TRUE(controller.m_newCrashReportFound) << c.gap;
        EXPECT_EQ(controller.WereActiveItemsReset(), c.reset) << c.gap;
        EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString() == QStringLiteral("DefaultField"), c.reset) << c.gap;
        QFile::remove(m_Drive.filePath(QStringLiteral("CrashReports/report-%1").arg(c.gap)));
    }
}

TEST_F(TVerdaControllerCrashCheck, TheReportSeenBeforeIsNoNewOne)
{
    const QDateTime created = AddReport(QStringLiteral("report-3"));
    // The gap is 0 here: an equal time means the report was seen before, so neither flag is set.
    StoreLastReport(created);
    TVerdaController &controller = Build({});
    EXPECT_FALSE(controller.m_newCrashReportFound);
    EXPECT_FALSE(controller.WereActiveItemsReset());
    EXPECT_TRUE(ActiveItemsKept());
}
