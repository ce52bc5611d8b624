#include "RenameByTouch.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace long_name_rename_walk_test {

using namespace Walking;
using namespace RenameByTouch;

namespace {

const QString Farm = QStringLiteral("Clients/Client/Farm/");

// The names of the files below the folder, whatever their content.
QStringList Names(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(it.next().mid(folder.size()));
    names.sort();
    return names;
}

// The operator renames the open job to a name of 250 letters in the Inventory Manager: its
// boom files would pass the 255 bytes a name may take, so the console says so and moves
// nothing. The field renamed to 250 letters, which every file of it takes, is renamed
// whole: each file under its new name, none left under the old one, after a restart too.
class LongNameRenameByTouch : public TouchWalk<LongNameRenameByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("longname-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    QString SessionFolder() const { return m_Build.filePath(Session()); }

    // The failure dialog shows the message; its OK puts it away.
    void ExpectTheRefusal(const QString &message)
    {
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                for (const SShownWidget &widget : now.All()) {
                    if (widget.text == message)
                        return true;
                }
                return false;
            },
            &widgets, 60000))
            << "the console does not say: " << message.toStdString() << ": " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("refused.png")));
        Touch(m_Console, QStringLiteral("QPushButton"), QStringLiteral("OK"), widgets, QStringLiteral("TMessageDialog"));
    }

    // The keyboard is gone and no failure dialog came.
    void ExpectNoFailureShown()
    {
        TShownWidgets widgets;
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *editor = nullptr;
                const SShownWidget *field = nullptr;
                const SShownWidget *keys = nullptr;
                return !OpenTextEditor(now, &editor, &field, &keys);
            },
            &widgets, 60000))
            << "the keyboard stays open: " << Describe(widgets).toStdString();
        EXPECT_EQ(widgets.Find(QStringLiteral("TMessageDialog")), nullptr)
            << "the rename failed: " << Describe(widgets).toStdString();
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

} // namespace

TEST_P(LongNameRenameByTouch, ANameTooLongForTheJobsFilesIsRefusedAndTheFieldTakesItWhole)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    // The session puts the master on once the job is back; a rename wants it off.
    ASSERT_TRUE(MasterIs(SessionFolder(), true));
    SwitchTheMaster(SessionFolder(), false);
    ASSERT_FALSE(HasFatalFailure());
    const QString longName(250, QLatin1Char('a'));
    const QString clients = m_Console.DrivePath(QStringLiteral("Clients"));
    const QStringList namesBefore = Names(clients);

    RenameInTheInventory(m_Console, QStringLiteral("Jobs"), {"Client", "Farm", "North", "Wheat"}, longName, false);
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheRefusal(QStringLiteral("The name is too long for the job's files."));
    ASSERT_FALSE(HasFatalFailure());
    // The job records on meanwhile, so files may come; none goes, none takes the name.
    const QStringList namesRefused = Names(clients);
    for (const QString &name : namesBefore)
        EXPECT_TRUE(namesRefused.contains(name)) << "the refused rename moved " << name.toStdString();
    EXPECT_TRUE(namesRefused.filter(longName).isEmpty()) << "a file took the refused name";
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(QStringLiteral("RenameJournal.ini"))));
    BackToTheMap(m_Console, "the inventory");
    ASSERT_FALSE(HasFatalFailure());

    const QString field = QStringLiteral("b").repeated(250);
    // A row of 250 letters runs past the list's edge: the drive and the settings tell the
    // rename, and no failure is shown.
    RenameInTheInventory(m_Console, QStringLiteral("Fields"), {"Client", "Farm", "North"}, field, false);
    ASSERT_FALSE(HasFatalFailure());
    ExpectNoFailureShown();
    ASSERT_FALSE(HasFatalFailure());
    BackToTheMap(m_Console, "the inventory");
    ASSERT_FALSE(HasFatalFailure());
    // Every file is there under the new names; none stayed under the old ones. The open
    // job's recording files come and go as it records; its profile stays.
    QStringList expected;
    for (QString name : namesBefore) {
        if (name.contains(QLatin1String("/Jobs/")) && !name.endsWith(QLatin1String("/Wheat.ini")))
            continue;
        name.replace(QStringLiteral("/North/North."), "/" + field + "/" + field + ".");
        name.replace(QStringLiteral("/North/"), "/" + field + "/");
        expected.append(name);
    }
    expected.sort();
    const QStringList after = Names(clients);
    for (const QString &name : expected)
        EXPECT_TRUE(after.contains(name)) << "not under the new names: " << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(Farm + "North"))) << "left under the old field";
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(QStringLiteral("RenameJournal.ini"))));
    const QSettings settings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat);
    EXPECT_EQ(QFileInfo(settings.value(QStringLiteral("Active/FieldPath")).toString()).absolutePath(),
              QDir::cleanPath(clients + "/Client/Farm/" + field));

    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_Console.UserLog().contains(QStringLiteral("Interrupted rename"))) << "a journal was left";
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(Farm + "North")));
}

INSTANTIATE_TEST_SUITE_P(Panels, LongNameRenameByTouch, ::testing::ValuesIn(WalkPanels), WalkPanelName);

} // namespace long_name_rename_walk_test
