#include "TestSupport.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Walking;

namespace {

const std::vector<QSize> ImportPanels = {QSize(800, 600), QSize(1024, 768)};

// The sprayer's console with an implement X on a USB drive, by touch: X imported in
// Setup > Implement > Select > USB, its restart refused; then another implement chosen in
// the list the chooser shows and confirmed. The console started again has the one chosen,
// X was copied from the drive once (a file put on the drive after that never reaches the
// console), and an import over the console's X asks first and keeps it at No.
class ProfileImportByTouch : public TouchWalk<ProfileImportByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("profile-import-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    // The widget of that type whose name or text is key, inside the chooser.
    static const SShownWidget *InChooser(const TShownWidgets &now, const QString &type, const QString &key)
    {
        const SShownWidget *chooser = now.Find(QStringLiteral("TSelectProfile"));
        for (const SShownWidget &widget : now.All()) {
            if (chooser && chooser->area.contains(widget.area) && widget.type == type
                && (widget.name == key || widget.text == key))
                return &widget;
        }
        return nullptr;
    }
    // The chooser's view as the title over its list tells it: the USB drive's or the
    // console's.
    static bool ShowsView(const TShownWidgets &now, bool usb)
    {
        const QString title = usb ? QStringLiteral("Select Implement (USB)") : QStringLiteral("Select Implement");
        const SShownWidget *chooser = now.Find(QStringLiteral("TSelectProfile"));
        const SShownWidget *shown = InChooser(now, QStringLiteral("QLabel"), QStringLiteral("ViewTitle"));
        return chooser && chooser->title == title && shown && shown->text == title && !shown->cut
            && now.ShowsTextWithin(QRect(QPoint(0, 0), GetParam()), QStringLiteral("(USB)")) == usb;
    }

    // The entry touched in the list shown, once it stands still there, then OK.
    void ChooseAndOk(const QString &name, TShownWidgets &widgets)
    {
        TStillness stillness;
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                return stillness.Holds(InChooser(now, QStringLiteral("QListWidgetItem"), name));
            },
            &widgets))
            << "the chooser lists no " << name.toStdString() << ": " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*InChooser(widgets, QStringLiteral("QListWidgetItem"), name)));
        const SShownWidget *ok = InChooser(widgets, QStringLiteral("TPushButton"), QStringLiteral("OK"));
        ASSERT_TRUE(ok && ok->enabled) << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("chosen-%1.png").arg(name)));
        m_Console.Tap(Centre(*ok));
    }
    // The USB button touched once the console offers it; the chooser then shows the drive.
    void ShowTheDrive(TShownWidgets &widgets)
    {
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *usb = InChooser(now, QStringLiteral("TPushButton"), QStringLiteral("USBSelect"));
                return usb && usb->enabled;
            },
            &widgets))
            << "the chooser offers no USB view: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*InChooser(widgets, QStringLiteral("TPushButton"), QStringLiteral("USBSelect"))));
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return ShowsView(now, true); }, &widgets))
            << "the USB view is not shown as such: " << Describe(widgets).toStdString();
    }
    // Setup > Implement > Select > USB > X > OK.
    void ImportX(TShownWidgets &widgets)
    {
        OpenStepWindow(m_Console, {"Select", "Setup>Implement", EOutcome::Window, "TSelectProfile", "Select Implement",
                                   nullptr},
                       widgets);
        ASSERT_FALSE(HasFatalFailure());
        ShowTheDrive(widgets);
        ASSERT_FALSE(HasFatalFailure());
        ChooseAndOk(QStringLiteral("X"), widgets);
    }
    // The notice of the console started again acknowledged, Setup (which comes back on
    // the implement's pages) left from its contents for the map.
    void BackAtTheMap()
    {
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        // A console that took the receiver's time before keeps its clock on it.
        const bool receiverTime = QSettings(m_Console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat)
                                      .value(QStringLiteral("Parameters/12741"))
                                      .toBool();
        HideTheStartAlarms(m_Console, receiverTime ? QStringList() : QStringList{QStringLiteral("Time not set")});
        TShownWidgets widgets;
        m_Console.WaitFor(
            [](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("NavSetup")) != nullptr; }, &widgets);
        const SShownWidget *setup = widgets.FindNamed(QStringLiteral("NavSetup"));
        ASSERT_NE(setup, nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*setup));
        const QString exit = QStringLiteral("Exit Setup Manager");
        const QString contents = QStringLiteral("Return to Table of Contents");
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return now.FindNamed(exit) || now.FindNamed(contents); }, &widgets))
            << "Setup shows nothing: " << Describe(widgets).toStdString();
        // Left from its contents, Setup opens on them the next time.
        if (!widgets.FindNamed(exit)) {
            ASSERT_TRUE(m_Console.WaitUntilStill(contents, widgets, true));
            m_Console.Tap(Centre(*widgets.FindNamed(contents)));
        }
        ASSERT_TRUE(m_Console.WaitUntilStill(exit, widgets, true)) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*widgets.FindNamed(exit)));
        ASSERT_TRUE(m_Console.WaitFor(MainScreenWhole, &widgets)) << Describe(widgets).toStdString();
    }
    QString ActiveImplement() const
    {
        return QSettings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Active/Implement"))
            .toString();
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("sprayer"), GetParam()};
};

TEST_P(ProfileImportByTouch, TheImplementLoadedIsTheOneChosenAndNothingIsImportedUnasked)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ActiveImplement(), QStringLiteral("Sprayer"));
    const QString sprayer = m_Console.DrivePath(QStringLiteral("Implements/Sprayer/Sprayer.ini"));
    ASSERT_TRUE(QDir().mkpath(m_Console.DrivePath(QStringLiteral("Implements/Second"))));
    ASSERT_TRUE(QFile::copy(sprayer, m_Console.DrivePath(QStringLiteral("Implements/Second/Second.ini"))));
    const QString stick = m_Console.DrivePath(QStringLiteral("../sysroot/media/usb/Implements/X"));
    ASSERT_TRUE(QDir().mkpath(stick));
    ASSERT_TRUE(QFile::copy(sprayer, stick + QStringLiteral("/X.ini")));
    const QString internalX = m_Console.DrivePath(QStringLiteral("Implements/X"));

    // X imported from the drive; the restart it asks for refused.
    TShownWidgets widgets;
    ImportX(widgets);
    ASSERT_FALSE(HasFatalFailure());
    AcknowledgeWindow(m_Console, QStringLiteral("TRestartWarningMessage"), QStringLiteral("Cancel"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFileInfo(internalX + QStringLiteral("/X.ini")).isFile()) << "X was not imported";
    // What the drive holds from now on reaches the console only by another import.
    ASSERT_TRUE(QFile::copy(sprayer, stick + QStringLiteral("/Later.ini")));
    EXPECT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return ShowsView(now, false); }, &widgets))
        << "the chooser shows the console's list under another title: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("after-import.png")));

    // The implement in use chosen again asks nothing and restarts nothing: the chooser
    // goes on to the next choice (and the console starts only once more below).
    ChooseAndOk(QStringLiteral("Sprayer"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_Console.Widgets().Find(QStringLiteral("TRestartWarningMessage")));

    // Another implement chosen in the list shown, and confirmed: the console starts again.
    ChooseAndOk(QStringLiteral("Second"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    AcknowledgeWindow(m_Console, QStringLiteral("TRestartWarningMessage"), QStringLiteral("OK"));
    ASSERT_FALSE(HasFatalFailure());
    BackAtTheMap();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ActiveImplement(), QStringLiteral("Second"));
    EXPECT_FALSE(QFile::exists(internalX + QStringLiteral("/Later.ini"))) << "X was imported again unasked";

    // X again from the drive, over the console's own: asked first, kept at No.
    ImportX(widgets);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *question = now.Find(QStringLiteral("TMessageDialog"));
            return question && now.ShowsTextWithin(question->area, QStringLiteral("Replace it with the one on the USB drive?"));
        },
        &widgets))
        << "the import over the console's X does not ask: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("replace-question.png")));
    AcknowledgeWindow(m_Console, QStringLiteral("TMessageDialog"), QStringLiteral("No"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(ShowsView(m_Console.Widgets(), true)) << "No left the USB view";
    EXPECT_FALSE(QFile::exists(internalX + QStringLiteral("/Later.ini"))) << "X was replaced at No";

    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    EXPECT_EQ(ActiveImplement(), QStringLiteral("Second"));
    EXPECT_EQ(m_Console.UserLog().count(QStringLiteral("TVerdaController::Start: Starting")), 2)
        << "a start nobody confirmed: " << m_Console.UserLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, ProfileImportByTouch, ::testing::ValuesIn(ImportPanels),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
