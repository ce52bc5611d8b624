/*
 * Drives one controller through choosing, reloading and leaving a field and through loading tasks.
 * SetUp selects a field and records the controller's signals in a list; the tests then read
 * results from the configuration store, the settings, that list or the folders on the drive. The
 * mode comes from the features given to m_Light: 61 enabled is task data mode, 87 available the
 * hierarchy, neither the plain console. Tests that run through a table of cases select the field
 * anew for each, since a case may empty it, and set the features back to null.
 */
#include "ControllerConsole.h"

#include "Task.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>

// The active client, farm and field of a controller without a built system.
class TVerdaControllerTaskData : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        SelectField();
        // The signals share one list, so it shows their order among each other too. Domain 5 with
        // type 2 is written as "post 5,2".
        QObject::connect(&m_Light, &TVerdaController::LoggingCoordinatorSignal,
                         [this](int domain, int type) { m_Events.append(QStringLiteral("post %1,%2").arg(domain).arg(type)); });
        QObject::connect(&m_Light, &TVerdaController::FieldProfileLoaded, [this] { m_Events.append("profile"); });
        QObject::connect(&m_Light, &TVerdaController::FieldLoaded, [this] { m_Events.append("loaded"); });
        QObject::connect(&m_Light, &TVerdaController::FieldChanged, [this] { m_Events.append("changed"); });
    }

    void SelectField()
    {
        const QMap<int, QVariant> selection = {{12713, "Acme"},  {12714, "Home"}, {12715, "North"}, {12700, "Spring"},
                                               {12702, "a"},     {12703, "b"},    {12704, "c"},     {12705, "d"},
                                               {12706, "e"},     {12707, "f"}};
        for (auto item = selection.begin(); item != selection.end(); ++item)
            m_Config.SetParam(EParamID(item.key()), item.value(), false);
        // Cleared last, so signals sent while the parameters are set are not counted with those of
        // the step under test.
        m_Events.clear();
    }

    // The order is fixed because tests index it: 0 client, 1 farm, 2 field, 3 the value of 12700,
    // then the six from 12702 to 12707.
    QStringList Selection() const
    {
        QStringList values;
        for (int id : {12713, 12714, 12715, 12700, 12702, 12703, 12704, 12705, 12706, 12707})
            values.append(m_Config.GetParam(EParamID(id)).toString());
        return values;
    }

    TVerdaController m_Light;
    QStringList m_Events;
};

TEST_F(TVerdaControllerTaskData, ReloadingTheFieldRunsItsStepsInOrder)
{
    TSystemSettingsProxy().SetActiveFieldPath(m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/North.ini")));
    m_Light.ReloadField();
    // The whole list has to match: "changed" comes once before the post and once more after
    // "loaded".
    EXPECT_EQ(m_Events, (QStringList {"profile", "changed", "post 5,2", "loaded", "changed"}));
    EXPECT_TRUE(m_Light.IsFieldLoaded());
    EXPECT_TRUE(m_Light.IsColorRefreshAllowed());
    TSystemSettingsProxy().SetActiveFieldPath(QString());
}

TEST_F(TVerdaControllerTaskData, AFieldIsLeftByTheModesOwnRule)
{
    // The ten values of left follow the order of Selection. With neither 87 nor 61 the client and
    // farm stay ("Acme", "Home") and the other eight are emptied; with 87 available or 61 enabled
    // all ten are.
    const struct
    {
        const char *name;
        std::set<int> available, enabled;
        QStringList left;
    } cases[] = {
        {"console", {}, {}, {"Acme", "Home", "", "", "", "", "", "", "", ""}},
        {"hierarchy", {87}, {}, {"", "", "", "", "", "", "", "", "", ""}},
        {"task data", {}, {61}, {"", "", "", "", "", "", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectField();
        m_Light.m_features = Features(c.available, c.enabled);
        m_Light.CloseTaskData();
        EXPECT_EQ(Selection(), c.left);
        EXPECT_EQ(m_Events.mid(m_Events.size() - 2), (QStringList {"loaded", "changed"}));
        m_Light.m_features = nullptr;
    }
}

TEST_F(TVerdaControllerTaskData, TheActiveTaskIsReloadedOnlyInTaskDataMode)
{
    m_Light.m_features = Features({}, {});
    m_Light.ReloadTaskDataJob();
    EXPECT_TRUE(m_Events.contains("loaded")) << "console mode re-applies the field";

    m_Events.clear();
    m_Light.m_features = Features({}, {61});
    // Id 0 means that no task is active, so nothing is loaded and no signal comes.
    m_Config.SetParam(EParamID(15617), 0, false);
    m_Light.ReloadTaskDataJob();
    EXPECT_TRUE(m_Events.isEmpty());
    m_Light.m_features = nullptr;
}

namespace {

// The folder of a task that names no client and no farm: "North" and "Spraying" give
// NoClient/NoFarm/North/Jobs/Spraying. Both values go in with one arg call, so a "%2" inside a
// field name would not be replaced in turn.
QString JobFolder(const QTemporaryDir &drive, const QString &field, const QString &job)
{
    return drive.filePath(QStringLiteral("TaskDataClients/Clients/NoClient/NoFarm/%1/Jobs/%2").arg(field, job));
}

} // namespace

TEST_F(TVerdaControllerTaskData, ATaskNeverStartedBeginsItsJobAfresh)
{
    using TC::Task_data::Elements::Client::Partfield;
    using TC::Task_data::Elements::Client::Task;
    const Task planned(QStringLiteral("Spraying"), Partfield(QStringLiteral("North")));
    const QString folder = JobFolder(m_Drive, "North", "Spraying");
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/Spraying.ini", "[Job]\n"));

    // Same name and field as the planned task, so both lead to the same folder. It is loaded first
    // because loading the planned one deletes that folder.
    const Task running(QStringLiteral("Spraying"), Partfield(QStringLiteral("North")));
    running.status().set(Task::Running, true);
    m_Light.LoadTaskDataJob(running);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "a running task keeps its job";
    EXPECT_EQ(Selection().mid(0, 4), (QStringList {"NoClient", "NoFarm", "North", ""}));

    m_Light.LoadTaskDataJob(planned);
    EXPECT_FALSE(QFileInfo(folder).exists());
    EXPECT_TRUE(QFileInfo(m_Drive.filePath("TaskDataClients/Clients/NoClient/NoFarm/North/Jobs")).isDir());
}

TEST_F(TVerdaControllerTaskData, ATaskWithoutAFieldOrNameDeletesNothingOutsideItsJob)
{
    using TC::Task_data::Elements::Client::Task;
    const QString field = m_Drive.filePath(QStringLiteral("TaskDataClients/Clients/NoClient/NoFarm/NoField"));
    // Another job stands as the witness. An empty name would make the path Jobs/ itself, and ".."
    // would make it Jobs/.., the field's folder; deleting either would take Other.ini with it.
    ASSERT_TRUE(TestSupport::WriteFile(field + "/Jobs/Other/Other.ini", "[Job]\n"));
    m_Light.LoadTaskDataJob(Task(QString()));
    m_Light.LoadTaskDataJob(Task(QStringLiteral("..")));
    EXPECT_TRUE(QFileInfo(field + "/Jobs/Other/Other.ini").exists());
    EXPECT_EQ(Selection().at(2), "NoField");
}

// Choosing another field leaves the job first: its pattern is cleared and it is no
// longer active.
TEST_F(TVerdaControllerTaskData, ChoosingAFieldUnloadsTheJob)
{
    m_Config.SetParam(EParamID(12730), 2, false);
    m_Light.MarkJobActive();
    m_Light.SetActiveTaskData(QStringLiteral("Acme"), QStringLiteral("Home"), QStringLiteral("South"));
    EXPECT_FALSE(m_Light.GetJobActiveFlag());
    EXPECT_EQ(LogMessages(QStringLiteral("OnGuidanceClearPattern")), QStringList {QStringLiteral("CURVE_PATTERN")});
    // The fourth value was "Spring" after SetUp and has to be empty now, or it would go along into
    // South.
    EXPECT_EQ(Selection().mid(0, 4), (QStringList {"Acme", "Home", "South", ""}));
}

// A task that allocates no device gets the one allocation every device matches; a task
// with allocations of its own keeps just those.
TEST_F(TVerdaControllerTaskData, ATaskWithoutAllocationsAllocatesEveryDevice)
{
    using TC::Task_data::Elements::Client::Device_allocation;
    using TC::Task_data::Elements::Client::Task;
    const Task bare(QStringLiteral("Spraying"));
    m_Light.LoadTaskDataJob(bare);
    ASSERT_EQ(bare.device_allocations().size(), 1);
    const Device_allocation any = bare.device_allocations().first();
    // A mask of 0 compares no bit of a device's NAME, so the name 0 fits whichever device is
    // there. The flag is checked too, as a value of 0 alone would not show that the mask was set.
    EXPECT_EQ(any.master_name().get(), 0u);
    EXPECT_EQ(any.master_mask().get(), 0u);
    EXPECT_TRUE(any.master_mask().is_flag_set_included());

    Task allocated(QStringLiteral("Seeding"));
    Device_allocation own = allocated.create_device_allocation(true);
    own.master_name().set(0x8000C3D4E5F60718ULL, true);
    // With all bits set the whole NAME is compared. One allocation after the load means that the
    // one for every device was not added beside it.
    own.master_mask().set(~0ULL, true);
    m_Light.LoadTaskDataJob(allocated);
    ASSERT_EQ(allocated.device_allocations().size(), 1);
    EXPECT_EQ(allocated.device_allocations().first().master_name().get(), 0x8000C3D4E5F60718ULL);
}

// Every way the operator makes another field active (the field chooser, New Field, a
// task's field and Quick Start all end in SetActiveTaskData; leaving a field, and task-data
// mode going off, too) moves the field's file with the names, kept in the settings file:
// the holders that build their paths from it (flag points, boundaries, guidelines, the
// job's folder) write under the chosen field, and with no field chosen under none.
TEST_F(TVerdaControllerTaskData, TheHoldersOfTheFieldWriteUnderTheFieldChosen)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QString north = drive + QStringLiteral("Clients/Acme/Home/North/North.ini");
    // Each case starts in North, makes its choice and gives the folder expected afterwards. The
    // last one would lead to Clients/Acme/../South, which is Clients/South and outside the client,
    // so it has to end with no field.
    const struct
    {
        const char *name;
        std::set<int> available, enabled;
        QString root;
        std::function<void(TVerdaController &)> choose;
        QString field; // the field's folder below the drive, empty for none
    } cases[] = {
        {"another field", {87}, {}, QString(),
         [](TVerdaController &c) { c.SetActiveTaskData("Acme", "Home", "South"); }, "Clients/Acme/Home/South"},
        {"another client", {87}, {}, QString(),
         [](TVerdaController &c) { c.SetActiveTaskData("Bree", "Hill", "North"); }, "Clients/Bree/Hill/North"},
        {"a task's field", {}, {61}, TSystemSettings::TaskDataCffParentDir,
         [](TVerdaController &c) { c.SetActiveTaskData("Acme", "Home", "South"); },
         TSystemSettings::TaskDataCffParentDir + "/Clients/Acme/Home/South"},
        {"the field left", {87}, {}, QString(), [](TVerdaController &c) { c.CloseTaskData(); }, QString()},
        {"the field left without a hierarchy", {}, {}, QString(), [](TVerdaController &c) { c.CloseTaskData(); },
         QString()},
        {"a name that leaves its folder", {87}, {}, QString(),
         [](TVerdaController &c) { c.SetActiveTaskData("Acme", "..", "South"); }, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectField();
        m_Light.m_features = Features(c.available, c.enabled);
        TSystemSettingsProxy settings;
        settings.SetCFFRoot(c.root);
        // North is active first, so a choice that failed to move the path would show in the checks
        // below.
        settings.SetActiveFieldPath(north);
        if (!c.field.isEmpty())
            ASSERT_TRUE(QDir().mkpath(drive + c.field));
        c.choose(m_Light);

        const QString folder = c.field.isEmpty() ? QString() : drive + c.field + "/";
        // Read under its key through a separate QSettings, so the check does not rest on the
        // proxy's own answer.
        const QString stored =
            QSettings(drive + TSystemSettingsProxy::SettingsFileName, QSettings::IniFormat).value("Active/FieldPath").toString();
        const QString fieldFile = settings.GetActiveFieldPath();
        // The file is cut to its folder: .../South/South.ini gives .../South/. An empty path is
        // kept empty, since adding the slash would turn it into "/".
        EXPECT_EQ(fieldFile.isEmpty() ? QString() : QFileInfo(fieldFile).absolutePath() + "/", folder);
        EXPECT_EQ(stored, settings.GetActiveFieldPath()) << "the restart would find another field";
        // This path is relative to the drive, unlike the flag points and guideline paths:
        // Clients/Acme/Home/South/ in the first case.
        EXPECT_EQ(settings.GetCFFPath(), c.field.isEmpty() ? QString() : c.field + "/");
        EXPECT_EQ(settings.GetActiveFlagPointsFilePath(), folder.isEmpty() ? QString() : folder + "FlagPoints.txt");
        if (!folder.isEmpty())
            EXPECT_EQ(settings.GetABLinePath("Pass"), folder + "ABLines/Pass/Pass.ini");
        EXPECT_FALSE(settings.GetABLinePath("Pass").startsWith(QFileInfo(north).absolutePath()))
            << "a guideline would go into the field left";
        m_Light.m_features = nullptr;
    }
    TSystemSettingsProxy settings;
    settings.SetCFFRoot(QString());
    settings.SetActiveFieldPath(QString());
}

// --- What a field choice lets go of --------------------------------------------------

// The console's choice of a field lets go of what belonged to the field left: its job, its
// guideline, curve and pivot, and the guidance shapefiles named relative to it. A field
// whose name begins with the chosen one's ("North 2" beside "North") is another field.
TEST_F(TVerdaControllerTaskData, AChosenFieldLetsGoOfEverythingOfTheFieldLeft)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    // Compared as bare text, .../Home/North 2/Jobs/Wheat begins with .../Home/North and would pass
    // for a job of the chosen field. Only a comparison that includes the slash after North keeps
    // the two apart.
    const struct
    {
        const char *name;
        std::set<int> enabled;
        QString root;
        QString left;   // the field's folder below the drive
        std::function<void(TVerdaController &)> choose;
    } cases[] = {
        {"the console choosing North beside North 2", {}, QString(), "Clients/Acme/Home/North 2",
         [](TVerdaController &c) { c.SetActiveTaskData("Acme", "Home", "North"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectField();
        m_Light.m_features = Features({87}, c.enabled);
        TSystemSettingsProxy settings;
        settings.SetCFFRoot(c.root);
        const QString left = drive + c.left;
        ASSERT_TRUE(TestSupport::WriteFile(left + "/Jobs/Wheat/Wheat.ini", "[Job]\n"));
        settings.SetActiveFieldPath(left + "/" + QFileInfo(left).fileName() + ".ini");
        settings.SetActiveJobFolder(left + "/Jobs/Wheat");
        settings.SetActiveABLinePath(left + "/ABLines/Pass/Pass.ini");
        settings.SetActiveCurvePath(left + "/Curves/Bend/Bend.ini");
        settings.SetActivePivotPath(left + "/Pivots/Round/Round.ini");
        // These two are stored as bare names, so nothing in the value tells which field they
        // belong to; if kept, they would be looked up in the new one.
        settings.SetActiveOptimalLinesShapeFile(QStringLiteral("Best"));
        settings.SetActiveProjectLinesShapeFile(QStringLiteral("Tram"));
        m_Config.SetProfilePath(TConfigManager::JobProfile, left + "/Jobs/Wheat/Wheat.ini");

        c.choose(m_Light);
        EXPECT_FALSE(settings.GetActiveJobFolder().startsWith(left + "/")) << "the job left is restored in the new field";
        EXPECT_FALSE(m_Config.GetProfilePath(TConfigManager::JobProfile).startsWith(left + "/"))
            << "the job's parameters would be written into the field left";
        // Compared as std::string: a null and an empty QString both become "", and a failure
        // prints the path as plain text.
        for (const QString &path : {settings.GetActiveABLinePath(), settings.GetActiveCurvePath(),
                                    settings.GetActivePivotPath()})
            EXPECT_EQ(path.toStdString(), "");
        EXPECT_EQ(settings.GetActiveOptimalLinesShapeFile().toStdString(), "");
        EXPECT_EQ(settings.GetActiveProjectLinesShapeFile().toStdString(), "");
        m_Light.m_features = nullptr;
        // The case has put files on the drive, so both trees are removed before another case or
        // test can find them.
        QDir(drive + "Clients").removeRecursively();
        QDir(drive + TSystemSettings::TaskDataCffParentDir).removeRecursively();
    }
    // The settings outlive the proxy objects, so root, field and job folder are emptied by hand.
    TSystemSettingsProxy settings;
    settings.SetCFFRoot(QString());
    settings.SetActiveFieldPath(QString());
    settings.SetActiveJobFolder(QString());
}
