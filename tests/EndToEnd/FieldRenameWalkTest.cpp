#include "RenameByTouch.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace field_rename_walk_test {

using namespace Walking;
using namespace RenameByTouch;

namespace {

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

std::string PanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

const QString Farm = QStringLiteral("Clients/Client/Farm/");

// The operator renames the active field while its job is open (Inventory Manager > Fields
// > Client > Farm > North > Rename, master switch off): the job's worked area, its AB line
// and the job itself are found under the new name, at once and after a restart on the
// kept drive, and nothing is written under the old name afterwards; the inventory lists
// the field once, under its new name.
class FieldRenameByTouch : public TouchWalk<FieldRenameByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("fieldrename-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    QString SessionFolder() const { return m_Build.filePath(Session()); }

    // Nothing of the field is found under its old name, and the settings name the new one.
    void ExpectAllUnderTheNewName(const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(Farm + "North"))) << "written under the old name";
        EXPECT_TRUE(QFileInfo::exists(m_Console.DrivePath(Farm + "south/Jobs/Wheat")));
        const QSettings settings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat);
        const QString field = QDir::cleanPath(m_Console.DrivePath(Farm + "south"));
        EXPECT_EQ(QDir::cleanPath(settings.value(QStringLiteral("Active/JobFolder")).toString()), field + "/Jobs/Wheat");
        EXPECT_EQ(QFileInfo(settings.value(QStringLiteral("Active/FieldPath")).toString()).absolutePath(), field);
        EXPECT_EQ(settings.value(QStringLiteral("Active/ABLinePath")).toString(), field + "/ABLines/First pass.ini");
        EXPECT_TRUE(QFileInfo::exists(field + "/ABLines/First pass.ini"));
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

} // namespace

TEST_P(FieldRenameByTouch, TheRenamedFieldKeepsItsJobAndNothingIsWrittenUnderTheOldName)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    // The drive works the job until Job Information counts ground; then the switch goes off.
    WorkedArea(m_Console, m_Pictures, QStringLiteral("working"), 0.1);
    ASSERT_FALSE(HasFatalFailure());
    SwitchTheMaster(SessionFolder(), false);
    ASSERT_FALSE(HasFatalFailure());
    const QString worked = WorkedArea(m_Console, m_Pictures, QStringLiteral("before"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(Hectares(worked), 0.0);

    RenameInTheInventory(m_Console, QStringLiteral("Fields"), {"Client", "Farm", "North"}, QStringLiteral("south"));
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("renamed.png")));
    BackToTheMap(m_Console, "the inventory");
    ASSERT_FALSE(HasFatalFailure());
    ExpectAllUnderTheNewName("once renamed");

    // The job goes on under the new name: the same ground worked, and after a few seconds
    // (the boundaries' and flag points' saves, the field's reload) still nothing under the
    // old one.
    const QString after = WorkedArea(m_Console, m_Pictures, QStringLiteral("after"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(SameGround(after, worked)) << after.toStdString() << " after the rename, " << worked.toStdString()
                                           << " before";
    ExpectAllUnderTheNewName("while the drive goes on");

    // Stopped (the AB line and the job stored at the end) and started again on the drive.
    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    ExpectAllUnderTheNewName("after the restart");
    // The session switches the master on only for the job under the name it started with, so
    // it stays off here; the operator's off is taken all the same. What comes back is at
    // least what was worked: not a new, empty job.
    SwitchTheMaster(SessionFolder(), false);
    ASSERT_FALSE(HasFatalFailure());
    const QString restarted = WorkedArea(m_Console, m_Pictures, QStringLiteral("restarted"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Hectares(restarted) >= Hectares(worked) || SameGround(restarted, worked))
        << "the job's coverage is not found under the new name: " << restarted.toStdString() << " after the restart, "
        << worked.toStdString() << " before";
    ExpectAllUnderTheNewName("once the restarted console worked");
}

INSTANTIATE_TEST_SUITE_P(Panels, FieldRenameByTouch, ::testing::ValuesIn(Panels), PanelName);

} // namespace field_rename_walk_test
