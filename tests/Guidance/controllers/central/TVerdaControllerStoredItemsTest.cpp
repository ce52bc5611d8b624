#include <QProcess>
#include "ControllerConsole.h"
#include "DriveWalkCases.h"
#include "TestSupport.h"

#include "FsyncSpy.h"

#include "RecordingSteering.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoundaryController.h"
#include "TControlledTrafficManager.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TRenameJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>

#include <functional>

#include <sys/stat.h>

#include <unistd.h>

namespace verda_controller_stored_items_test {

// Stored items on a console whose active field is Acme / North / Field1 on the internal
// drive, with the USB drive mounted under the test's system root.
class TVerdaControllerStoredItems : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        ActivateField();
        TSystemSettingsProxy settings;
        settings.SetActiveFieldPath(Internal("Clients/Acme/North/Field1/Field1.ini"));
        settings.SetActiveABLine(QStringLiteral("Line"));
        settings.SetActiveJobFolder(Internal("Clients/Acme/North/Field1/Jobs/Job1"));
        settings.SetActiveVehicle(QStringLiteral("Tractor"));
        settings.SetActiveImplement(QStringLiteral("Boom"));
        settings.SetActiveProjectLinesShapeFile(QStringLiteral("Tramlines"));
    }

    void TearDown() override
    {
        TSystemSettingsProxy settings;
        settings.SetActiveFieldPath(QString());
        settings.SetActiveABLine(QString());
        settings.SetActiveJobFolder(QString());
        settings.SetActiveVehicle(QString());
        settings.SetActiveProjectLinesShapeFile(QString());
        ControllerConsole::TearDown();
    }

    // The controller's initialisation names the brand's client and farm: the test's own
    // come after it.
    void ActivateField()
    {
        m_Config.SetParam(EParamID(12713), QStringLiteral("Acme"), false);
        m_Config.SetParam(EParamID(12714), QStringLiteral("North"), false);
        m_Config.SetParam(EParamID(12715), QStringLiteral("Field1"), false);
    }

    TVerdaController &BuildOnField()
    {
        TVerdaController &controller = Build({0});
        ActivateField();
        return controller;
    }

    QString Internal(const QString &relative) const { return QDir::cleanPath(m_Drive.path()) + "/" + relative; }
    QString USB(const QString &relative) const { return m_Temp.path() + "/root/media/usb/" + relative; }

    static QString Make(const QString &folder)
    {
        EXPECT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
        return folder;
    }
    static void Write(const QString &file, const QByteArray &content = "x")
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    static QStringList Entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    }
};

TEST_F(TVerdaControllerStoredItems, PathsAreClassifiedOnEitherDrive)
{
    struct SCase
    {
        const char *relative;
        int kind;
    };
    const SCase cases[] = {
        {"Clients/Acme/North/Field1/ABLines/Line", TVerdaController::ABLinePath},
        {"Clients/Acme/North/Field1/Curves/C", TVerdaController::CurvePath},
        {"Clients/Acme/North/Field1/Pivots/P", TVerdaController::PivotPath},
        {"Clients/Acme/North/Field1/Jobs/Job1", TVerdaController::JobPath},
        {"Vehicles/Tractor", TVerdaController::VehiclePath},
        {"Implements/Boom", TVerdaController::ImplementPath},
        {"Clients/Acme", TVerdaController::ClientPath},
        {"Clients/Acme/North", TVerdaController::FarmPath},
        {"Clients/Acme/North/Field1", TVerdaController::FieldPath},
        {"Boundaries/Field1", TVerdaController::BoundaryPath},
        {"Clients/Acme/North/Field1/OptimalLines/O", TVerdaController::OptimalLinesPath},
        {"Clients/Acme/North/Field1/ProjectLines/Tramlines", TVerdaController::ProjectLinesPath},
        {"Clients/Acme/North/Field1/ABLines/Line/Line.ini", TVerdaController::NoDataPath}, // too deep
        {"Clients/Acme/North/Field1/ABLines", TVerdaController::NoDataPath},               // too shallow
        {"Vehicles", TVerdaController::NoDataPath},
        {"Elsewhere/Tractor", TVerdaController::NoDataPath},
    };
    for (const SCase &test : cases) {
        SCOPED_TRACE(test.relative);
        EXPECT_EQ(TVerdaController::GetDataPathType(Internal(test.relative)), test.kind);
        EXPECT_EQ(TVerdaController::GetDataPathType(USB(test.relative)), test.kind);
        if (test.kind == TVerdaController::NoDataPath) {
            EXPECT_FALSE(TVerdaController::IsActiveDataPath(Internal(test.relative), true));
            EXPECT_FALSE(TVerdaController::IsActiveDataPath(USB(test.relative), false));
        }
    }
    EXPECT_EQ(TVerdaController::GetDataPathType(m_Temp.path() + "/Vehicles/Tractor"), TVerdaController::NoDataPath)
        << "on neither drive";
}

TEST_F(TVerdaControllerStoredItems, ADriveRootIsMatchedLiterally)
{
    // A mount path with characters that mean something in a pattern.
    const QString drive = Make(m_Drive.path() + "/drive.+(1)");
    qputenv("AGTERM_INTERNAL_DRIVE", drive.toLocal8Bit());
    EXPECT_EQ(TVerdaController::GetDataPathType(drive + "/Vehicles/Tractor"), TVerdaController::VehiclePath);
    EXPECT_EQ(TVerdaController::GetDataPathType(m_Drive.path() + "/driveX+(1)/Vehicles/Tractor"),
              TVerdaController::NoDataPath);
    EXPECT_EQ(TVerdaController::GetDataPathType(m_Drive.path() + "/driveee1/Vehicles/Tractor"),
              TVerdaController::NoDataPath);
}

TEST_F(TVerdaControllerStoredItems, TheItemInUseIsKnownByItsPlace)
{
    struct SCase
    {
        QString path;
        bool internalOnly;
        bool active;
    };
    const SCase cases[] = {
        {Internal("Clients/Acme/North/Field1/ABLines/Line"), true, true},
        {Internal("Clients/Acme/North/Field1/ABLines/Other"), true, false},
        {Internal("Clients/Acme/North/Field2/ABLines/Line"), true, false}, // another field's line
        {USB("Clients/Acme/North/Field1/ABLines/Line"), true, false},      // the internal drive's only
        {USB("Clients/Acme/North/Field1/ABLines/Line"), false, true},      // an import onto it
        {Internal("Clients/Acme/North/Field1/Jobs/Job1"), true, true},
        {Internal("Clients/Acme/North/Field1/ProjectLines/Tramlines"), true, true},
        {Internal("Vehicles/Tractor"), true, true},
        {Internal("Vehicles/Truck"), true, false},
        {Internal("Implements/Boom"), true, true},
        {Internal("Clients/Acme"), true, true},
        {Internal("Clients/Acme/North"), true, true},
        {Internal("Clients/Other/North"), true, false}, // the active farm's name under another client
        {Internal("Clients/Acme/North/Field1"), true, true},
        {Internal("Clients/Acme/South/Field1"), true, false}, // the field's name under another farm
        {USB("Clients/Acme/North/Field1"), false, true},
        {Internal("Boundaries/Field1"), true, true}, // a boundary named like the active field
        {USB("Boundaries/Field1"), false, true},
        {Internal("Boundaries/Field2"), true, false},
    };
    for (const SCase &test : cases) {
        SCOPED_TRACE(qPrintable(test.path + (test.internalOnly ? " internal" : " any")));
        EXPECT_EQ(TVerdaController::IsActiveDataPath(test.path, test.internalOnly), test.active);
    }
}

TEST_F(TVerdaControllerStoredItems, DeletionRemovesTheFolderAndStopsAtTheFirstFailure)
{
    TVerdaController &controller = BuildOnField();
    EXPECT_TRUE(controller.DeleteDataFolder(Internal("Vehicles/Missing")));

    // A link inside the item goes as a link; what it points at stays.
    const QString outside = Make(m_Temp.path() + "/system/Template");
    Write(outside + "/Template.ini");
    const QString item = Make(Internal("Implements/Old"));
    Write(item + "/Old.ini");
    ASSERT_TRUE(QFile::link(outside, item + "/Template"));
    ASSERT_TRUE(QFile::link(m_Temp.path() + "/gone", item + "/Dangling"));
    EXPECT_TRUE(controller.DeleteDataFolder(item));
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_TRUE(QFileInfo::exists(outside + "/Template.ini"));

    // An item folder that is itself a link is removed as the link.
    const QString linked = Internal("Implements/Factory");
    ASSERT_TRUE(QFile::link(outside, linked));
    EXPECT_TRUE(controller.DeleteDataFolder(linked));
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + "/Template.ini"));

    // A hidden entry is not listed, so its folder cannot be removed: the deletion stops
    // there and what comes after it stays.
    const QString job = Make(Internal("Clients/Acme/North/Field1/Jobs/Job2"));
    Write(job + "/a_first/.hidden");
    Write(job + "/a_first/coverage.cov");
    Write(job + "/b_later.ini");
    EXPECT_FALSE(controller.DeleteDataFolder(job));
    EXPECT_EQ(Entries(job), (QStringList {"a_first", "b_later.ini"}));
    EXPECT_EQ(Entries(job + "/a_first"), QStringList {".hidden"});

    if (geteuid() == 0)
        GTEST_SKIP() << "a write-protected folder does not protect against root";
    const QString locked = Make(job + "/0_locked");
    Write(locked + "/coverage.cov");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(controller.DeleteDataFolder(job));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Entries(job), (QStringList {"0_locked", "a_first", "b_later.ini"}));
}

// Items on the stick are renamed and deleted through the stick's walk: with a folder on the
// way a link elsewhere, nothing outside the stick is renamed or removed; on a plain stick,
// names with spaces and letters beyond ASCII, the item and the files it owns follow (a file
// that merely holds its name stays as it is), and no journal is left on either drive.
TEST_F(TVerdaControllerStoredItems, ItemsOnTheStickAreRenamedAndDeletedThroughItsWalkOnly)
{
    using DriveWalkCases::ELayout;
    TVerdaController &controller = BuildOnField();
    const QString stick = QDir::cleanPath(USB(QString()));
    const QString elsewhere = m_Temp.path() + "/elsewhere";
    const QString job = "Clients/Acme Farms/Nörd Feld/Jobs/Weizen 1";
    for (const ELayout layout : {ELayout::Plain, ELayout::FolderIsLink, ELayout::FolderAboveIsLink}) {
        for (const bool rename : {true, false}) {
            SCOPED_TRACE(std::string(DriveWalkCases::Name(layout)) + (rename ? ", renamed" : ", deleted"));
            QDir(stick).removeRecursively();
            QDir(elsewhere).removeRecursively();
            Write(USB(job + "/Weizen 1.ini"));
            Write(USB(job + "/Weizen 1_Weizen 1.cov"));
            Write(USB(job + "/notes.txt"), "the farmer's");
            DriveWalkCases::THostileDrive hostile(stick, elsewhere);
            // The item's folder, or the folder of the jobs, a link to a folder outside.
            ASSERT_TRUE(hostile.LayOut(layout, job + "/Weizen 1.ini"));
            bool done = false;
            {
                const TestSupport::DriveWatch watch({stick});
                QString reason;
                done = rename ? controller.RenameDataItem(USB(job), "Gerste 2", &reason)
                              : controller.DeleteDataFolder(USB(job));
            }
            hostile.ExpectNothingOutsideChanged();
            if (layout != ELayout::Plain) {
                if (rename)
                    EXPECT_FALSE(done);
                continue;
            }
            EXPECT_TRUE(done);
            const QString jobs = USB("Clients/Acme Farms/Nörd Feld/Jobs");
            EXPECT_EQ(Entries(jobs), rename ? QStringList {"Gerste 2"} : QStringList());
            if (rename)
                EXPECT_EQ(Entries(jobs + "/Gerste 2"),
                          (QStringList {"Gerste 2.ini", "Weizen 1_Weizen 1.cov", "notes.txt"}));
            EXPECT_EQ(Entries(stick), QStringList {"Clients"});
            EXPECT_FALSE(QFileInfo::exists(TRenameJournal::FilePath()));
        }
    }
}

// A rename on the stick reaches the stick as one on the internal drive reaches that: its
// journal on the stick itself, then the renamed folder's entry in its parent, then the files
// renamed in it, and the journal struck out last. Nothing of it is written on the console.
TEST_F(TVerdaControllerStoredItems, ARenameOnTheStickIsJournalledOnTheStickInOrder)
{
    TVerdaController &controller = BuildOnField();
    const QString stick = QDir::cleanPath(USB(QString()));
    const QString farm = USB("Clients/Acme/North");
    Write(farm + "/Feld 1/Feld 1.ini", "field");
    Write(farm + "/Feld 1/Boundaries/Feld 1/Feld 1.shp", "ring");
    const QString canonicalStick = QFileInfo(stick).canonicalFilePath();
    const QString canonicalFarm = QFileInfo(farm).canonicalFilePath();
    const QStringList internalBefore = Entries(m_Drive.path());
    FsyncSpy::Reset();
    {
        const TestSupport::DriveWatch watch({stick});
        QString reason;
        ASSERT_TRUE(controller.RenameDataItem(farm + "/Feld 1", "Süd", &reason)) << qPrintable(reason);
    }
    const QStringList synced = FsyncSpy::SyncedFiles();
    const int journalAt = synced.indexOf(canonicalStick + "/RenameJournal.ini");
    const int parentAt = synced.indexOf(canonicalFarm);
    const int renamedAt = synced.indexOf(canonicalFarm + "/Süd");
    const int struckAt = synced.lastIndexOf(canonicalStick);
    ASSERT_GE(journalAt, 0) << qPrintable(synced.join(", "));
    EXPECT_GT(parentAt, journalAt);
    EXPECT_GT(renamedAt, parentAt) << "the files renamed in the field";
    EXPECT_GT(struckAt, renamedAt) << "the journal struck out only after the rename is on the stick";
    EXPECT_EQ(Entries(farm), QStringList {"Süd"});
    EXPECT_EQ(Entries(farm + "/Süd"), (QStringList {"Boundaries", "Süd.ini"}));
    EXPECT_EQ(Entries(farm + "/Süd/Boundaries/Süd"), QStringList {"Süd.shp"});
    EXPECT_EQ(Entries(stick), QStringList {"Clients"}) << "the journal is gone";
    EXPECT_EQ(Entries(m_Drive.path()), internalBefore);
}

// A rename on the stick cut short (the power, or the stick pulled) is finished from the
// stick's journal when the stick comes again, at the start or when it is plugged in: the
// field is whole under one name. A stick away meanwhile leaves the console's drive as it was.
TEST_F(TVerdaControllerStoredItems, ARenameOnTheStickCutShortIsFinishedWhenTheStickComesAgain)
{
    const struct
    {
        const char *name;
        bool folderMoved;
        bool fileRenamed;
    } cuts[] = {
        {"cut after the journal", false, false},
        {"cut after the folder's rename", true, false},
        {"cut after the folder's rename and its own file's", true, true},
    };
    const QString stick = QDir::cleanPath(USB(QString()));
    const QString away = m_Temp.path() + "/pulled";
    const QString farm = USB("Clients/Acme/North");
    const SStoredRename rename {TVerdaController::FieldPath, farm + "/Feld 1", farm + "/Süd", "Feld 1", "Süd"};
    Build({0});
    for (const auto &cut : cuts) {
        for (const bool atTheStart : {true, false}) {
            SCOPED_TRACE(std::string(cut.name) + (atTheStart ? ", the stick in at the start" : ", plugged in"));
            QDir(stick).removeRecursively();
            const QString folder = cut.folderMoved ? rename.to : rename.from;
            Write(folder + "/" + (cut.fileRenamed ? "Süd" : "Feld 1") + ".ini", "field");
            Write(folder + "/FlagPoints.txt", "flags");
            Write(folder + "/Boundaries/Feld 1/Feld 1.shp", "ring");
            ASSERT_TRUE(TRenameJournal::Begin(rename, stick));
            const int logged = LogMessages("FinishInterruptedRename").size();

            // Pulled: a start without it changes nothing on the console and keeps the journal.
            ASSERT_TRUE(QDir().rename(stick, away));
            const QStringList internalBefore = Entries(m_Drive.path());
            Build({0});
            EXPECT_EQ(Entries(m_Drive.path()), internalBefore);
            EXPECT_EQ(LogMessages("FinishInterruptedRename").size(), logged);
            ASSERT_TRUE(QDir().rename(away, stick));

            if (atTheStart) {
                Build({0});
            } else {
                const TestSupport::DriveWatch watch({stick});
                m_Controller->FinishInterruptedStickRename();
            }
            const QString kept = cut.folderMoved ? "Süd" : "Feld 1";
            EXPECT_EQ(Entries(farm), QStringList {kept});
            QStringList found = Entries(farm + "/" + kept);
            QStringList expected {"Boundaries", "FlagPoints.txt", kept + ".ini"};
            found.sort();
            expected.sort();
            EXPECT_EQ(found, expected);
            EXPECT_EQ(TestSupport::ReadFile(farm + "/" + kept + "/" + kept + ".ini"), QByteArray("field"));
            EXPECT_EQ(Entries(farm + "/" + kept + "/Boundaries"), QStringList {kept});
            EXPECT_EQ(Entries(farm + "/" + kept + "/Boundaries/" + kept), QStringList {kept + ".shp"});
            EXPECT_EQ(Entries(stick), QStringList {"Clients"}) << "the journal is gone";
            EXPECT_TRUE(LogMessages("FinishInterruptedRename").mid(logged).join('\n').contains(
                cut.folderMoved ? "on the USB drive finished" : "the folder was never renamed"));
        }
    }
}

// A stick's journal that names no rename of an item on the stick, or that cannot be read
// without a link, is dropped with a line saying why, and nothing it names is renamed: no
// folder off the stick, none reached through a link on it.
TEST_F(TVerdaControllerStoredItems, ADamagedJournalOnTheStickIsDroppedAndNeverFollowedOffIt)
{
    TVerdaController &controller = BuildOnField();
    const QString stick = QDir::cleanPath(USB(QString()));
    const QString journal = TRenameJournal::FilePath(stick);
    const QString elsewhere = m_Temp.path() + "/elsewhere";
    const QString farm = USB("Clients/Acme/North");
    const QString internalFarm = Internal("Clients/Acme/North");
    // A sound journal's text, to put where the console does not look for one.
    const QString copy = elsewhere + "/journal.ini";
    const auto journalOf = [&](const SStoredRename &rename) {
        return TRenameJournal::Begin(rename, stick) && QDir().mkpath(elsewhere) && QFile::copy(journal, copy)
            && QFile::remove(journal);
    };
    const struct
    {
        const char *name;
        std::function<bool()> layOut;
        const char *reason;
    } cases[] = {
        {"torn", [&] { return TestSupport::WriteFile(journal, QByteArray()); }, "names no stored item"},
        {"naming a folder of the console's drive",
         [&] {
             return TRenameJournal::Begin({TVerdaController::FieldPath, internalFarm + "/Feld 1", internalFarm + "/Süd",
                                           "Feld 1", "Süd"}, stick);
         },
         "names no stored item"},
        {"naming a folder reached through a link on the stick",
         [&] {
             Write(elsewhere + "/North/Süd/Feld 1.ini", "outside");
             return QDir().mkpath(USB("Clients/Acme")) && QFile::link(elsewhere + "/North", farm)
                 && TRenameJournal::Begin({TVerdaController::FieldPath, farm + "/Feld 1", farm + "/Süd", "Feld 1",
                                           "Süd"}, stick);
         },
         "its new folder is missing"},
        {"a link to a journal elsewhere",
         [&] {
             Write(elsewhere + "/North/Süd/Feld 1.ini", "outside");
             return journalOf({TVerdaController::FieldPath, farm + "/Feld 1", farm + "/Süd", "Feld 1", "Süd"})
                 && QFile::link(copy, journal);
         },
         "is a link"},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(journal).constData(), 0600) == 0; }, "not a plain file"},
        {"naming an item that is gone",
         [&] {
             return TRenameJournal::Begin({TVerdaController::FieldPath, farm + "/Feld 1", farm + "/Süd", "Feld 1",
                                           "Süd"}, stick);
         },
         "its new folder is missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(stick).removeRecursively();
        QDir(elsewhere).removeRecursively();
        QDir(Internal("Clients")).removeRecursively();
        Write(internalFarm + "/Süd/Feld 1.ini", "internal");
        ASSERT_TRUE(QDir().mkpath(stick));
        ASSERT_TRUE(c.layOut());
        const QStringList outsideBefore = Entries(elsewhere + "/North/Süd");
        const int logged = LogMessages("FinishInterruptedRename").size();
        DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({journal}, [&] {
            const TestSupport::DriveWatch watch({stick});
            controller.FinishInterruptedStickRename();
            return true;
        });
        EXPECT_FALSE(TFileSystemHelper::ExistsBelow(stick, journal)) << "dropped";
        const QString lines = LogMessages("FinishInterruptedRename").mid(logged).join('\n');
        EXPECT_TRUE(lines.contains("on the USB drive dropped") && lines.contains(c.reason)) << qPrintable(lines);
        EXPECT_EQ(Entries(internalFarm + "/Süd"), QStringList {"Feld 1.ini"});
        EXPECT_EQ(Entries(elsewhere + "/North/Süd"), outsideBefore);
        if (QFileInfo::exists(copy))
            EXPECT_TRUE(QFileInfo(copy).isFile()) << "the journal a link pointed to stays";
    }
}

TEST_F(TVerdaControllerStoredItems, DeletingASelfPropelledSprayerTakesItsImplementAlong)
{
    TVerdaController &controller = BuildOnField();
    for (const QString name : {"Sprayer", "Tractor2"}) {
        QSettings profile(Internal("Vehicles/" + name + "/" + name + ".ini"), QSettings::IniFormat);
        profile.setValue("Parameters/12917", name == QLatin1String("Sprayer") ? 4 : 1);
        profile.sync();
        Write(Internal("Implements/" + name + "/" + name + ".ini"));
    }
    EXPECT_TRUE(controller.DeleteDataFolder(Internal("Vehicles/Sprayer")));
    EXPECT_TRUE(controller.DeleteDataFolder(Internal("Vehicles/Tractor2")));
    EXPECT_EQ(Entries(Internal("Vehicles")), QStringList());
    EXPECT_EQ(Entries(Internal("Implements")), QStringList {"Tractor2"});
}

TEST_F(TVerdaControllerStoredItems, DeletingAFieldOfTheActiveFarmRefreshesTheInactiveBoundaries)
{
    TVerdaController &controller = BuildOnField();
    TBoundaryController boundaries(nullptr);
    QSignalSpy cleared(&boundaries, &TBoundaryController::InactiveBoundaryChanged);
    Make(Internal("Clients/Acme/North/Field2/Boundaries"));
    Make(Internal("Clients/Other/East/Field3"));
    EXPECT_TRUE(controller.DeleteDataFolder(Internal("Clients/Acme/North/Field2")));
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(controller.DeleteDataFolder(Internal("Clients/Other/East/Field3")));
    EXPECT_TRUE(controller.DeleteDataFolder(Internal("Clients/Other")));
    EXPECT_EQ(cleared.count(), 1) << "neither another farm's field nor an inactive client";
}

TEST_F(TVerdaControllerStoredItems, UniqueNamesTakeTheNextFreeSuffix)
{
    const QString jobs = Make(Internal("Clients/Acme/North/Field1/Jobs"));
    Write(jobs + "/Job");
    EXPECT_EQ(TVerdaController::MakeUniqueFileName(jobs, "Job"), QStringLiteral("Job")) << "a file does not block";
    QFile::remove(jobs + "/Job");
    Make(jobs + "/Job");
    Make(jobs + "/Job_01");
    EXPECT_EQ(TVerdaController::MakeUniqueFileName(jobs, "Job"), QStringLiteral("Job_02"));
    for (int counter = 2; counter < 100; ++counter)
        Make(jobs + QString::asprintf("/Job_%.2i", counter));
    EXPECT_EQ(TVerdaController::MakeUniqueFileName(jobs, "Job"), QStringLiteral("Job_100"));

    Write(jobs + "/Export.csv");
    EXPECT_EQ(TVerdaController::MakeUniqueFilePath(jobs, "Export", ".csv"), jobs + "/Export_01.csv");
    Make(jobs + "/Export_01.csv");
    EXPECT_EQ(TVerdaController::MakeUniqueFilePath(jobs, "Export", ".csv"), jobs + "/Export_02.csv")
        << "a folder blocks a file path too";
}

TEST_F(TVerdaControllerStoredItems, NewNamesMustBeValidAndFree)
{
    Make(Internal("Clients/Acme/North/Field1/Jobs/Field 1"));
    Make(Internal("Clients/Acme/North/Field1/Curves/Curve A"));
    QString message = QStringLiteral("untouched");
    EXPECT_TRUE(TVerdaController::ValidateNewName(QStringLiteral("Field 1"), 3, &message));
    EXPECT_EQ(message, QStringLiteral("untouched"));
    EXPECT_FALSE(TVerdaController::ValidateNewName(QStringLiteral("Field 1"), 0, &message));
    EXPECT_EQ(message, QStringLiteral("'Field 1' already exists. Please enter a unique name."));
    EXPECT_FALSE(TVerdaController::ValidateNewName(QStringLiteral("a/b"), 10, &message));
    EXPECT_EQ(message, TFileSystemHelper::GetInvalidFileNameErrorMessage());
    EXPECT_FALSE(TVerdaController::ValidateNewName(QStringLiteral(".hidden"), 10, nullptr));

    m_Config.SetParam(EParamID(12730), 1, false); // adaptive curves
    EXPECT_TRUE(TVerdaController::NameExists(QStringLiteral("Curve A"), 1));
    EXPECT_FALSE(TVerdaController::NameExists(QStringLiteral("Curve B"), 1));
    EXPECT_TRUE(TVerdaController::NameExists(QStringLiteral("Curve B"), 2)) << "the field itself is tested";
    EXPECT_FALSE(TVerdaController::NameExists(QStringLiteral("Curve A"), 10));
}

TEST_F(TVerdaControllerStoredItems, AFolderRenameCarriesTheFilesNamedAfterItsItem)
{
    const QString jobs = Make(Internal("Clients/Acme/North/Field1/Jobs"));
    Write(jobs + "/Job A/Job A.ini");
    Write(jobs + "/Job A/Job A_boom1.cov");
    Write(jobs + "/Job A/Job A_Job A.cov");
    Write(jobs + "/Job A/notes.txt");
    Write(jobs + "/Job A/Sub/Job A.ini");
    Make(jobs + "/Job B"); // an empty folder gives way
    EXPECT_TRUE(TVerdaController::RenameDataFolder(jobs, "Job B", "Job A"));
    EXPECT_EQ(Entries(jobs), QStringList {"Job B"});
    EXPECT_EQ(Entries(jobs + "/Job B"),
              (QStringList {"Job A_Job A.cov", "Job B.ini", "Job B_boom1.cov", "Sub", "notes.txt"}));
    EXPECT_EQ(Entries(jobs + "/Job B/Sub"), QStringList {"Job A.ini"});

    Write(jobs + "/Job C/Job C.ini");
    EXPECT_FALSE(TVerdaController::RenameDataFolder(jobs, "Job C", "Job B")) << "a folder with content stays";
    EXPECT_TRUE(QFileInfo::exists(jobs + "/Job B/Job B.ini"));
    EXPECT_TRUE(QFileInfo::exists(jobs + "/Job C/Job C.ini"));
}

// A rename moves the files the console names after the item (its own files, a job's boom
// coverage and per-point data, a shapefile's parts) and no other, whatever the names hold:
// a name that is short, a digit, a word of the boom files' names or part of a fixed file
// name. So it does as the inventory renames it and as the start finishes a rename a cut
// left with its folder renamed and some of its files.
TEST_F(TVerdaControllerStoredItems, ARenameMovesExactlyTheFilesItsItemOwns)
{
    const QString field2 = QStringLiteral("Clients/Acme/North/Field2/");
    const struct
    {
        const char *name;
        int kind;
        QString folder; // the item's parent, below the drive
        const char *oldName;
        const char *newName;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"a job", TVerdaController::JobPath, field2 + "Jobs", "Wheat", "Barley",
         {"Wheat.ini", "Wheat.cov", "Wheat.gpq", "Wheat.cvj", "Wheat_boom1.cov", "Wheat_boom1.wl", "Wheat_PPD.pbz",
          "Wheat_PPD.ini", "Wheat_PPD_FullData.csv", "Wheat_Wheat.cov", "notes.txt"},
         {"Barley.ini", "Barley.cov", "Barley.gpq", "Barley.cvj", "Barley_boom1.cov", "Barley_boom1.wl",
          "Barley_PPD.pbz", "Barley_PPD.ini", "Barley_PPD_FullData.csv", "Wheat_Wheat.cov", "notes.txt"}},
        {"a job named with a digit", TVerdaController::JobPath, field2 + "Jobs", "2", "Barley",
         {"2.ini", "2.cov", "2_boom1.cov", "2_boom2.cov", "2_boom2.dfr", "2_boom12.cov", "2_PPD.pbz"},
         {"Barley.ini", "Barley.cov", "Barley_boom1.cov", "Barley_boom2.cov", "Barley_boom2.dfr",
          "Barley_boom12.cov", "Barley_PPD.pbz"}},
        {"a job named like the boom files", TVerdaController::JobPath, field2 + "Jobs", "boom", "Maize",
         {"boom.ini", "boom.cov", "boom_boom1.cov", "boom_boom2.cov", "boom_boom2.gpq"},
         {"Maize.ini", "Maize.cov", "Maize_boom1.cov", "Maize_boom2.cov", "Maize_boom2.gpq"}},
        {"a job named after its own boom file", TVerdaController::JobPath, field2 + "Jobs", "Oat_boom1", "Oat",
         {"Oat_boom1.ini", "Oat_boom1.cov", "Oat_boom1_boom1.cov"}, {"Oat.ini", "Oat.cov", "Oat_boom1.cov"}},
        {"a field named with a letter", TVerdaController::FieldPath, QStringLiteral("Clients/Acme/South"), "a", "b",
         {"a.ini", "FlagPoints.txt"}, {"b.ini", "FlagPoints.txt"}},
        {"a field named with part of a file's name", TVerdaController::FieldPath, QStringLiteral("Clients/Acme/South"),
         "Flag", "Pole", {"Flag.ini", "FlagPoints.txt"}, {"Pole.ini", "FlagPoints.txt"}},
        {"a field named like a file it holds", TVerdaController::FieldPath, QStringLiteral("Clients/Acme/South"),
         "FlagPoints", "Meadow", {"FlagPoints.ini", "FlagPoints.txt"}, {"Meadow.ini", "FlagPoints.txt"}},
        {"a new name that holds the old one", TVerdaController::FieldPath, QStringLiteral("Clients/Acme/South"),
         "North", "North 2", {"North.ini", "FlagPoints.txt"}, {"North 2.ini", "FlagPoints.txt"}},
        {"an old name that holds the new one", TVerdaController::FieldPath, QStringLiteral("Clients/Acme/South"),
         "North 2", "North", {"North 2.ini", "FlagPoints.txt"}, {"North.ini", "FlagPoints.txt"}},
        {"a guideline named with a letter", TVerdaController::ABLinePath, field2 + "ABLines", "a", "b", {"a.ini"},
         {"b.ini"}},
        {"a vehicle named like its sprayer's implement", TVerdaController::VehiclePath, QStringLiteral("Vehicles"),
         "S", "Truck", {"S.ini", "SPSprayerImplement.ini"}, {"Truck.ini", "SPSprayerImplement.ini"}},
        {"project lines and their offset lines", TVerdaController::ProjectLinesPath, field2 + "ProjectLines", "T",
         "Tram", {"T.shp", "T.dbf", "T.shx", "T.ini", "Tb.shp"}, {"Tram.shp", "Tram.dbf", "Tram.shx", "Tram.ini",
                                                                  "Tb.shp"}},
    };
    for (const auto &c : cases) {
        for (const bool resumed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (resumed ? ", finished at the start after a cut" : ""));
            QDir(Internal("Clients")).removeRecursively();
            QDir(Internal("Vehicles")).removeRecursively();
            const QString parent = Internal(c.folder);
            const QString from = parent + "/" + c.oldName;
            const QString to = parent + "/" + c.newName;
            // Cut after the folder's rename and its first file's.
            const QString folder = resumed ? to : from;
            for (const QString &file : c.before)
                Write(folder + "/" + file, file.toUtf8());
            if (resumed) {
                ASSERT_TRUE(QDir(folder).rename(c.before.first(), c.after.first()));
                ASSERT_TRUE(TRenameJournal::Begin({c.kind, from, to, c.oldName, c.newName}));
                Build({0});
            } else {
                QString reason;
                ASSERT_TRUE(BuildOnField().RenameDataItem(from, c.newName, &reason)) << qPrintable(reason);
            }
            EXPECT_EQ(Entries(parent), QStringList {c.newName});
            QStringList expected = c.after;
            expected.sort();
            EXPECT_EQ(Entries(to), expected);
            // Each file keeps its content under its new name.
            for (int i = 0; i < c.before.size(); ++i)
                EXPECT_EQ(TestSupport::ReadFile(to + "/" + c.after[i]), c.before[i].toUtf8()) << qPrintable(c.after[i]);
            EXPECT_FALSE(QFileInfo::exists(TRenameJournal::FilePath()));
        }
    }
}

TEST_F(TVerdaControllerStoredItems, RenamesAreRefusedWithTheirReason)
{
    m_Config.SetParam(EParamID(6581), true, false); // a simulated implement: its master switch is off
    TVerdaController &controller = BuildOnField();
    TRecordingSteering steering;
    TControlledTrafficManager lines;
    TSteeringAPI *ownSteering = controller.m_steeringAPI;
    TControlledTrafficManager *ownLines = controller.m_controlledTrafficManager;
    controller.m_steeringAPI = &steering;
    controller.m_controlledTrafficManager = &lines;

    QString reason = QStringLiteral("before");
    EXPECT_FALSE(controller.RenameDataItem(Internal("Vehicles/Missing"), "New", &reason));
    EXPECT_EQ(reason, QString());

    Make(Internal("Vehicles/Truck"));
    reason = QStringLiteral("before");
    EXPECT_FALSE(controller.RenameDataItem(Internal("Vehicles/Truck"), "../Escape", &reason));
    EXPECT_EQ(reason, QString());
    EXPECT_TRUE(QFileInfo::exists(Internal("Vehicles/Truck")));

    const QString tramlines = Make(Internal("Clients/Acme/North/Field1/ProjectLines/Other"));
    lines.m_Busy = true;
    EXPECT_FALSE(controller.RenameDataItem(tramlines, "New", &reason));
    EXPECT_EQ(reason, TSystemSettings::ProjectLinesFolder) << "in use or not";
    lines.m_Busy = false;

    const QString curve = Make(Internal("Clients/Acme/North/Field1/Curves/Bend"));
    TSystemSettingsProxy().SetActiveCurve(QStringLiteral("Bend"));
    steering.m_recording = true;
    EXPECT_FALSE(controller.RenameDataItem(curve, "New", &reason));
    EXPECT_EQ(reason, TSystemSettings::CurvesFolder);
    const QString optimal = Make(Internal("Clients/Acme/North/Field1/OptimalLines/Best"));
    TSystemSettingsProxy().SetActiveOptimalLinesShapeFile(QStringLiteral("Best"));
    EXPECT_FALSE(controller.RenameDataItem(optimal, "New", &reason));
    EXPECT_EQ(reason, TSystemSettings::OptimalLinesFolder);
    TSystemSettingsProxy().SetActiveOptimalLinesShapeFile(QString());
    Make(Internal("Clients/Acme"));
    EXPECT_FALSE(controller.RenameDataItem(Internal("Clients/Acme"), "Beta", &reason));
    EXPECT_EQ(reason, TSystemSettings::CurvesFolder) << "a curve being recorded keeps the client tree busy";
    steering.m_recording = false;

    const QString job = Make(Internal("Clients/Acme/North/Field1/Jobs/Job1"));
    controller.m_featureManager->GetDeviceLogic()->SetMasterSwitchOn(true);
    EXPECT_FALSE(controller.RenameDataItem(job, "Job9", &reason));
    EXPECT_EQ(reason, TSystemSettings::JobsFolder);
    EXPECT_EQ(Entries(Internal("Clients/Acme/North/Field1/Jobs")), QStringList {"Job1"});
    EXPECT_FALSE(controller.RenameDataItem(Internal("Clients/Acme"), "Beta", &reason));
    EXPECT_EQ(reason, TSystemSettings::JobsFolder) << "the busy test of the client tree";
    controller.m_featureManager->GetDeviceLogic()->SetMasterSwitchOn(false);

    Make(Internal("Boundaries/Field1"));
    reason = QStringLiteral("before");
    EXPECT_FALSE(controller.RenameDataItem(Internal("Boundaries/Field1"), "Field9", &reason));
    EXPECT_EQ(reason, QStringLiteral("before"));

    controller.m_steeringAPI = ownSteering;
    controller.m_controlledTrafficManager = ownLines;
}

TEST_F(TVerdaControllerStoredItems, AFieldRenameTakesItsBoundariesAndWhenActiveItsZones)
{
    m_Config.SetParam(EParamID(6581), true, false);
    TVerdaController &controller = BuildOnField();
    TBoundaryController boundaries(nullptr);
    QSignalSpy cleared(&boundaries, &TBoundaryController::InactiveBoundaryChanged);

    const QString farm = Internal("Clients/Acme/North");
    Write(farm + "/Field2/Boundaries/Field2/Field2.shp");
    Write(farm + "/Field2/Zones/Field2/Field2.shp");
    QString reason;
    EXPECT_TRUE(controller.RenameDataItem(farm + "/Field2", "Meadow", &reason));
    EXPECT_EQ(Entries(farm + "/Meadow/Boundaries"), QStringList {"Meadow"});
    EXPECT_EQ(Entries(farm + "/Meadow/Boundaries/Meadow"), QStringList {"Meadow.shp"});
    EXPECT_EQ(Entries(farm + "/Meadow/Zones"), QStringList {"Field2"}) << "an inactive field's zones stay";
    EXPECT_EQ(cleared.count(), 1);

    Write(farm + "/Field1/Boundaries/Field1/Field1.shp");
    Write(farm + "/Field1/Zones/Field1/Field1.shp");
    EXPECT_TRUE(controller.RenameDataItem(farm + "/Field1", "Home", &reason)) << qPrintable(reason);
    EXPECT_EQ(Entries(farm), (QStringList {"Home", "Meadow"}));
    EXPECT_EQ(Entries(farm + "/Home/Boundaries"), QStringList {"Home"});
    EXPECT_EQ(Entries(farm + "/Home/Zones"), QStringList {"Home"});
    EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString(), QStringLiteral("Home"));
}

// The open job moves with the field, farm or client renamed around it, and stays where it
// is when another is renamed: bound to its old path, it would be written under the old
// name again.
TEST_F(TVerdaControllerStoredItems, RenamingTheActiveFieldMovesItsOpenJobWithIt)
{
    m_Config.SetParam(EParamID(6581), true, false);
    TVerdaController &controller = BuildOnField();
    TSystemSettingsProxy settings;
    const QString clients = Internal("Clients");
    Write(clients + "/Acme/North/Field1/Jobs/Job1/Job1.ini");
    Write(clients + "/Acme/North/Field2/Jobs/Other/Other.ini");
    const struct
    {
        const char *renamed;
        const char *newName;
        const char *jobAfter;
    } cases[] = {
        {"Acme/North/Field2", "Meadow", "Acme/North/Field1/Jobs/Job1"},
        {"Acme/North/Field1", "Home", "Acme/North/Home/Jobs/Job1"},
        {"Acme/North", "South", "Acme/South/Home/Jobs/Job1"},
        {"Acme", "Zenith", "Zenith/South/Home/Jobs/Job1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.renamed);
        QString reason;
        ASSERT_TRUE(controller.RenameDataItem(clients + "/" + c.renamed, c.newName, &reason)) << qPrintable(reason);
        const QString job = clients + "/" + c.jobAfter;
        EXPECT_EQ(settings.GetActiveJobFolder(), job);
        EXPECT_TRUE(QFileInfo::exists(job + "/Job1.ini"));
        EXPECT_FALSE(QFileInfo::exists(clients + "/" + c.renamed)) << "something is written under the old name";
    }
}

TEST_F(TVerdaControllerStoredItems, AnItemInUseIsRenamedAndActiveAgainUnderItsNewName)
{
    m_Config.SetParam(EParamID(6581), true, false);
    {
        QSettings vehicle(Internal("Vehicles/Tractor/Tractor.ini"), QSettings::IniFormat);
        vehicle.setValue("Parameters/13001", 2.5);
        QSettings implement(Internal("Implements/Boom/Boom.ini"), QSettings::IniFormat);
        implement.setValue("Parameters/6571", 2);
    }
    Write(Internal("Clients/Acme/North/Field1/ABLines/Line/Line.ini"));
    TVerdaController &controller = BuildOnField();
    TSystemSettingsProxy settings;
    settings.SetActiveVehicle(QStringLiteral("Tractor"));
    settings.SetActiveImplement(QStringLiteral("Boom"));
    m_Config.SetProfilePath(TConfigManager::VehicleProfile, Internal("Vehicles/Tractor/Tractor.ini"));
    m_Config.SetProfilePath(TConfigManager::ImplementProfile, Internal("Implements/Boom/Boom.ini"));

    QString reason = QStringLiteral("before");
    EXPECT_TRUE(controller.RenameDataItem(Internal("Vehicles/Tractor"), "Truck", &reason));
    EXPECT_EQ(reason, QString());
    EXPECT_EQ(settings.GetActiveVehicle(), QStringLiteral("Truck"));
    EXPECT_EQ(m_Config.GetProfilePath(TConfigManager::VehicleProfile), Internal("Vehicles/Truck/Truck.ini"));
    EXPECT_EQ(m_Config.GetParam(EParamID(13001)).toDouble(), 2.5);

    EXPECT_TRUE(controller.RenameDataItem(Internal("Implements/Boom"), "Wide boom", &reason));
    EXPECT_EQ(settings.GetActiveImplement(), QStringLiteral("Wide boom"));
    EXPECT_EQ(m_Config.GetProfilePath(TConfigManager::ImplementProfile),
              Internal("Implements/Wide boom/Wide boom.ini"));
    EXPECT_EQ(m_Config.GetParam(EParamID(6571)).toInt(), 2);

    EXPECT_TRUE(controller.RenameDataItem(Internal("Clients/Acme/North/Field1/ABLines/Line"), "Headland", &reason));
    EXPECT_EQ(settings.GetActiveABLine(), QStringLiteral("Headland"));
    EXPECT_EQ(Entries(Internal("Clients/Acme/North/Field1/ABLines/Headland")), QStringList {"Headland.ini"});
}

// What names a path inside the active field: the settings' paths, the profiles bound to
// its files and the name parameters. Each follows a rename of the field, its farm or its
// client; a holder left behind writes the old name's folders anew (the field's flag points,
// its boundaries, the AB line at shutdown).
TEST_F(TVerdaControllerStoredItems, EveryHolderOfAPathInTheActiveFieldFollowsItsRename)
{
    m_Config.SetParam(EParamID(6581), true, false);
    TVerdaController &controller = BuildOnField();
    TSystemSettingsProxy settings;
    const QString clients = Internal("Clients");
    Write(clients + "/Acme/North/Field1/Field1.ini");
    Write(clients + "/Acme/North/Field1/FlagPoints.txt");
    Write(clients + "/Acme/North/Field1/Jobs/Job1/Job1.ini");
    Write(clients + "/Acme/North/Field1/ABLines/Line/Line.ini");
    Write(clients + "/Acme/North/Field1/Curves/Bend/Bend.crv");
    Write(clients + "/Acme/North/Field1/Pivots/Round/Round.ini");
    settings.SetActiveCurve(QStringLiteral("Bend"));
    settings.SetActivePivot(QStringLiteral("Round"));
    m_Config.SetProfilePath(TConfigManager::FieldProfile, settings.GetActiveFieldPath());
    m_Config.SetProfilePath(TConfigManager::JobProfile, settings.GetActiveJobPath());
    const struct
    {
        const char *renamed;
        const char *newName;
        const char *field;
        const char *fieldFile;
        EParamID param;
    } cases[] = {
        {"Acme/North/Field1", "Home", "Acme/North/Home", "Home.ini", EParamID(12715)},
        {"Acme/North", "South", "Acme/South/Home", "Home.ini", EParamID(12714)},
        {"Acme", "Zenith", "Zenith/South/Home", "Home.ini", EParamID(12713)},
        // A new name that holds the old one.
        {"Zenith/South/Home", "Homestead", "Zenith/South/Homestead", "Homestead.ini", EParamID(12715)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.renamed);
        QString reason;
        ASSERT_TRUE(controller.RenameDataItem(clients + "/" + c.renamed, c.newName, &reason)) << qPrintable(reason);
        const QString field = clients + "/" + c.field;
        EXPECT_EQ(settings.GetActiveFieldPath(), field + "/" + c.fieldFile);
        EXPECT_TRUE(QFileInfo::exists(settings.GetActiveFieldPath()));
        EXPECT_EQ(settings.GetActiveFlagPointsFilePath(), field + "/FlagPoints.txt");
        EXPECT_EQ(settings.GetActiveJobFolder(), field + "/Jobs/Job1");
        EXPECT_EQ(settings.GetActiveCoveragePath(), field + "/Jobs/Job1/Job1" + TSystemSettings::CoverageExtension);
        EXPECT_EQ(settings.GetActivePerPointDataJobPath(), field + "/Jobs/Job1/Job1_PPD" + TSystemSettings::PbzExtension);
        EXPECT_EQ(settings.GetActiveABLinePath(), field + "/ABLines/Line/Line.ini");
        EXPECT_EQ(settings.GetActiveCurvePath(), field + "/Curves/Bend/Bend.crv");
        EXPECT_EQ(settings.GetActivePivotPath(), field + "/Pivots/Round/Round.ini");
        EXPECT_EQ(m_Config.GetProfilePath(TConfigManager::FieldProfile), settings.GetActiveFieldPath());
        EXPECT_EQ(m_Config.GetProfilePath(TConfigManager::JobProfile), field + "/Jobs/Job1/Job1.ini");
        EXPECT_EQ(m_Config.GetParam(c.param).toString(), QString::fromLatin1(c.newName));
        EXPECT_TRUE(controller.IsActiveDataPath(field, true)) << "the renamed field is the one in use";
        // What the console stores as it goes and at its end lands under the new name.
        TVerdaController::StoreFlagPoints();
        controller.StoreActiveData();
        EXPECT_FALSE(QFileInfo::exists(clients + "/" + c.renamed)) << "something is written under the old name";
        EXPECT_FALSE(QFileInfo::exists(TRenameJournal::FilePath())) << "the rename is left open";
    }
    // The settings file itself names the new paths for the next start.
    const QSettings stored(m_Drive.filePath(TSystemSettingsProxy::SettingsFileName), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Active/FieldPath").toString(), clients + "/Zenith/South/Homestead/Homestead.ini");
    EXPECT_EQ(stored.value("Active/JobFolder").toString(), clients + "/Zenith/South/Homestead/Jobs/Job1");
    EXPECT_EQ(stored.value("Active/ABLinePath").toString(), clients + "/Zenith/South/Homestead/ABLines/Line/Line.ini");
}

// Without an open job the field's other holders follow all the same, and no job is made
// up: the settings name none afterwards either.
TEST_F(TVerdaControllerStoredItems, ARenameWithoutAnOpenJobMovesTheFieldsHoldersAndOpensNoJob)
{
    m_Config.SetParam(EParamID(6581), true, false);
    TVerdaController &controller = BuildOnField();
    TSystemSettingsProxy settings;
    settings.SetActiveJobFolder(QString());
    const QString farm = Internal("Clients/Acme/North");
    Write(farm + "/Field1/Field1.ini");
    Write(farm + "/Field1/ABLines/Line/Line.ini");
    QString reason;
    ASSERT_TRUE(controller.RenameDataItem(farm + "/Field1", "Home", &reason)) << qPrintable(reason);
    EXPECT_EQ(settings.GetActiveJobFolder(), QString());
    EXPECT_EQ(settings.GetActiveFieldPath(), farm + "/Home/Home.ini");
    EXPECT_EQ(settings.GetActiveABLinePath(), farm + "/Home/ABLines/Line/Line.ini");
    EXPECT_FALSE(QFileInfo::exists(farm + "/Field1"));
    EXPECT_FALSE(QFileInfo::exists(farm + "/Home/Jobs"));
}

// The order in which the rename reaches the medium: its journal, then the renamed folder's
// entry in its parent and the files renamed in it, and only then the settings that name the
// new path. A settings file synced before the folder's entry would, after a power cut,
// name a folder that is not there: a new, empty job opened in place of the worked one.
TEST_F(TVerdaControllerStoredItems, ARenameReachesTheMediumBeforeTheSettingsNameTheNewPath)
{
    m_Config.SetParam(EParamID(6581), true, false);
    TVerdaController &controller = BuildOnField();
    const QString farm = Internal("Clients/Acme/North");
    Write(farm + "/Field1/Field1.ini");
    Write(farm + "/Field1/Jobs/Job1/Job1.ini");
    const QString canonicalFarm = QFileInfo(farm).canonicalFilePath();
    const QString journal = QFileInfo(m_Drive.path()).canonicalFilePath() + "/RenameJournal.ini";
    const QString settingsFile = QFileInfo(m_Drive.filePath(TSystemSettingsProxy::SettingsFileName)).canonicalFilePath();
    FsyncSpy::Reset();
    QString reason;
    ASSERT_TRUE(controller.RenameDataItem(farm + "/Field1", "Home", &reason));
    const QStringList synced = FsyncSpy::SyncedFiles();
    const int journalAt = synced.indexOf(journal);
    const int parentAt = synced.indexOf(canonicalFarm);
    const int renamedAt = synced.indexOf(canonicalFarm + "/Home");
    const int settingsAt = synced.indexOf(settingsFile, std::max(parentAt, 0));
    ASSERT_GE(parentAt, 0) << "the farm folder never reached the medium: " << qPrintable(synced.join(", "));
    EXPECT_GE(journalAt, 0);
    EXPECT_LT(journalAt, parentAt);
    EXPECT_GT(renamedAt, parentAt) << "the files renamed in the field";
    EXPECT_GT(settingsAt, renamedAt) << "the settings name the new path only after it is on the medium";
    EXPECT_LT(synced.lastIndexOf(settingsFile, parentAt), 0) << "no settings write between journal and rename";
}

// A power cut in the middle of a rename leaves its journal on the drive: the next start
// finishes the rename where the folder had reached the medium under its new name (the
// files in it, the settings, the parameters) and leaves everything under the old name
// where it had not. Either way one name holds the field whole, and the journal is gone.
TEST_F(TVerdaControllerStoredItems, AStartFinishesAnInterruptedRenameOrDropsIt)
{
    const struct
    {
        const char *name;
        bool folderMoved;
        bool filesRenamed;
        bool settingsFollowed;
        const char *newName;
    } cases[] = {
        {"cut before the folder's entry reached the medium", false, false, false, "Home"},
        {"cut after the folder, before the files in it", true, false, false, "Home"},
        {"cut after the files, before the settings", true, true, false, "Home"},
        {"cut after the settings, before the journal was struck out", true, true, true, "Home"},
        {"a new name that holds the old one, cut after the files", true, true, false, "Field10"},
    };
    const QString farm = Internal("Clients/Acme/North");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString newName = QString::fromLatin1(c.newName);
        QDir(Internal("Clients")).removeRecursively();
        const QString folder = farm + "/" + (c.folderMoved ? newName : QStringLiteral("Field1"));
        const QString named = c.filesRenamed ? newName : QStringLiteral("Field1");
        Write(folder + "/" + named + ".ini", "field");
        Write(folder + "/Jobs/Job1/Job1.ini", "job");
        Write(folder + "/Boundaries/Boundaries.shp", "ring");
        const SStoredRename rename {TVerdaController::FieldPath, farm + "/Field1", farm + "/" + newName,
                                    QStringLiteral("Field1"), newName};
        ASSERT_TRUE(TRenameJournal::Begin(rename));
        TSystemSettingsProxy settings;
        const QString field = farm + "/" + (c.settingsFollowed ? newName : QStringLiteral("Field1"));
        settings.SetActiveFieldPath(field + "/" + (c.settingsFollowed ? newName : QStringLiteral("Field1")) + ".ini");
        settings.SetActiveJobFolder(field + "/Jobs/Job1");
        settings.SetActiveABLine(QString());

        Build({0});
        const QString kept = farm + "/" + (c.folderMoved ? newName : QStringLiteral("Field1"));
        const QString keptName = c.folderMoved ? newName : QStringLiteral("Field1");
        EXPECT_EQ(Entries(farm), QStringList {keptName});
        QStringList expected {"Boundaries", "Jobs", keptName + ".ini"};
        QStringList found = Entries(kept);
        expected.sort();
        found.sort();
        EXPECT_EQ(found, expected);
        EXPECT_EQ(TestSupport::ReadFile(kept + "/" + keptName + ".ini"), QByteArray("field"));
        EXPECT_EQ(settings.GetActiveFieldPath(), kept + "/" + keptName + ".ini");
        EXPECT_EQ(settings.GetActiveJobFolder(), kept + "/Jobs/Job1");
        EXPECT_TRUE(QFileInfo::exists(settings.GetActiveJobPath()));
        EXPECT_FALSE(QFileInfo::exists(TRenameJournal::FilePath()));
    }
}

// A journal that names no rename of a stored item's folder (torn by a cut, or naming a
// folder elsewhere) is removed at the start and changes nothing: the start renames files
// only in a folder that a rename of the console's own left behind.
TEST_F(TVerdaControllerStoredItems, ARenameJournalThatNamesNoStoredItemIsRemovedAndChangesNothing)
{
    const QString outside = m_Temp.path() + "/outside";
    const QString farm = Internal("Clients/Acme/North");
    // Another farm's field of the new name, as the start would find it after a move there.
    const QString south = Internal("Clients/Acme/South");
    const struct
    {
        const char *name;
        SStoredRename rename;
    } cases[] = {
        {"outside the drive", {TVerdaController::FieldPath, outside + "/Field1", outside + "/Home", "Field1", "Home"}},
        {"another parent", {TVerdaController::FieldPath, farm + "/Field1", south + "/Home", "Field1", "Home"}},
        {"a name its path does not end in", {TVerdaController::FieldPath, farm + "/Field1", farm + "/Home", "Field1",
                                             "Other"}},
        {"another kind", {TVerdaController::JobPath, farm + "/Field1", farm + "/Home", "Field1", "Home"}},
        {"a path that climbs", {TVerdaController::FieldPath, farm + "/../North/Field1", farm + "/../North/Home",
                                "Field1", "Home"}},
    };
    TSystemSettingsProxy settings;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Internal("Clients")).removeRecursively();
        QDir(outside).removeRecursively();
        Write(outside + "/Home/Field1.ini", "outside");
        Write(farm + "/Home/Field1.ini", "field");
        Write(south + "/Home/Field1.ini", "south");
        settings.SetActiveFieldPath(farm + "/Field1/Field1.ini");
        ASSERT_TRUE(TRenameJournal::Begin(c.rename));
        Build({0});
        EXPECT_FALSE(QFileInfo::exists(TRenameJournal::FilePath()));
        // Dropped, and the log says so with its reason.
        EXPECT_TRUE(LogMessages("FinishInterruptedRename").join('\n').contains("names no stored item"));
        EXPECT_EQ(Entries(outside + "/Home"), QStringList {"Field1.ini"});
        EXPECT_EQ(Entries(farm + "/Home"), QStringList {"Field1.ini"});
        EXPECT_EQ(Entries(south + "/Home"), QStringList {"Field1.ini"});
        EXPECT_EQ(settings.GetActiveFieldPath(), farm + "/Field1/Field1.ini");
    }
    // Torn: nothing to read.
    ASSERT_TRUE(TestSupport::WriteFile(TRenameJournal::FilePath(), QByteArray()));
    Build({0});
    EXPECT_FALSE(QFileInfo::exists(TRenameJournal::FilePath()));
    EXPECT_EQ(settings.GetActiveFieldPath(), farm + "/Field1/Field1.ini");
}

// --- Names too long for an item's files, and renames taken back -------------------------

namespace {

// Every entry below folder with its content: what a rename must leave whole.
QStringList Tree(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info(entry);
        entries.append(entry.mid(folder.size()) + (info.isDir() ? QString("/")
                                                                 : ": " + QString::fromLatin1(TestSupport::ReadFile(entry).toHex())));
    }
    entries.sort();
    return entries;
}

// A job's files as the console names them: 13 of them, the boom files' names 10 bytes
// longer than the job's.
QStringList JobFiles(const QString &name)
{
    QStringList files;
    for (const char *suffix : {".ini", ".cov", ".dfr", ".gpq", ".wl", "_PPD.pbz", "_boom1.cov", "_boom1.dfr",
                               "_boom1.gpq", "_boom2.cov", "_boom2.dfr", "_boom2.gpq", ".cvj"})
        files << name + QLatin1String(suffix);
    return files;
}

} // namespace

// Every name a rename gives is checked before its first step, in bytes as the drive counts
// them: a job's boom files past 255 bytes refuse the job's rename, a field's or farm's
// folder and files that all fit take it whole, and on either drive a refusal leaves every
// file where it was, no journal, and the reason for the inventory's message.
TEST_F(TVerdaControllerStoredItems, ANameTooLongForAnyOwnedFileIsRefusedBeforeAnythingMoves)
{
    TVerdaController &controller = BuildOnField();
    const QString letters250(250, QLatin1Char('a'));
    const QString twoByteLetters(128, QChar(0x00e9)); // 128 letters, 256 bytes
    const struct
    {
        const char *name;
        QString item;   // below the drive
        QStringList files;
        QString newName;
        bool refused;
    } cases[] = {
        {"a job of 250 letters", "Clients/Acme/South/Field2/Jobs/Wheat", JobFiles("Wheat"), letters250, true},
        {"a job whose boom files just fit", "Clients/Acme/South/Field2/Jobs/Wheat", JobFiles("Wheat"),
         QString(245, QLatin1Char('b')), false},
        {"a field of 250 letters", "Clients/Acme/South/Field2",
         {"Field2.ini", "FlagPoints.txt", "Boundaries/Field2/Field2.shp", "Boundaries/Field2/Field2.dbf"}, letters250,
         false},
        {"a field of 252 letters", "Clients/Acme/South/Field2", {"Field2.ini", "FlagPoints.txt"},
         QString(252, QLatin1Char('c')), true},
        {"a field of 128 two-byte letters", "Clients/Acme/South/Field2", {"FlagPoints.txt"}, twoByteLetters, true},
        {"a farm of 250 letters", "Clients/Acme/South", {"Field2/Field2.ini", "Field2/Jobs/Wheat/Wheat.ini"},
         letters250, false},
        {"a farm of 256 letters", "Clients/Acme/South", {"Field2/Field2.ini"}, QString(256, QLatin1Char('d')), true},
    };
    for (const auto &c : cases) {
        for (const bool onStick : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onStick ? ", on the stick" : ", on the internal drive"));
            const QString root = onStick ? QDir::cleanPath(USB(QString())) : QDir::cleanPath(m_Drive.path());
            QDir(root + "/Clients").removeRecursively();
            const QString item = root + "/" + c.item;
            for (const QString &file : c.files)
                Write(item + "/" + file, file.toUtf8());
            const QStringList before = Tree(root + "/Clients");
            QString reason = QStringLiteral("before");
            const bool renamed = controller.RenameDataItem(item, c.newName, &reason);
            EXPECT_EQ(renamed, !c.refused) << qPrintable(reason);
            EXPECT_FALSE(TRenameJournal::Exists(onStick ? root : QString()));
            if (c.refused) {
                EXPECT_EQ(reason.toStdString(), TRenameJournal::NameTooLongReason.toStdString());
                EXPECT_EQ(Tree(root + "/Clients"), before) << "something moved";
                continue;
            }
            const QString moved = QFileInfo(item).path() + "/" + c.newName;
            const QString oldName = QFileInfo(item).fileName();
            for (const QString &file : c.files) {
                QString now = file;
                if (!file.contains('/') || file.startsWith("Boundaries/"))
                    now.replace(oldName, c.newName);
                EXPECT_EQ(TestSupport::ReadFile(moved + "/" + now), file.toUtf8()) << qPrintable(now);
            }
        }
    }
}

// A step past the folder's that fails (here a file's new name taken by a folder the
// farmer put there) takes the rename back through the journal: on either drive every
// file is back under its old name, nothing stays journalled, the settings name the item
// where it is, and the reason says the rename was taken back, not that the item is in use.
TEST_F(TVerdaControllerStoredItems, ARenameWhoseLaterStepFailsIsTakenBackWhole)
{
    m_Config.SetParam(EParamID(6581), true, false); // a simulated implement: its master switch is off
    TVerdaController &controller = BuildOnField();
    for (const bool onStick : {false, true}) {
        for (const bool active : {false, true}) {
            if (onStick && active)
                continue;
            SCOPED_TRACE(std::string(onStick ? "on the stick" : "on the internal drive") + (active ? ", in use" : ""));
            const QString root = onStick ? QDir::cleanPath(USB(QString())) : QDir::cleanPath(m_Drive.path());
            QDir(root + "/Clients").removeRecursively();
            const QString jobs = root + "/Clients/Acme/North/" + (active ? "Field1" : "Field2") + "/Jobs";
            const QString job = jobs + "/Job1";
            for (const QString &file : JobFiles("Job1"))
                Write(job + "/" + file, file.toUtf8());
            Make(job + "/Barley_boom2.cov");
            TSystemSettingsProxy settings;
            settings.SetActiveJobFolder(Internal("Clients/Acme/North/Field1/Jobs/Job1"));
            settings.SetActiveJob(QStringLiteral("Job1"));
            const QStringList before = Tree(root + "/Clients");
            QString reason;
            EXPECT_FALSE(controller.RenameDataItem(job, "Barley", &reason));
            EXPECT_EQ(reason.toStdString(), TRenameJournal::UndoneReason.toStdString());
            EXPECT_EQ(Entries(jobs), QStringList {"Job1"});
            if (!active)
                EXPECT_EQ(Tree(root + "/Clients"), before);
            for (const QString &file : JobFiles("Job1"))
                EXPECT_TRUE(QFileInfo::exists(job + "/" + file)) << qPrintable(file);
            EXPECT_FALSE(TRenameJournal::Exists(onStick ? root : QString()));
            EXPECT_EQ(settings.GetActiveJobFolder().toStdString(),
                      Internal("Clients/Acme/North/Field1/Jobs/Job1").toStdString());
        }
    }
}

// The files of a job named like the boom file of another's name ("Oat" beside
// "Oat_boom1.cov", its first boom's coverage) are renamed in the order their names allow:
// renamed "Oat_boom1", the boom file moves on before the job's own coverage takes its name.
TEST_F(TVerdaControllerStoredItems, AJobBesideItsBoomFilesNameKeepsEachFilesContent)
{
    TVerdaController &controller = BuildOnField();
    const QStringList before {"Oat.ini", "Oat.cov", "Oat_boom1.cov", "Oat_boom1.gpq", "Oat_boom2.cov"};
    const QStringList after {"Oat_boom1.ini", "Oat_boom1.cov", "Oat_boom1_boom1.cov", "Oat_boom1_boom1.gpq",
                             "Oat_boom1_boom2.cov"};
    for (const bool onStick : {false, true}) {
        SCOPED_TRACE(onStick ? "on the stick" : "on the internal drive");
        const QString root = onStick ? QDir::cleanPath(USB(QString())) : QDir::cleanPath(m_Drive.path());
        QDir(root + "/Clients").removeRecursively();
        const QString jobs = root + "/Clients/Acme/South/Field2/Jobs";
        for (const QString &file : before)
            Write(jobs + "/Oat/" + file, file.toUtf8());
        QString reason;
        ASSERT_TRUE(controller.RenameDataItem(jobs + "/Oat", "Oat_boom1", &reason)) << qPrintable(reason);
        QStringList expected = after;
        expected.sort();
        EXPECT_EQ(Entries(jobs + "/Oat_boom1"), expected);
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ(TestSupport::ReadFile(jobs + "/Oat_boom1/" + after[i]), before[i].toUtf8()) << qPrintable(after[i]);
    }
}

// A rename left half by an earlier console (its folder and short files under a name its
// boom files cannot take, the journal standing) is taken back at the start, on the
// internal drive and on the stick: the log says it was taken back, never "finished", the
// job is whole under its old name and no journal stays.
TEST_F(TVerdaControllerStoredItems, AHalfRenameThatCannotBeFinishedIsTakenBackAtTheStart)
{
    const QString longName(250, QLatin1Char('a'));
    for (const bool onStick : {false, true}) {
        SCOPED_TRACE(onStick ? "on the stick" : "on the internal drive");
        const QString root = onStick ? QDir::cleanPath(USB(QString())) : QDir::cleanPath(m_Drive.path());
        QDir(root + "/Clients").removeRecursively();
        const QString jobs = root + "/Clients/Acme/South/Field2/Jobs";
        const QStringList files = JobFiles("Wheat");
        for (const QString &file : files)
            Write(jobs + "/Wheat/" + file, file.toUtf8());
        const QStringList before = Tree(jobs);
        // As the old console left it: the folder and the names that fit moved.
        ASSERT_TRUE(QDir(jobs).rename("Wheat", longName));
        for (const QString &file : files) {
            const QString renamed = QString(file).replace("Wheat", longName);
            if (QFile::encodeName(renamed).size() <= 255)
                ASSERT_TRUE(QDir(jobs + "/" + longName).rename(file, renamed));
        }
        const SStoredRename rename {TVerdaController::JobPath, jobs + "/Wheat", jobs + "/" + longName,
                                    QStringLiteral("Wheat"), longName};
        ASSERT_TRUE(TRenameJournal::Begin(rename, onStick ? root : QString()));
        const int logged = LogMessages("FinishInterruptedRename").size();
        TVerdaController &controller = Build({0});
        if (onStick)
            controller.FinishInterruptedStickRename();
        const QString lines = LogMessages("FinishInterruptedRename").mid(logged).join('\n');
        EXPECT_TRUE(lines.contains("taken back")) << qPrintable(lines);
        EXPECT_FALSE(lines.contains("finished")) << qPrintable(lines);
        EXPECT_EQ(Tree(jobs), before);
        EXPECT_FALSE(TRenameJournal::Exists(onStick ? root : QString()));
    }
}

// A folder named like the journal at the stick's root is the farmer's: it stays, and the
// log tells of it once however often the stick comes.
TEST_F(TVerdaControllerStoredItems, AFolderOfTheJournalsNameOnTheStickIsToldOnceAndStays)
{
    TVerdaController &controller = BuildOnField();
    const QString stick = QDir::cleanPath(USB(QString()));
    Write(TRenameJournal::FilePath(stick) + "/notes.txt", "the farmer's");
    const int logged = LogMessages("FinishInterruptedRename").size();
    for (int plug = 0; plug < 3; ++plug)
        controller.FinishInterruptedStickRename();
    const QStringList lines = LogMessages("FinishInterruptedRename").mid(logged);
    EXPECT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(lines.join('\n').contains("dropped"));
    EXPECT_EQ(TestSupport::ReadFile(TRenameJournal::FilePath(stick) + "/notes.txt"), QByteArray("the farmer's"));
}

} // namespace verda_controller_stored_items_test
