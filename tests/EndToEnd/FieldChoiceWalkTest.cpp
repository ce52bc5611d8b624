#include "RenameByTouch.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace field_choice_walk_test {

using namespace Walking;
using namespace RenameByTouch;

namespace {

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

// Every file below the field's folder with its content, as the medium holds them; but
// its jobs' task records, which the stop of the job left completes a moment after the choice.
QStringList Tree(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains(QLatin1String("/TASKDATA/")))
            continue;
        files.append(file + ": " + QString::fromLatin1(QCryptographicHash::hash(TestSupport::ReadFile(file),
                                                                                QCryptographicHash::Sha1)
                                                           .toHex()));
    }
    files.sort();
    return files;
}

// The operator chooses another field of the farm (Field menu > Select Field > South) while
// North is active with its job and guideline, then drops a flag and makes a guideline and
// a job: the flag, the guideline, the job and the settings' field are found under South, at
// once and after a restart on the kept drive, and nothing under North changes after the
// choice.
class FieldChoiceByTouch : public TouchWalk<FieldChoiceByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("fieldchoice-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    // The settings name South as the active field and its job and guideline, South holds
    // the flag, the guideline and the job made, and North is as the choice left it.
    void ExpectWhatWasMadeUnderTheFieldChosen(const char *when, const QStringList &northBefore)
    {
        SCOPED_TRACE(when);
        const QString south = QDir::cleanPath(m_Console.DrivePath(Farm + "South"));
        const QString file = m_Console.DrivePath(QStringLiteral("SystemSettings.ini"));
        const auto jobFolder = [&file] {
            return QDir::cleanPath(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Active/JobFolder")).toString());
        };
        // The new job is opened once the booms are off and its files are made.
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] { return QFileInfo::exists(jobFolder() + "/" + QFileInfo(jobFolder()).fileName() + ".ini"); }, 60000))
            << "no job is opened: " << jobFolder().toStdString();
        const QSettings settings(file, QSettings::IniFormat);
        EXPECT_EQ(QFileInfo(settings.value(QStringLiteral("Active/FieldPath")).toString()).absolutePath(), south);
        EXPECT_EQ(Flags(south + "/FlagPoints.txt"), 1) << "South does not hold the flag dropped";
        const QString job = jobFolder();
        EXPECT_EQ(QFileInfo(job).absolutePath(), south + "/Jobs") << job.toStdString();
        EXPECT_TRUE(QFileInfo::exists(job + "/" + QFileInfo(job).fileName() + ".ini")) << job.toStdString();
        const QString line = QDir::cleanPath(settings.value(QStringLiteral("Active/ABLinePath")).toString());
        EXPECT_TRUE(line.startsWith(south + "/ABLines/")) << line.toStdString();
        EXPECT_TRUE(QFileInfo::exists(line)) << line.toStdString();
        EXPECT_EQ(Tree(m_Console.DrivePath(Farm + "North")).join('\n').toStdString(), northBefore.join('\n').toStdString())
            << "something was written under the field left";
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

// Field menu > New Field, the field's name typed on the keyboard (the client and farm rows
// keep the ones in use), OK: the console makes the field and works in it from then on.
void MakeTheField(TWalkedConsole &console, const QDir &pictures, const QString &field)
{
    TShownWidgets widgets;
    OpenStepWindow(console, {"Field/NewField", "Guidance/FieldMenu", EOutcome::Window, "TNewField", "New Field", nullptr},
                   widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The value of the Field Name row opens the keyboard.
    const SShownWidget *value = nullptr;
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            value = nullptr;
            const SShownWidget *window = now.Find(QStringLiteral("TNewField"));
            const SShownWidget *label = Shown(now, QStringLiteral("QLabel"), QStringLiteral("Field Name"), "TNewField");
            for (const SShownWidget &row : now.All()) {
                if (!window || !label || row.type != QLatin1String("TPropertyWidget") || !row.area.contains(label->area))
                    continue;
                for (const SShownWidget &inner : now.All()) {
                    if (inner.type == QLatin1String("QPushButton") && inner.enabled && row.area.contains(inner.area))
                        value = &inner;
                }
            }
            return value != nullptr;
        },
        &widgets, 60000))
        << "New Field shows no Field Name row: " << Describe(widgets).toStdString();
    console.Tap(Centre(*value));
    const SShownWidget *editor = nullptr;
    const SShownWidget *entry = nullptr;
    const SShownWidget *keys = nullptr;
    ASSERT_TRUE(
        console.WaitFor([&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &entry, &keys); }, &widgets))
        << "the Field Name row opens no keyboard: " << Describe(widgets).toStdString();
    TypeOnTheKeyboard(console, field, widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    console.Grab(pictures.filePath(QStringLiteral("field-named.png")));
    Touch(console, QStringLiteral("QPushButton"), QStringLiteral("OK"), widgets, QStringLiteral("TNewField"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TNewField")); },
                                &widgets, 60000))
        << "New Field stays open: " << Describe(widgets).toStdString();
}

// A new job or guideline of the offered name: the menu's element, its window's OK.
void MakeNew(TWalkedConsole &console, const QDir &pictures, const SStep &step)
{
    TShownWidgets widgets;
    OpenStepWindow(console, step, widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Touch(console, QStringLiteral("QPushButton"), QStringLiteral("OK"), widgets, QStringLiteral("TNewFile"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TNewFile")); },
                                &widgets, 60000))
        << step.title << " stays open: " << Describe(widgets).toStdString();
    // The map shows again, with the guideline's Set A Point over it.
    console.Grab(pictures.filePath(QStringLiteral("made-%1.png").arg(QString::fromLatin1(step.element).section('/', -1))));
}

// South is made by New Field, never by the test: the console makes its folder. Select
// Field lists it at once, and what is made in it (a flag, a guideline, a job) is there
// after a choice of another field and after a restart.
TEST_P(FieldChoiceByTouch, WhatIsMadeInTheFieldChosenIsStoredUnderItAndFoundAfterARestart)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    const QString south = m_Console.DrivePath(Farm + "South");
    ASSERT_FALSE(QFileInfo::exists(south));

    MakeTheField(m_Console, m_Pictures, QStringLiteral("South"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(QFileInfo(south).isDir()) << "New Field made no folder for the field";
    DropAFlag(m_Console, m_Pictures, south);
    ASSERT_FALSE(HasFatalFailure());
    // Another field chosen, the flag stays; South is listed by Select Field at once.
    ChooseTheField(m_Console, m_Pictures, QStringLiteral("North"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Flags(south + "/FlagPoints.txt"), 1) << "the flag went with the choice of North";
    ChooseTheField(m_Console, m_Pictures, QStringLiteral("South"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Flags(south + "/FlagPoints.txt"), 1) << "the flag went with the choice of South";
    const QStringList northBefore = Tree(m_Console.DrivePath(Farm + "North"));
    MakeNew(m_Console, m_Pictures,
            {"Guidelines/NewABLine", "Guidance/GuidelineMenu", EOutcome::Window, "TNewFile", "New Guideline", nullptr});
    ASSERT_FALSE(HasFatalFailure());
    MakeNew(m_Console, m_Pictures, {"Job/New", "Guidance/JobMenu", EOutcome::Window, "TNewFile", "New Job", nullptr});
    ASSERT_FALSE(HasFatalFailure());
    ExpectWhatWasMadeUnderTheFieldChosen("once made", northBefore);

    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    ExpectWhatWasMadeUnderTheFieldChosen("after the restart", northBefore);

    // Another field chosen, South keeps what was made in it.
    const QStringList southMade = Tree(south);
    ChooseTheField(m_Console, m_Pictures, QStringLiteral("North"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Flags(south + "/FlagPoints.txt"), 1) << "the flag went with the choice of North";
    EXPECT_EQ(Tree(south).filter(QStringLiteral("/ABLines/")), southMade.filter(QStringLiteral("/ABLines/")));
}

INSTANTIATE_TEST_SUITE_P(Panels, FieldChoiceByTouch, ::testing::ValuesIn(WalkPanels), WalkPanelName);

} // namespace field_choice_walk_test
