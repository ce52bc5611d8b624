#include "RenameByTouch.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace field_choice_walk_test {

using namespace Walking;
using namespace RenameByTouch;

namespace {

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

std::string PanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

const QString Farm = QStringLiteral("Clients/Client/Farm/");

// The number of flags a field's flag points file holds; 0 without the file.
int Flags(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    file.readLine();
    return file.readLine().trimmed().toInt();
}

// The operator chooses another field of the farm (Field menu > Select Field > South) while
// North is active and drops a flag: the flag and the settings' field are found under South,
// at once and after a restart on the kept drive, and North holds no more flags than before.
class FieldChoiceByTouch : public TouchWalk<FieldChoiceByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("fieldchoice-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    // The settings name South as the active field, South holds the flag dropped, and North
    // the flags it held before the choice.
    void ExpectTheFlagUnderTheFieldChosen(const char *when, int northBefore)
    {
        SCOPED_TRACE(when);
        const QSettings settings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat);
        const QString south = QDir::cleanPath(m_Console.DrivePath(Farm + "South"));
        EXPECT_EQ(QFileInfo(settings.value(QStringLiteral("Active/FieldPath")).toString()).absolutePath(), south);
        EXPECT_EQ(Flags(south + "/FlagPoints.txt"), 1) << "South does not hold the flag dropped";
        EXPECT_EQ(Flags(m_Console.DrivePath(Farm + "North/FlagPoints.txt")), northBefore)
            << "the flag went into the field left";
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

// Field menu > Select Field, the field touched in the chooser, one level after the other
// as far as the chooser shows them, and OK.
void ChooseTheField(TWalkedConsole &console, const QDir &pictures, const QString &field)
{
    TShownWidgets widgets;
    OpenStepWindow(console,
                   {"Field/SelectField", "Guidance/FieldMenu", EOutcome::Window, "TSelectFile", "Select Field", "Cancel"},
                   widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    console.Grab(pictures.filePath(QStringLiteral("select-field.png")));
    for (const QString &level : {QStringLiteral("Client"), QStringLiteral("Farm")}) {
        if (const SShownWidget *row = Shown(widgets, QStringLiteral("QListWidgetItem"), level, "TSelectFile")) {
            console.Tap(Centre(*row));
            ASSERT_TRUE(console.WaitFor(
                [&](const TShownWidgets &now) {
                    return !Shown(now, QStringLiteral("QListWidgetItem"), level, "TSelectFile");
                },
                &widgets, 60000))
                << "the chooser does not open " << level.toStdString() << ": " << Describe(widgets).toStdString();
        }
    }
    Touch(console, QStringLiteral("QListWidgetItem"), field, widgets, QStringLiteral("TSelectFile"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    console.Grab(pictures.filePath(QStringLiteral("field-touched.png")));
    Touch(console, QStringLiteral("QPushButton"), QStringLiteral("OK"), widgets, QStringLiteral("TSelectFile"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TSelectFile")); },
                                &widgets, 60000))
        << "the chooser stays open: " << Describe(widgets).toStdString();
}

// Field menu > Set Flag Point, its first preset touched; the flag is stored at once under
// the field of the given folder.
void DropAFlag(TWalkedConsole &console, const QDir &pictures, const QString &field)
{
    TShownWidgets widgets;
    OpenStepWindow(console,
                   {"Field/AddFlagPoint", "Guidance/FieldMenu", EOutcome::Window, "TFlagPointTask", "Add Flag Point",
                    "Cancel"},
                   widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Touch(console, QStringLiteral("TPushButton"), QStringLiteral("Preset 1"), widgets, QStringLiteral("TFlagPointTask"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            return !now.Find(QStringLiteral("TFlagPointTask")) && Flags(field + "/FlagPoints.txt") > 0;
        },
        &widgets, 60000))
        << "no flag is stored under " << field.toStdString() << ": " << Describe(widgets).toStdString();
    console.Grab(pictures.filePath(QStringLiteral("flag-dropped.png")));
}

} // namespace

TEST_P(FieldChoiceByTouch, TheFlagOfTheFieldChosenIsStoredUnderItAndFoundAfterARestart)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QDir().mkpath(m_Console.DrivePath(Farm + "South")));
    const int northBefore = Flags(m_Console.DrivePath(Farm + "North/FlagPoints.txt"));

    ChooseTheField(m_Console, m_Pictures, QStringLiteral("South"));
    ASSERT_FALSE(HasFatalFailure());
    DropAFlag(m_Console, m_Pictures, m_Console.DrivePath(Farm + "South"));
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheFlagUnderTheFieldChosen("once dropped", northBefore);

    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheFlagUnderTheFieldChosen("after the restart", northBefore);
}

INSTANTIATE_TEST_SUITE_P(Panels, FieldChoiceByTouch, ::testing::ValuesIn(Panels), PanelName);

} // namespace field_choice_walk_test
