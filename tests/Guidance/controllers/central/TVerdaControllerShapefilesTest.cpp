#include "ControllerConsole.h"

#include "../../WorldModelLib/coverage/BoundaryTestSupport.h"
#include "SignalRecord.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TControlledTrafficManager.h"
#include "TGPSInfoProxy.h"

#include <QDir>
#include <QSignalSpy>

namespace {

const TGeographicPoint Reference(52.0, 5.0, 40.0);

} // namespace

// Guidance shapefiles of an active field: one beside the vehicle, one 20 km away, one
// that is no shapefile and one that is missing, in both lines folders.
class TVerdaControllerShapefiles : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        TGPSInfoProxy().Reset();
        TGPSReferenceData reference;
        reference.Latitude = Reference.latitude;
        reference.Longitude = Reference.longitude;
        reference.Height = Reference.height;
        TGPSInfoProxy().SetReferenceData(reference);
        TSystemSettingsProxy().SetActiveFieldPath(m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/North.ini")));
        for (const QString &kind : {TSystemSettings::OptimalLinesFolder, TSystemSettings::ProjectLinesFolder}) {
            WriteLines(kind, QStringLiteral("Near"), 0.0f);
            WriteLines(kind, QStringLiteral("Far"), 20000.0f);
            ASSERT_TRUE(TestSupport::WriteFile(ShapefilePath(kind, QStringLiteral("Bad")), "not a shapefile"));
        }
        m_Light.m_controlledTrafficManager = &m_Manager;
        m_Light.m_pathTooFarAlarm = AddAlarm(m_Light, 13387);
        m_Light.m_guidanceShapefileLoadAlarm = AddAlarm(m_Light, 13409);
        QObject::connect(&m_Light, &TVerdaController::LoggingCoordinatorSignal,
                         [this](int domain, int type) { m_Posted.append(QStringLiteral("%1,%2").arg(domain).arg(type)); });
    }

    void TearDown() override
    {
        TSystemSettingsProxy settings;
        settings.SetActiveOptimalLinesShapeFile(QString());
        settings.SetActiveProjectLinesShapeFile(QString());
        settings.SetActiveFieldPath(QString());
        m_Light.m_controlledTrafficManager = nullptr;
        TGPSInfoProxy().Reset();
        ControllerConsole::TearDown();
    }

    QString ShapefilePath(const QString &kind, const QString &name) const
    {
        return m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/%1/%2/%2.shp").arg(kind, name));
    }

    void WriteLines(const QString &kind, const QString &name, float east)
    {
        const QString path = ShapefilePath(kind, name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(BoundaryTestSupport::WriteShapefile(
            path, SHPT_ARC, {{{TWorldPoint(east, 0.0f), TWorldPoint(east + 100.0f, -50.0f)}}}, Reference));
    }

    void SetMode(int mode) { m_Config.SetParam(EParamID(12730), mode, false); }

    TVerdaController m_Light;
    TControlledTrafficManager m_Manager;
    QStringList m_Posted;
};

TEST_F(TVerdaControllerShapefiles, TheStatusTellsNearFarInvalidAndMissing)
{
    const QString kind = TSystemSettings::ProjectLinesFolder;
    EXPECT_EQ(m_Light.IsGuidanceShapefileNear(ShapefilePath(kind, "Near")), 0);
    EXPECT_EQ(m_Light.IsGuidanceShapefileNear(ShapefilePath(kind, "Far")), 1);
    EXPECT_EQ(m_Light.IsGuidanceShapefileNear(ShapefilePath(kind, "Bad")), 2);
    EXPECT_EQ(m_Light.IsGuidanceShapefileNear(ShapefilePath(kind, "Missing")), 3);
    EXPECT_EQ(m_Light.IsGuidanceShapefileNear(QString()), 3);
}

TEST_F(TVerdaControllerShapefiles, ARestoreOfAnUnusableFileClearsItsNameAndRaisesItsAlarm)
{
    TSystemSettingsProxy settings;
    SetMode(5);
    settings.SetActiveProjectLinesShapeFile(QStringLiteral("Far"));
    m_Light.RestoreGuidanceShapefile();
    EXPECT_TRUE(settings.GetActiveProjectLinesShapeFile().isEmpty());
    EXPECT_TRUE(m_Light.m_pathTooFarAlarm->IsAlarmTriggered());
    EXPECT_EQ(m_Light.m_pathTooFarAlarm->GetAlarmLongString(),
              "The active guidance shapefile (Far.shp) is too far away from your current position and could not be "
              "loaded.");
    EXPECT_TRUE(m_Posted.isEmpty());

    SetMode(0);
    settings.SetActiveProjectLinesShapeFile(QStringLiteral("Bad"));
    settings.SetActiveOptimalLinesShapeFile(QStringLiteral("Near"));
    m_Light.RestoreGuidanceShapefile(2);
    EXPECT_TRUE(settings.GetActiveProjectLinesShapeFile().isEmpty()) << "mode 0 works on the project lines";
    EXPECT_EQ(settings.GetActiveOptimalLinesShapeFile(), "Near");
    EXPECT_TRUE(m_Light.m_guidanceShapefileLoadAlarm->IsAlarmTriggered());
    EXPECT_EQ(m_Light.m_guidanceShapefileLoadAlarm->GetAlarmLongString(),
              "The guidance shapefile (Bad.shp) is invalid and could not be loaded.");
}

TEST_F(TVerdaControllerShapefiles, AMissingFileResetsButLoadsNothingAndANearOneLoads)
{
    TSystemSettingsProxy settings;
    SetMode(4);
    QSignalSpy reset(&m_Light, &TVerdaController::GuidanceShapefilesReset);
    TestSupport::SignalRecord lines(&m_Manager, &TControlledTrafficManager::RenderableLinesChanged);
    settings.SetActiveOptimalLinesShapeFile(QStringLiteral("Missing"));
    m_Light.RestoreGuidanceShapefile();
    EXPECT_EQ(settings.GetActiveOptimalLinesShapeFile(), "Missing");
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_TRUE(m_Posted.isEmpty());
    EXPECT_EQ(LogMessages(QStringLiteral("Restore guidance shapefile")).size(), 1);

    m_Light.m_alarmManager->ActivateAlarm(m_Light.m_pathTooFarAlarm);
    settings.SetActiveOptimalLinesShapeFile(QStringLiteral("Near"));
    m_Light.RestoreGuidanceShapefile();
    EXPECT_EQ(m_Posted, QStringList {"3,10"});
    EXPECT_FALSE(m_Light.m_pathTooFarAlarm->IsAlarmTriggered());
    EXPECT_EQ(reset.count(), 2);

    settings.SetActiveOptimalLinesShapeFile(QString());
    m_Light.RestoreGuidanceShapefile();
    EXPECT_EQ(reset.count(), 2) << "no active name: nothing";
}

TEST_F(TVerdaControllerShapefiles, AFailedLoadKeepsThePreviousFile)
{
    TSystemSettingsProxy settings;
    SetMode(5);
    settings.SetActiveProjectLinesShapeFile(QStringLiteral("Near"));
    const QString kind = TSystemSettings::ProjectLinesFolder;
    EXPECT_FALSE(m_Light.LoadGuidanceShapefile(QFileInfo(ShapefilePath(kind, "Far")).path()));
    EXPECT_EQ(settings.GetActiveProjectLinesShapeFile(), "Near");
    EXPECT_TRUE(m_Light.m_pathTooFarAlarm->IsAlarmTriggered());
    EXPECT_TRUE(m_Light.m_pathTooFarAlarm->GetAlarmLongString().contains("(Far.shp)"));
    EXPECT_FALSE(m_Light.LoadGuidanceShapefile(QFileInfo(ShapefilePath(kind, "Bad")).path()));
    EXPECT_EQ(settings.GetActiveProjectLinesShapeFile(), "Near");
    EXPECT_TRUE(m_Light.m_guidanceShapefileLoadAlarm->IsAlarmTriggered());
    EXPECT_TRUE(m_Posted.isEmpty());

    QSignalSpy markers(&m_Light, &TVerdaController::ResetCurveLayerMarkers);
    const QString missing = QFileInfo(ShapefilePath(kind, "Missing")).path();
    EXPECT_TRUE(m_Light.LoadGuidanceShapefile(missing));
    EXPECT_EQ(settings.GetActiveProjectLinesShapeFile(), "Missing");
    EXPECT_EQ(LogMessages(QStringLiteral("Load guidance shapefile")), QStringList {missing});
    EXPECT_TRUE(m_Posted.isEmpty()) << "nothing to load";
    EXPECT_EQ(markers.count(), 1);
    EXPECT_FALSE(m_Light.m_pathTooFarAlarm->IsAlarmTriggered());
    EXPECT_FALSE(m_Light.m_guidanceShapefileLoadAlarm->IsAlarmTriggered());

    EXPECT_TRUE(m_Light.LoadGuidanceShapefile(QFileInfo(ShapefilePath(kind, "Near")).path()));
    EXPECT_EQ(m_Posted, QStringList {"3,10"});
}

TEST_F(TVerdaControllerShapefiles, ANewShapefileGetsItsFolderAndBecomesActive)
{
    SetMode(4);
    QSignalSpy guidelines(&m_Light, &TVerdaController::NewGuideline);
    EXPECT_TRUE(m_Light.NewGuidanceShapefile(QStringLiteral("Spring")));
    EXPECT_TRUE(QFileInfo(QFileInfo(ShapefilePath(TSystemSettings::OptimalLinesFolder, "Spring")).path()).isDir());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveOptimalLinesShapeFile(), "Spring");
    EXPECT_EQ(guidelines.count(), 1);

    for (const QString &name : {QStringLiteral("../Outside"), QStringLiteral(".hidden"), QStringLiteral("a/b"),
                                QStringLiteral("trailing."), QString()}) {
        EXPECT_FALSE(m_Light.NewGuidanceShapefile(name)) << name.toStdString();
        EXPECT_EQ(TSystemSettingsProxy().GetActiveOptimalLinesShapeFile(), "Spring");
    }
    EXPECT_FALSE(QFileInfo(m_Drive.filePath("Clients/Acme/Home/North/Outside")).exists());
    EXPECT_EQ(guidelines.count(), 1);
}
