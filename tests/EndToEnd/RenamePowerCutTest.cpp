#include "RenameByTouch.h"
#include "SyncedCut.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace rename_power_cut_test {

using namespace Walking;
using namespace RenameByTouch;
using namespace SyncedCut;

namespace {

// When the power goes during the rename, by what the console has just done.
enum class EMoment
{
    // The rename's journal is on the medium; nothing is renamed yet.
    JournalSynced,
    // The folder is renamed, its entry not yet on the medium.
    FolderRenamed,
    // The folder holding it is synced: the new name is on the medium.
    ParentSynced,
    // The settings name the new path.
    SettingsSynced,
};

struct SRenameCut
{
    const char *category;
    // The rows touched down to the item, relative to the drive's clients folder.
    QStringList rows;
    const char *newName;
    EMoment moment;
};

std::ostream &operator<<(std::ostream &out, const SRenameCut &cut)
{
    static const char *const moments[] = {"its journal synced", "its folder renamed", "its parent synced",
                                          "the settings synced"};
    return out << cut.rows.join(QLatin1Char('/')).toStdString() << " renamed " << cut.newName << ", cut after "
               << moments[int(cut.moment)];
}

// The name the restart must find whole: the old one where the new never reached the medium.
bool NewNameKept(EMoment moment)
{
    return moment == EMoment::ParentSynced || moment == EMoment::SettingsSynced;
}

// A client, farm or field of the drive's open job renamed by touch, and the power cut at a
// moment of the rename under the synced-only model: the restarted console finds the field
// whole under one name, the old or the new, with the job's worked ground, and the settings
// naming it; nothing is found under the other name.
class RenamePowerCut : public TouchWalk<RenamePowerCut, SRenameCut>
{
public:
    // A session of its own per case, so that the cases may run side by side.
    static QString Session()
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return QStringLiteral("renamecut-") + name.section(QLatin1Char('/'), -1);
    }

protected:
    QString SessionFolder() const { return m_Build.filePath(Session()); }
    QString Clients(const QString &path = QString()) const
    {
        return QDir::cleanPath(m_Console.DrivePath(QStringLiteral("Clients/") + path));
    }

    // The item's path after the rename (kept true) or before it.
    QString Item(bool renamed) const
    {
        QStringList rows = GetParam().rows;
        if (renamed)
            rows.last() = QString::fromLatin1(GetParam().newName);
        return Clients(rows.join(QLatin1Char('/')));
    }

    // The path that the cut waits for, by the moment.
    void ArmTheCut(const QString &armed)
    {
        const SRenameCut &cut = GetParam();
        qputenv("AGTERM_CUT_ARMED", armed.toLocal8Bit());
        qputenv("AGTERM_CUT_PROGRAM", "agterm");
        switch (cut.moment) {
        case EMoment::JournalSynced:
            qputenv("AGTERM_CUT_AFTER_SYNC", m_Console.DrivePath(QStringLiteral("RenameJournal.ini")).toLocal8Bit());
            break;
        case EMoment::FolderRenamed:
            qputenv("AGTERM_CUT_AFTER_RENAME_TO", Item(true).toLocal8Bit());
            break;
        case EMoment::ParentSynced:
            qputenv("AGTERM_CUT_AFTER_SYNC", QFileInfo(Item(true)).absolutePath().toLocal8Bit());
            break;
        case EMoment::SettingsSynced:
            qputenv("AGTERM_CUT_AFTER_SYNC", m_Console.DrivePath(QStringLiteral("SystemSettings.ini")).toLocal8Bit());
            break;
        }
    }

    static void Disarm()
    {
        for (const char *name : {"LD_PRELOAD", "AGTERM_SYNC_JOURNAL", "AGTERM_CUT_ARMED", "AGTERM_CUT_PROGRAM",
                                 "AGTERM_CUT_AFTER_SYNC", "AGTERM_CUT_AFTER_RENAME_TO"})
            qunsetenv(name);
    }

    void TearDown() override { Disarm(); }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session()};
};

} // namespace

TEST_P(RenamePowerCut, TheRestartFindsTheFieldWholeUnderOneNameWithItsWorkedGround)
{
    const SRenameCut &cut = GetParam();
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    WorkedArea(m_Console, m_Pictures, QStringLiteral("working"), 0.05);
    ASSERT_FALSE(HasFatalFailure());

    // Stopped as the operator stops it, the drive is on the medium as it stands; started
    // again under the cut's preload, which journals what reaches the medium.
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QString drive = QDir::cleanPath(m_Console.DrivePath(QString()));
    // A farm or a client is renamed where the console keeps the whole field hierarchy.
    if (cut.rows.size() < 3) {
        QByteArray features = TestSupport::ReadFile(m_Console.DrivePath(QStringLiteral("Features.ini")));
        const int available = features.indexOf("\nAvailable=");
        ASSERT_GE(available, 0) << features.toStdString();
        features.insert(available + int(qstrlen("\nAvailable=")), "87, ");
        ASSERT_TRUE(TestSupport::WriteFile(m_Console.DrivePath(QStringLiteral("Features.ini")), features));
    }
    const auto before = DriveFiles(drive);
    // The guideline's points and the per-point data as they are on the medium now.
    const QString fieldBefore = Clients(QStringLiteral("Client/Farm/North"));
    const QSettings lineBefore(fieldBefore + "/ABLines/First pass.ini", QSettings::IniFormat);
    const QStringList pointsBefore {lineBefore.value("APoint/Latitude").toString(),
                                    lineBefore.value("APoint/Longitude").toString(),
                                    lineBefore.value("BPoint/Latitude").toString(),
                                    lineBefore.value("BPoint/Longitude").toString()};
    ASSERT_FALSE(pointsBefore.first().isEmpty()) << "the drive holds no AB line";
    const qint64 perPointBefore = QFileInfo(fieldBefore + "/Jobs/Wheat/Wheat_PPD.pbz").size();
    QTemporaryDir switches;
    ASSERT_TRUE(switches.isValid());
    const QString journal = switches.filePath(QStringLiteral("journal"));
    const QString armed = switches.filePath(QStringLiteral("armed"));
    qputenv("LD_PRELOAD", TestSupport::TestPath("CutAfterFlush"));
    qputenv("AGTERM_SYNC_JOURNAL", journal.toLocal8Bit());
    ArmTheCut(armed);
    const bool restarted = m_Console.Restart();
    Disarm();
    ASSERT_TRUE(restarted);
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    // The session puts the master on once the job under its first name is back.
    ASSERT_TRUE(MasterIs(SessionFolder(), true)) << "the session did not put the master switch on";
    SwitchTheMaster(SessionFolder(), false);
    ASSERT_FALSE(HasFatalFailure());
    const QString worked = WorkedArea(m_Console, m_Pictures, QStringLiteral("before"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(Hectares(worked), 0.0);

    ASSERT_TRUE(TestSupport::WriteFile(armed, QByteArray()));
    RenameInTheInventory(m_Console, QString::fromLatin1(cut.category), cut.rows, QString::fromLatin1(cut.newName),
                         false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Console.Ended(); }, 120000)) << "the console outlived the cut";
    m_Console.Stop(&output);
    ASSERT_TRUE(ApplyCut(drive, before, ReadJournal(journal, false)));

    const bool renamed = NewNameKept(cut.moment);
    const QString kept = Item(renamed);
    const QString lost = Item(!renamed);
    EXPECT_TRUE(QFileInfo(kept).isDir()) << "the field is not found under " << qPrintable(kept);
    EXPECT_FALSE(QFileInfo::exists(lost)) << "the field is found under " << qPrintable(lost) << " too";
    // The field's folder, wherever the renamed item lay above it.
    const QString field = cut.rows.size() == 3 ? kept
                          : renamed && cut.rows.size() == 2
                              ? Clients(QStringLiteral("Client/%1/North").arg(QLatin1String(cut.newName)))
                          : renamed ? Clients(QStringLiteral("%1/Farm/North").arg(QLatin1String(cut.newName)))
                                    : fieldBefore;
    {
        const QSettings line(field + "/ABLines/First pass.ini", QSettings::IniFormat);
        EXPECT_EQ((QStringList {line.value("APoint/Latitude").toString(), line.value("APoint/Longitude").toString(),
                                line.value("BPoint/Latitude").toString(), line.value("BPoint/Longitude").toString()}),
                  pointsBefore)
            << "the guideline is not found whole in " << qPrintable(field);
        EXPECT_GE(QFileInfo(field + "/Jobs/Wheat/Wheat_PPD.pbz").size(), perPointBefore)
            << "the per-point data lost what was on the medium";
    }

    ASSERT_TRUE(m_Console.Restart());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    // Only a job back under the first name is the session's to switch on.
    if (!renamed)
        ASSERT_TRUE(MasterIs(SessionFolder(), true)) << "the session did not put the master switch on";
    SwitchTheMaster(SessionFolder(), false);
    ASSERT_FALSE(HasFatalFailure());
    const QString found = WorkedArea(m_Console, m_Pictures, QStringLiteral("restarted"));
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("restarted-map.png")));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Hectares(found) >= Hectares(worked) || SameGround(found, worked))
        << found.toStdString() << " shown after the restart where " << worked.toStdString() << " was worked";
    EXPECT_FALSE(QFileInfo::exists(lost)) << "written under the other name after the restart";
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(QStringLiteral("RenameJournal.ini"))));
    const QSettings settings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat);
    EXPECT_TRUE(QDir::cleanPath(settings.value(QStringLiteral("Active/JobFolder")).toString()).startsWith(kept + "/"))
        << settings.value(QStringLiteral("Active/JobFolder")).toString().toStdString();
    EXPECT_TRUE(QDir::cleanPath(settings.value(QStringLiteral("Active/FieldPath")).toString()).startsWith(kept + "/"))
        << settings.value(QStringLiteral("Active/FieldPath")).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Renames, RenamePowerCut,
    ::testing::Values(SRenameCut {"Fields", {"Client", "Farm", "North"}, "south", EMoment::JournalSynced},
                      SRenameCut {"Fields", {"Client", "Farm", "North"}, "south", EMoment::FolderRenamed},
                      SRenameCut {"Fields", {"Client", "Farm", "North"}, "south", EMoment::ParentSynced},
                      SRenameCut {"Fields", {"Client", "Farm", "North"}, "south", EMoment::SettingsSynced},
                      // A new name that holds the old one: the start must not take the field's
                      // files renamed already for files still to rename.
                      SRenameCut {"Fields", {"Client", "Farm", "North"}, "North 2", EMoment::FolderRenamed},
                      SRenameCut {"Fields", {"Client", "Farm", "North"}, "North 2", EMoment::ParentSynced},
                      SRenameCut {"Farms", {"Client", "Farm"}, "Ranch", EMoment::FolderRenamed},
                      SRenameCut {"Farms", {"Client", "Farm"}, "Ranch", EMoment::SettingsSynced},
                      SRenameCut {"Clients", {"Client"}, "Grower", EMoment::FolderRenamed},
                      SRenameCut {"Clients", {"Client"}, "Grower", EMoment::ParentSynced}));

} // namespace rename_power_cut_test
