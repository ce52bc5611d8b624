#include "ControllerConsole.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TFileSystemHelper.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <map>
#include <unistd.h>

// Implement and vehicle profiles on the test's internal drive.
class TVerdaControllerProfiles : public ControllerConsole
{
protected:
    void TearDown() override
    {
        TSystemSettingsProxy settings;
        settings.SetActiveVehicle(QString());
        settings.SetActiveImplement(QString());
        ControllerConsole::TearDown();
    }

    QString Drive(const QString &relative) const { return QDir::cleanPath(m_Drive.path()) + "/" + relative; }
    QString ImplementFile(const QString &name) const { return Drive("Implements/" + name + "/" + name + ".ini"); }
    QString VehicleFile(const QString &name) const { return Drive("Vehicles/" + name + "/" + name + ".ini"); }

    static void WriteProfile(const QString &path, const std::map<int, QVariant> &params)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings profile(path, QSettings::IniFormat);
        for (const auto &param : params)
            profile.setValue(QStringLiteral("Parameters/%1").arg(param.first), param.second);
        profile.sync();
    }
    static QVariant Stored(const QString &path, int id)
    {
        return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Parameters/%1").arg(id));
    }
    static QStringList Entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(TVerdaControllerProfiles, ANewImplementTakesTheDefaultsOfItsType)
{
    TVerdaController &controller = Build({0});
    QSignalSpy created(&controller, &TVerdaController::NewImplementCreated);

    controller.NewImplement(TSystemSettings::DefaultImplementProfile, 2);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), TSystemSettings::DefaultImplementProfile);
    EXPECT_EQ(created.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(ImplementFile(TSystemSettings::DefaultImplementProfile)));

    controller.NewImplement(QStringLiteral("Drill"), 2);
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Drill"));
    EXPECT_EQ(Stored(ImplementFile("Drill"), 0).toInt(), 2) << "the hitch type lives in the new profile";
    EXPECT_EQ(m_Config.GetParam(EParamID(0)).toInt(), 2);
    EXPECT_EQ(LogMessages(QStringLiteral("New implement")), (QStringList {"Default", "Drill"}));
}

// A new implement, not yet given its controller, is loaded at the next start as it was
// made; a profile that asks for a tank it does not have is still refused.
TEST_F(TVerdaControllerProfiles, ANewImplementLoadsAtTheNextStart)
{
    TVerdaController &controller = Build({0});
    controller.m_implementLoadFailAlarm = new TAlarm(13413, QStringLiteral("Implement Profile Load Fail"), 2, -1, 3,
                                                     EDiagnosticComponent(2), 50432, EDTCSeverity(1), QString(), -999,
                                                     -1, QString(), QString(), false, 0);
    controller.m_alarmManager->AddAlarm(controller.m_implementLoadFailAlarm);
    for (const int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        const QString name = QStringLiteral("New %1").arg(type);
        controller.NewImplement(name, type);
        controller.CheckActiveImplement();
        EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), name);
        EXPECT_EQ(Stored(ImplementFile(name), 0).toInt(), type);
    }
    EXPECT_TRUE(LogMessages(QStringLiteral("Implement refused")).isEmpty());

    // The default controller's sprayer whose only channel is no main tank.
    WriteProfile(ImplementFile("No tank"), {{0, 1}, {6565, 0}, {6564, 0}, {6571, 2}, {6816, 1}, {6817, 1}});
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("No tank"));
    controller.CheckActiveImplement();
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), TSystemSettings::DefaultImplementProfile);
    EXPECT_TRUE(controller.m_implementLoadFailAlarm->IsAlarmTriggered());
    EXPECT_EQ(LogMessages(QStringLiteral("Implement refused")),
              QStringList {"Loading implement 'No tank' failed. There must be at least one main tank in the implement."});
}

TEST_F(TVerdaControllerProfiles, CopiesFromAFileGetTheirOwnIdentityAndOnlyImplementOverrides)
{
    TVerdaController &controller = Build({0});
    QSignalSpy copied(&controller, &TVerdaController::NewImplementAsCopyCreated);
    const QString source = Drive("FactoryImplements/Sprayer/Sprayer.ini");
    WriteProfile(source, {{9180, "template"}, {6571, 2}, {72, 1}});
    // A vehicle profile holding parameter 13000 makes it a vehicle parameter.
    WriteProfile(VehicleFile("Tractor"), {{13000, 5}});
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    m_Config.SetProfilePath(TConfigManager::VehicleProfile, VehicleFile("Tractor"));
    const QString overrides = Drive("overrides.ini");
    WriteProfile(overrides, {{6571, 4}, {13000, 9}});

    controller.NewImplementAsCopy(QStringLiteral("First"), source, overrides);
    controller.NewImplementAsCopy(QStringLiteral("Second"), source, QString());
    EXPECT_EQ(copied.count(), 2);
    const QString first = Stored(ImplementFile("First"), 9180).toString();
    const QString second = Stored(ImplementFile("Second"), 9180).toString();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, QStringLiteral("template"));
    EXPECT_NE(first, second);
    EXPECT_EQ(Stored(ImplementFile("First"), 6571).toInt(), 4) << "an implement parameter is overridden";
    EXPECT_EQ(Stored(ImplementFile("First"), 72).toInt(), 1) << "one the overrides lack keeps its value";
    EXPECT_EQ(m_Config.GetParam(EParamID(13000)).toInt(), 5) << "a vehicle parameter is not";
    EXPECT_TRUE(Stored(ImplementFile("Second"), 6584).toBool());

    // Copying the active profile onto itself would destroy it.
    controller.NewImplementAsCopy(QStringLiteral("Second"), ImplementFile("Second"), QString());
    EXPECT_EQ(Stored(ImplementFile("Second"), 9180).toString(), second);
    EXPECT_EQ(copied.count(), 2);
}

TEST_F(TVerdaControllerProfiles, TheTemplateSeederDefaultsDeriveTheFreeDrives)
{
    TVerdaController &controller = Build({0});
    struct SCase
    {
        int modules;
        int fans;
        int kind;
        int ecuType;
        int condition;
        QVariant drives;
    };
    const SCase cases[] = {
        {3, 1, 3, 1, 0, 8},  // 4 * 3 - 2 - 1 = 9, at most 8
        {1, 5, 3, 1, 0, -3}, // below zero
        {2, 0, 3, 1, 0, 6},
        {2, 0, 3, 0, 0, QVariant()}, // the first ECU generation
        {2, 0, 2, 1, 0, QVariant()}, // not a factory template
        {2, 0, 3, 1, 1, QVariant()}, // the template condition set
    };
    for (const SCase &test : cases) {
        SCOPED_TRACE(qPrintable(test.drives.toString()));
        m_Config.SetParam(EParamID(9184), QVariant(), false);
        m_Config.SetParam(EParamID(6569), test.modules, false);
        m_Config.SetParam(EParamID(9183), test.fans, false);
        controller.ApplyTemplateSeederDefaults(test.kind, test.ecuType, test.condition);
        EXPECT_EQ(m_Config.GetParam(EParamID(9184)), test.drives);
    }
}

TEST_F(TVerdaControllerProfiles, AFactoryTemplateOfTheSecondSeederGenerationGetsItsDrives)
{
    TVerdaController &controller = Build({0});
    const QString source = Drive("FactoryImplements/Seeder/Seeder.ini");
    // Five channels on drives 0 to 4: the fifth does not fit on the first module, so the
    // conversion keeps two modules.
    WriteProfile(source, {{6565, 3}, {6568, 0}, {6569, 2}, {9183, 1}, {9186, 1}, {6571, 5}, {6852, 0}, {6853, 1},
                          {6854, 2}, {6855, 3}, {6856, 4}});
    controller.NewImplementAsCopy(QStringLiteral("Plain"), source, QString());
    EXPECT_FALSE(m_Config.GetParam(EParamID(9184)).isValid()) << "no template was chosen";

    controller.SetTemplateSelection(3, 1);
    controller.NewImplementAsCopy(QStringLiteral("Drill"), source, QString());
    EXPECT_EQ(m_Config.GetParam(EParamID(9184)).toInt(), 5);
    EXPECT_EQ(m_Config.GetParam(EParamID(12124)).toInt(), 1) << "the sections are set on the implement";
}

TEST_F(TVerdaControllerProfiles, ACopiedImplementKeepsItsImplementTankValues)
{
    TVerdaController &controller = Build({0});
    WriteProfile(ImplementFile("Boom"), {{9180, "old-id"}, {6571, 1}, {9196, 7}, {7014, "Main"}});
    for (int index = 0; index < 10; ++index)
        m_Config.SetTankProfileValue(QStringLiteral("Main"), {0, 7, QStringLiteral("old-id")}, index, index * 10);
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Other"));

    controller.CopyImplement(QStringLiteral("Boom 2"), QStringLiteral("Boom"));
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Boom 2"));
    const QString newId = Stored(ImplementFile("Boom 2"), 9180).toString();
    ASSERT_FALSE(newId.isEmpty());
    EXPECT_NE(newId, QStringLiteral("old-id"));
    QList<QVariant> values;
    for (int index = 0; index < 10; ++index)
        values.append(m_Config.GetTankProfileValue(QStringLiteral("Main"), {0, 7, newId}, index));
    EXPECT_EQ(values, (QList<QVariant> {0, QVariant(), QVariant(), QVariant(), 40, 50, 60, 70, 80, 90}));

    controller.CopyImplement(QStringLiteral("Boom"), QStringLiteral("Boom"));
    EXPECT_EQ(Stored(ImplementFile("Boom"), 9180).toString(), QStringLiteral("old-id")) << "no copy onto itself";
}

TEST_F(TVerdaControllerProfiles, ImplementsAreCreatedFromTheirDescription)
{
    TVerdaController &controller = Build({0});
    QSignalSpy created(&controller, &TVerdaController::ImplementCreated);
    TImplementInfo sprayer;
    sprayer.m_name = QStringLiteral("Rover");
    sprayer.m_kind = TImplementInfo::SelfPropelledKind;
    QString message;
    EXPECT_FALSE(controller.CreateImplementFromInfo(sprayer, &message));
    EXPECT_EQ(message, QStringLiteral("Cannot create self propelled sprayer without a vehicle template."));
    EXPECT_EQ(created.count(), 0);

    const QString vehicleTemplate = Drive("FactoryVehicles/Rover/Rover.ini");
    WriteProfile(vehicleTemplate, {{12917, 4}, {13001, 3.5}});
    sprayer.m_templatePath = vehicleTemplate;
    sprayer.m_vehicleParams.SetParam(EParamID(13002), 7);
    sprayer.m_implementParams.SetParam(EParamID(6571), 3);
    EXPECT_TRUE(controller.CreateImplementFromInfo(sprayer, &message));
    EXPECT_EQ(Entries(Drive("Vehicles/Rover")), (QStringList {"Rover.ini", "SPSprayerImplement.ini"}));
    EXPECT_EQ(Stored(VehicleFile("Rover"), 13001).toDouble(), 3.5);
    EXPECT_EQ(Stored(VehicleFile("Rover"), 13002).toInt(), 7);
    EXPECT_EQ(Stored(Drive("Vehicles/Rover/SPSprayerImplement.ini"), 6571).toInt(), 3);
    ASSERT_EQ(created.count(), 1);
    // The report names the files written, so that their load can be offered.
    const auto reported = created.first().first().value<TImplementInfo>();
    EXPECT_EQ(QDir::cleanPath(reported.m_implementProfilePath), Drive("Vehicles/Rover/SPSprayerImplement.ini"));
    EXPECT_EQ(QDir::cleanPath(reported.m_vehicleProfilePath), VehicleFile("Rover"));

    EXPECT_FALSE(controller.CanCreateImplement(sprayer, nullptr)) << "the vehicle name is taken now";
    TImplementInfo drill;
    drill.m_name = QStringLiteral("Rover");
    drill.m_implementParams.SetParam(EParamID(6571), 1);
    EXPECT_TRUE(controller.CreateImplementFromInfo(drill, nullptr)) << "implements have names of their own";
    EXPECT_EQ(Stored(ImplementFile("Rover"), 6571).toInt(), 1);
    EXPECT_EQ(QDir::cleanPath(created.last().first().value<TImplementInfo>().m_implementProfilePath), ImplementFile("Rover"));
    EXPECT_TRUE(created.last().first().value<TImplementInfo>().m_vehicleProfilePath.isEmpty());
}

TEST_F(TVerdaControllerProfiles, TheSelfPropelledSprayerBringsItsOwnImplement)
{
    WriteProfile(VehicleFile("Rover"), {{12917, 4}});
    WriteProfile(Drive("Vehicles/Rover/SPSprayerImplement.ini"), {{0, 4}, {6571, 2}});
    TVerdaController &controller = Build({0});
    QSignalSpy made(&controller, &TVerdaController::MatchingSPSprayerImplementCreated);
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Rover"));
    m_Config.SetProfilePath(TConfigManager::VehicleProfile, VehicleFile("Rover"));

    controller.CreateMatchingSPSprayerImplement();
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Rover"));
    EXPECT_EQ(m_Config.GetParam(EParamID(6571)).toInt(), 2) << "its existing implement is set up";
    EXPECT_EQ(made.count(), 0);

    // An ordinary vehicle after it: the default implement takes over.
    WriteProfile(VehicleFile("Tractor"), {{12917, 1}});
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    m_Config.SetProfilePath(TConfigManager::VehicleProfile, VehicleFile("Tractor"));
    controller.CreateMatchingSPSprayerImplement();
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), TSystemSettings::DefaultImplementProfile);

    // A self-propelled sprayer without its implement yet gets one.
    WriteProfile(VehicleFile("Rover 2"), {{12917, 4}});
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Rover 2"));
    m_Config.SetProfilePath(TConfigManager::VehicleProfile, VehicleFile("Rover 2"));
    controller.CreateMatchingSPSprayerImplement();
    EXPECT_EQ(made.count(), 1);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Rover 2"));
    EXPECT_EQ(Stored(Drive("Vehicles/Rover 2/SPSprayerImplement.ini"), 0).toInt(), 4);
    EXPECT_EQ(Stored(VehicleFile("Rover 2"), 12917).toInt(), 4);
}

TEST_F(TVerdaControllerProfiles, VehiclesRememberTheOneBefore)
{
    TVerdaController &controller = Build({0});
    QSignalSpy created(&controller, &TVerdaController::NewVehicleCreated);
    QSignalSpy loaded(&controller, &TVerdaController::VehicleProfileLoaded);
    TSystemSettingsProxy settings;
    settings.SetActiveVehicle(QStringLiteral("Tractor"));

    controller.NewVehicle(QStringLiteral("Truck"));
    EXPECT_EQ(m_Config.GetParam(EParamID(12717)).toString(), QStringLiteral("Tractor"));
    EXPECT_EQ(settings.GetActiveVehicle(), QStringLiteral("Truck"));
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(loaded.count(), 0);

    WriteProfile(VehicleFile("Harvester"), {{12917, 1}});
    controller.LoadVehicle(Drive("Vehicles/Harvester"), false);
    EXPECT_EQ(m_Config.GetParam(EParamID(12717)).toString(), QStringLiteral("Tractor")) << "not remembered";
    EXPECT_EQ(m_Config.GetProfilePath(TConfigManager::VehicleProfile), VehicleFile("Harvester"));
    controller.LoadVehicle(Drive("Vehicles/Default"), true);
    EXPECT_EQ(m_Config.GetParam(EParamID(12717)).toString(), QStringLiteral("Harvester"));
    EXPECT_EQ(loaded.count(), 2);

    // The default vehicle keeps no folder.
    WriteProfile(VehicleFile("Default"), {{12917, 1}});
    controller.LoadVehicle(Drive("Vehicles/Default"), false);
    EXPECT_FALSE(QFileInfo::exists(Drive("Vehicles/Default")));
    EXPECT_EQ(LogMessages(QStringLiteral("Load vehicle")).size(), 3);
}

TEST_F(TVerdaControllerProfiles, CopyingASelfPropelledSprayerCopiesItsImplement)
{
    WriteProfile(VehicleFile("Rover"), {{12917, 4}, {13001, 2.0}});
    WriteProfile(Drive("Vehicles/Rover/SPSprayerImplement.ini"), {{0, 4}, {9180, "rover-id"}, {6571, 2}});
    TVerdaController &controller = Build({0});
    QSignalSpy loaded(&controller, &TVerdaController::VehicleProfileLoaded);
    TSystemSettingsProxy settings;
    settings.SetActiveVehicle(QStringLiteral("Tractor"));

    controller.CopyVehicle(QStringLiteral("Rover 2"), QStringLiteral("Rover"));
    EXPECT_EQ(settings.GetActiveVehicle(), QStringLiteral("Rover 2"));
    EXPECT_EQ(m_Config.GetParam(EParamID(12717)).toString(), QStringLiteral("Tractor"));
    EXPECT_EQ(Stored(VehicleFile("Rover 2"), 13001).toDouble(), 2.0);
    const QString implement = Drive("Vehicles/Rover 2/SPSprayerImplement.ini");
    EXPECT_EQ(Stored(implement, 6571).toInt(), 2);
    EXPECT_NE(Stored(implement, 9180).toString(), QStringLiteral("rover-id"));
    EXPECT_EQ(settings.GetActiveImplement(), QStringLiteral("Rover 2"));
    EXPECT_EQ(settings.GetActiveImplementPath(), implement);
    EXPECT_GE(loaded.count(), 1);

    controller.CopyVehicle(QStringLiteral("Rover"), QStringLiteral("Rover"));
    EXPECT_EQ(Stored(VehicleFile("Rover"), 13001).toDouble(), 2.0) << "no copy onto itself";
}

TEST_F(TVerdaControllerProfiles, OldSprayerImplementsMoveIntoTheirVehicleOnce)
{
    WriteProfile(VehicleFile("Rover"), {{12917, 4}});
    WriteProfile(ImplementFile("Rover"), {{6571, 3}});
    WriteProfile(VehicleFile("Tractor"), {{12917, 1}});
    WriteProfile(ImplementFile("Tractor"), {{6571, 1}});
    WriteProfile(VehicleFile("Moved"), {{12917, 4}});
    WriteProfile(Drive("Vehicles/Moved/SPSprayerImplement.ini"), {{6571, 5}});
    WriteProfile(ImplementFile("Moved"), {{6571, 6}});

    Build({0}); // the migration is a step of the construction
    EXPECT_EQ(Stored(Drive("Vehicles/Rover/SPSprayerImplement.ini"), 6571).toInt(), 3);
    EXPECT_EQ(Entries(Drive("Implements")), (QStringList {"Moved", "Tractor"}));
    EXPECT_EQ(Stored(Drive("Vehicles/Moved/SPSprayerImplement.ini"), 6571).toInt(), 5);
    Build({0});
    EXPECT_EQ(Entries(Drive("Implements")), (QStringList {"Moved", "Tractor"}));
    EXPECT_EQ(Stored(Drive("Vehicles/Rover/SPSprayerImplement.ini"), 6571).toInt(), 3);

    if (geteuid() == 0)
        GTEST_SKIP() << "a write-protected folder does not protect against root";
    WriteProfile(VehicleFile("Locked"), {{12917, 4}});
    WriteProfile(ImplementFile("Locked"), {{6571, 2}});
    QFile::setPermissions(Drive("Vehicles/Locked"), QFile::ReadOwner | QFile::ExeOwner);
    Build({0});
    QFile::setPermissions(Drive("Vehicles/Locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Stored(ImplementFile("Locked"), 6571).toInt(), 2) << "a failed move keeps the implement";
}

TEST_F(TVerdaControllerProfiles, HousekeepingFoldersOfTheInternalDrive)
{
    EXPECT_FALSE(TVerdaController::HasFactoryImplements());
    QDir().mkpath(Drive("FactoryImplements"));
    QFile(Drive("FactoryImplements/readme.txt")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(TVerdaController::HasFactoryImplements()) << "files do not count";
    QDir().mkpath(Drive("FactoryImplements/Sprayer"));
    EXPECT_TRUE(TVerdaController::HasFactoryImplements());
    EXPECT_FALSE(TVerdaController::HasInternalFolderFiles());
    QDir().mkpath(Drive("FactoryImplementsPartB/Seeder"));
    EXPECT_TRUE(TVerdaController::HasInternalFolderFiles());

    EXPECT_EQ(TVerdaController::GetCrashReportsDir().absolutePath(), Drive("CrashReports"));

    QStringList deleted;
    QStringList failed;
    EXPECT_EQ(TVerdaController::DeleteCDSDiskCache(&deleted, &failed), TFileSystemHelper::FolderMissing);
    EXPECT_TRUE(deleted.isEmpty() && failed.isEmpty());
    QDir().mkpath(TSystemSettings::GetCDSDiskCachePath());
    QFile(TSystemSettings::GetCDSDiskCachePath() + "/a.cds").open(QIODevice::WriteOnly);
    EXPECT_EQ(TVerdaController::DeleteCDSDiskCache(), TFileSystemHelper::AllFilesDeleted);
}
