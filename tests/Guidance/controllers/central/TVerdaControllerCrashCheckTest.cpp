#include "ControllerConsole.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    void TearDown() override
    {
        TSystemSettingsProxy settings;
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
        const QString folder = m_Drive.filePath(QStringLiteral("CrashReports"));
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile report(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(report.open(QIODevice::WriteOnly));
        report.write("core");
        report.close();
        const QFileInfo info(report.fileName());
        return info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    }

    void StoreLastReport(const QDateTime &time)
    {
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
    EXPECT_EQ(m_Config.GetParam(LastCrashReportParam).toString(), created.toString(Qt::ISODate));
}

TEST_F(TVerdaControllerCrashCheck, OnlyGapsOfOneTo119SecondsCountAsACrashLoop)
{
    struct TCase
    {
        qint64 gap;
        bool reset;
    };
    for (const TCase &c : {TCase {1, true}, TCase {119, true}, TCase {120, false}, TCase {-30, false}}) {
        const QDateTime created = AddReport(QStringLiteral("report-%1").arg(c.gap));
        StoreLastReport(created.addSecs(-c.gap));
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
    StoreLastReport(created);
    TVerdaController &controller = Build({});
    EXPECT_FALSE(controller.m_newCrashReportFound);
    EXPECT_FALSE(controller.WereActiveItemsReset());
    EXPECT_TRUE(ActiveItemsKept());
}
