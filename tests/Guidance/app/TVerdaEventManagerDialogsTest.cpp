/*
 * Drives the event manager's slots by hand and checks what the operator would then see: alarms,
 * message dialogs, the brightness pop-up and the boom group selector. The tests share the
 * fixture's manager, controller, alarm manager, log and trouble code list, and change these fakes
 * first to set up a case. Dialogs are looked up by title among the windows on show, so a test
 * hides what it opened before it looks for the same title again. Where a test makes its own main
 * screen, it destroys the manager before that screen goes out of scope and before MainScreen is
 * cleared.
 */
#include "TVerdaEventManagerFixture.h"

#include "TBoomGroupSelector.h"
#include "TBrightnessMessageDialog.h"
#include "TExportCrashReportsDialog.h"
#include "TFeatureManager.h"
#include "TGPSFirmwareMismatchAlarm.h"
#include "TProgressBar.h"
#include "TScreen.h"
#include "TShadowedLabel.h"
#include "TWindow.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace verda_event_manager_dialogs_test {

namespace {

// The parameter holding the receiver type. In the cases below types 2 and 5 react to a changed
// firmware version and type 3 does not; type 2 is the one the dialogs call Sable-3.
constexpr int ReceiverTypeParam = 12570;

} // namespace

// Building the manager is enough to register its alarms, so no slot is called here. The table is
// compared with the alarm manager's children by position, which pins the order as well as the
// contents.
TEST_F(EventManagerTest, TheThirteenAlarmsAreBuiltAndRegisteredWithFieldUnloadedLast)
{
    struct SRow
    {
        int id;
        const char *name;
        int priority;
        int component;
        int troubleCode;
        int severity;
        bool setupButton;
        // Only the start of the explanation is compared, so the rest of the text may be reworded
        // freely. An empty string means that the alarm must have no explanation.
        const char *longTextStart;
    };
    // The rows stand in order of registration, not of id: 13051 comes before 13042. A new alarm
    // needs its row at the same place, and Field Unloaded stays last.
    const SRow rows[] = {
        {13018, "No GPS", 2, 1, 30404, 1, false, "A GPS signal has not yet been detected."},
        {13027, "Applying GPS drift correction", 4, 1, 30408, 2, false, ""},
        {13015, "No GPS Time", 2, 1, 30405, 1, false, "Your GPS receiver does not appear"},
        {13033, "Parameters Mismatch", 2, 2, 40004, 1, false, "The vehicle geometry parameters"},
        {13036, "Steering Profile Mismatch", 2, 2, 40005, 1, false, "The parameters in your vehicle profile"},
        {13039, "Invalid Vehicle Profile", 2, 2, 40006, 1, false, "The selected vehicle profile contains"},
        {13045, "Receiver Disconnected", 2, 3, 30406, 1, false, "The Sable receiver is not responding."},
        {13048, "Steering Sub-System Restart Required", 1, 2, 40007, 1, true, "Steering controller needs"},
        {13051, "Low Resources", 3, 0, 20013, 1, false, "The console memory is nearly exhausted.  System"},
        {13042, "Resources Exhausted", 1, 0, 20014, 1, false, "Your memory resources are exhausted."},
        {13054, "Exclusion Map Distant", 3, 0, 20015, 1, true, "The exclusion map is very far"},
        {13057, "Prescription Map Distant", 3, 0, 20016, 1, true, "The VRC Prescription map is very far"},
        {13419, "Field Unloaded", 4, 0, -1, 2, true, "The active field is more than 15 km away"},
    };
    Manager();
    // Qt keeps children in the order they were added, so this list gives the order of
    // registration. Deeper descendants are left out because they would shift the positions.
    const QList<TAlarm *> registered = Alarms()->findChildren<TAlarm *>(QString(), Qt::FindDirectChildrenOnly);
    // This has to stop the test, since the loop below uses the number of registered alarms to
    // index the table and would read past its end if there were more alarms than rows.
    ASSERT_EQ(registered.size(), int(std::size(rows)));
    for (int i = 0; i < registered.size(); ++i) {
        const SRow &row = rows[i];
        const TAlarm *alarm = registered.at(i);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(alarm->GetParamID(), row.id);
        EXPECT_EQ(alarm->m_DisplayName, QLatin1String(row.name));
        EXPECT_EQ(alarm->GetPriority(), row.priority);
        EXPECT_EQ(int(alarm->m_DiagnosticComponent), row.component);
        EXPECT_EQ(alarm->m_TroubleCodeNumber, row.troubleCode);
        EXPECT_EQ(int(alarm->m_Severity), row.severity);
        EXPECT_EQ(alarm->HasSetupButton(), row.setupButton);
        EXPECT_EQ(alarm->GetAudioType(), 1);
        EXPECT_EQ(alarm->GetAlarmDisplayTime(), -1);
        EXPECT_EQ(alarm->GetGoToScreenId(), -999);
        EXPECT_EQ(alarm->GetTaskWindowScreenId(), -1);
        EXPECT_EQ(alarm->GetDescriptionType(), 0);
        // Every string starts with the empty string, so the prefix check alone would pass for
        // 13027 whatever its text. The other branch demands that the text really is empty.
        if (*row.longTextStart)
            EXPECT_TRUE(alarm->GetAlarmLongString().startsWith(QLatin1String(row.longTextStart)));
        else
            EXPECT_TRUE(alarm->GetAlarmLongString().isEmpty());
    }
}

TEST_F(EventManagerTest, WithoutTheCoreFeatureOrAnAlarmManagerTheAlarmsStayUnregistered)
{
    // The feature list must be emptied before the first call of Manager(), because the alarms are
    // registered while the manager is built.
    m_Features.m_Available.clear();
    Manager();
    EXPECT_TRUE(Alarms()->findChildren<TAlarm *>().isEmpty());
    // The manager is dropped so that the next call builds a new one, this time with the feature
    // back but no alarm manager to register with.
    m_Manager.reset();

    m_Features.m_Available = {0};
    delete m_Controller->m_alarmManager;
    m_Controller->m_alarmManager = nullptr;
    // There is nothing to compare here: the step passes if the manager can be built and can run
    // its storage and memory check while the alarm manager pointer is null.
    Manager().CheckStorageAndMemory();
}

// Code 5 is looked up as the SteeringThread text, which then has to turn up in three places: the
// middle line of the dialog, the user log and the trouble code report.
TEST_F(EventManagerTest, AFatalStartUpErrorShowsThreeLinesLogsOnceAndReportsEveryTime)
{
    m_Controller->SetStartupError(5);
    Manager().ShowFatalError();
    TMessageDialog *dialog = ShownDialog(QStringLiteral("Fatal Error"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("An unrecoverable error has occurred.\n"
                                                   "Failure creating SteeringThread.\n"
                                                   "Press the OK button to shut down the console."));
    // The second call separates the two records: the log must still hold one entry afterwards,
    // while the trouble code list must hold two.
    Manager().ShowFatalError();

    int logged = 0;
    // The entries are filtered by source, so anything else the manager logs does not upset the
    // count.
    for (const SUserLogEntry &entry : m_Log.GetEntries()) {
        if (entry.source == QLatin1String("FATAL ERROR")) {
            ++logged;
            EXPECT_EQ(entry.message, QStringLiteral("Failure creating SteeringThread."));
            EXPECT_EQ(entry.level, 20000);
        }
    }
    EXPECT_EQ(logged, 1);
    const QVector<STroubleCodeReport> reports = m_Codes.GetReports();
    ASSERT_EQ(reports.size(), 2);
    for (const STroubleCodeReport &report : reports) {
        EXPECT_EQ(report.code, 20000);
        EXPECT_EQ(report.type, QStringLiteral("E"));
        EXPECT_EQ(report.text, QStringLiteral("Failure creating SteeringThread."));
    }
    HideAllDialogs();
}

TEST_F(EventManagerTest, AnUnknownStartUpErrorCodeLeavesTheCodeLineEmpty)
{
    // Codes 0 and 15 have texts, as checked below. 10 is a gap inside that range, 16 is the first
    // code past it, and -1 and 1000 lie well outside on either side.
    for (int code : {10, 16, -1, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(TVerdaEventManager::FatalErrorText(code).isEmpty());
    }
    EXPECT_EQ(TVerdaEventManager::FatalErrorText(0), QStringLiteral("Failure opening communication ports."));
    EXPECT_EQ(TVerdaEventManager::FatalErrorText(15), QStringLiteral("Invalid External Application running."));
    m_Controller->SetStartupError(10);
    Manager().ShowFatalError();
    TMessageDialog *dialog = ShownDialog(QStringLiteral("Fatal Error"));
    ASSERT_TRUE(dialog);
    // The code's line stays in the message as an empty one, hence the two line breaks in a row;
    // the dialog is shown even though the cause has no text.
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("An unrecoverable error has occurred.\n\n"
                                                   "Press the OK button to shut down the console."));
    HideAllDialogs();
}

TEST_F(EventManagerTest, AChangedReceiverFirmwareRaisesTheMismatchOnlyForUpgradableReceivers)
{
    auto *alarm = new TGPSFirmwareMismatchAlarm;
    m_Controller->m_gpsFirmwareMismatchAlarm = alarm;
    Alarms()->AddAlarm(alarm);
    // The text is taken before any case runs, because raising the alarm fills the receiver's name
    // into its %1 and the placeholder is then gone.
    const QString template_ = alarm->GetAlarmDisplayString();
    struct SCase
    {
        int type;
        const char *version;
        bool raised;
    };
    // Both conditions matter: type 3 has a real version but is not raised, while types 2 and 4 are
    // not raised because their version reads N/A, in either case of letters.
    const SCase cases[] = {
        {3, "2.2", false},
        {2, "N/A", false},
        {4, "n/a", false},
        {2, "2.2", true},
        {5, "2.2", true},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.version);
        // Clears what the previous case raised. Without it a case that expects no alarm could
        // fail, or one that expects it could pass, on the state left behind.
        Alarms()->DeactivateAlarm(alarm);
        SetParam(ReceiverTypeParam, c.type);
        Manager().OnGPSReceiverFirmwareVersionChanged(QLatin1String(c.version));
        EXPECT_EQ(alarm->IsAlarmTriggered(), c.raised);
    }
    if (template_.contains(QLatin1String("%1"))) {
        // The alarm keeps the text of the last case that raised it, type 5, which is named by the
        // general words. Putting another type last in the table changes the expected text.
        EXPECT_EQ(alarm->GetAlarmDisplayString(), template_.arg(QStringLiteral("GPS receiver")));
    }
}

// Two requests in a row must lead to one question and, once that is accepted, one warning. A slot
// connected anew on each request would show up as a second warning.
TEST_F(EventManagerTest, RepeatedUpgradeRequestsReachTheWarningOnce)
{
    SetParam(ReceiverTypeParam, 2);
    Manager().UpgradeFirmware();
    Manager().UpgradeFirmware();
    TMessageDialog *question = ShownDialog(QStringLiteral("Firmware Upgrade"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetMessage(),
              QStringLiteral("Upgrade Sable-3 from firmware version  to firmware version ?"));
    // Button 0 accepts the upgrade. The warning follows from this click, not from the two requests
    // above.
    question->GetButton(0)->click();
    // The receiver is not there: the not-responding warning, once.
    TMessageDialog *warning = ShownDialog(QStringLiteral("WARNING"));
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->GetMessage(), QStringLiteral("Sable-3 is not responding. Please press OK and then "
                                                    "power-cycle the Sable-3 within 15 seconds to start the "
                                                    "upgrade."));
    // ShownDialog hands back a single dialog, so a duplicate would go unnoticed. The visible
    // windows with this title are therefore counted, each adding 1 to the sum.
    int warnings = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<TMessageDialog *>(widget);
        warnings += dialog && dialog->isVisible() && dialog->GetTitle() == QLatin1String("WARNING");
    }
    EXPECT_EQ(warnings, 1);
    HideAllDialogs();
    // Other receiver types have no upgrade.
    SetParam(ReceiverTypeParam, 3);
    // Called directly, without the question before it, so that the warning itself has to turn the
    // type down. The dialogs were hidden above, or the earlier warning would still be found.
    Manager().FirmwareUpgradeWarning();
    EXPECT_FALSE(ShownDialog(QStringLiteral("WARNING")));
}

TEST_F(EventManagerTest, TheBrightnessPopUpIsCentredAndHidesAfter600Milliseconds)
{
    TScreen screen;
    screen.resize(800, 480);
    // The pop-up comes up inside the main screen.
    screen.show();
    // The main screen has to be in place before the manager is built on the next line, as the
    // pop-up is looked up straight afterwards.
    MainScreen = &screen;
    Manager();
    TBrightnessMessageDialog *popup = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<TBrightnessMessageDialog *>(widget))
            popup = candidate;
    }
    ASSERT_TRUE(popup);
    // A fixed width gives a round number to check: (800 - 200) / 2 = 300 from the left. The height
    // is left as it is and enters the expected position by the same formula.
    popup->resize(200, popup->height());
    QElapsedTimer clock;
    clock.start();
    Manager().showBrightnessMessage();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->pos(), QPoint(300, (480 - popup->height()) / 2));
    EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 3000));
    // The lower limit is below 600 because a coarse Qt timer may fire up to 5% early, here at 570
    // ms; the rest is slack.
    EXPECT_GE(clock.elapsed(), 550);

    Manager().onBrightnessChanged(TBrightnessController::Manual, 57.9);
    // The value is cut, not rounded: 57.9 gives 57, not 58.
    EXPECT_EQ(popup->GetValueBar()->value(), 57);
    // The pop-up may already be hidden again, and isVisible() is false for the children of a
    // hidden window. isVisibleTo() tells whether the bar would show if the pop-up did.
    EXPECT_TRUE(popup->GetValueBar()->isVisibleTo(popup));
    EXPECT_FALSE(popup->GetTextLabel()->isVisibleTo(popup));
    Manager().onBrightnessChanged(TBrightnessController::NightMode, 20.2);
    EXPECT_EQ(popup->GetTextLabel()->text(), TBrightnessController::GetModeName(TBrightnessController::NightMode));
    EXPECT_TRUE(popup->GetTextLabel()->isVisibleTo(popup));
    EXPECT_FALSE(popup->GetValueBar()->isVisibleTo(popup));
    // The bar follows the brightness even while the mode's name is shown in its place, so 20.2 is
    // stored as 20.
    EXPECT_EQ(popup->GetValueBar()->value(), 20);
    m_Manager.reset();
    MainScreen = nullptr;
}

// The distance is 10 metres; in feet that is 32.8, shown as 33. Units 1 and 2 share the feet text,
// and an unknown unit such as 3 still opens the dialog, with an empty message.
TEST_F(EventManagerTest, PointBTooCloseTellsTheDistanceInTheConfiguredUnits)
{
    const struct
    {
        int units;
        const char *message;
    } cases[] = {
        {0, "Point B must be placed further than 10 metres from Point A."},
        {1, "Point B must be placed further than 33 feet from Point A."},
        {2, "Point B must be placed further than 33 feet from Point A."},
        {3, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        SetParam(12756, c.units);
        Manager().OnABLinePointBTooClose(true);
        TMessageDialog *dialog = ShownDialog(QStringLiteral("Too Close To Point A"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetMessage(), QLatin1String(c.message));
        // Withdrawing the notice also clears the way for the next case, which looks for a dialog
        // of the same title.
        Manager().OnABLinePointBTooClose(false);
        EXPECT_FALSE(ShownDialog(QStringLiteral("Too Close To Point A")));
    }
}

TEST_F(EventManagerTest, TaskSavingHoldsTheScreenBehindTheWaitNotice)
{
    TScreen screen;
    MainScreen = &screen;
    Manager().OnTCSaving(true);
    EXPECT_TRUE(ShownDialog(QStringLiteral("Task Controller")));
    EXPECT_TRUE(screen.IsTaskSaving());
    Manager().OnTCSaving(false);
    EXPECT_FALSE(ShownDialog(QStringLiteral("Task Controller")));
    // The manager goes first, while the screen it was given still exists.
    m_Manager.reset();
    MainScreen = nullptr;
}

TEST_F(EventManagerTest, TheWirelessLinkRaisesAndClearsItsAlarm)
{
    auto *alarm = new TAlarm(13700, QStringLiteral("Wireless"), 2, 1, -1, EDiagnosticComponent(0), 1,
                             EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false, 0);
    Alarms()->AddAlarm(alarm);
    // The alarm is registered but the controller does not point to it yet, so the lost link must
    // be passed over without raising anything.
    Manager().OnWirelessConnectionLost(true);
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    // The manager is already built at this point, so the pointer has to be read when the link
    // changes and not kept from construction.
    m_Controller->m_wirelessConnectionLostAlarm = alarm;
    Manager().OnWirelessConnectionLost(true);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    Manager().OnWirelessConnectionLost(false);
    EXPECT_FALSE(alarm->IsAlarmTriggered());
}

TEST_F(EventManagerTest, CrashReportsAreOfferedForExportAndDeletedOnceOnTheDrive)
{
    QTemporaryDir drive;
    QTemporaryDir root;
    // Both places are moved into temporary folders before the manager looks for reports, so the
    // test neither finds nor deletes anything of the machine it runs on.
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    qputenv("AGTERM_SYSROOT", root.path().toLocal8Bit());
    // No reports: nothing is offered.
    Manager().OnIncorrectPowerDownAcknowledged();
    EXPECT_FALSE(ShownDialog(QStringLiteral("System Recovery")));

    // Each crash leaves a folder of its own; a stray file beside them is no report.
    const QString reports = drive.path() + QStringLiteral("/CrashReports");
    const QString crash = reports + QStringLiteral("/agterm-crash-1");
    QDir().mkpath(crash);
    QFile report(crash + QStringLiteral("/backtrace.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("backtrace");
    report.close();
    QFile stray(reports + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    m_Controller->m_activeItemsReset = true;
    Manager().OnIncorrectPowerDownAcknowledged();
    TMessageDialog *recovery = ShownDialog(QStringLiteral("System Recovery"));
    ASSERT_TRUE(recovery);
    EXPECT_FALSE(recovery->GetFollowCanvasVisibility());
    TExportCrashReportsDialog *exporter = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<TExportCrashReportsDialog *>(widget))
            exporter = candidate->isVisible() ? candidate : exporter;
    }
    ASSERT_TRUE(exporter);
    // One report is expected although the folder holds two entries: the crash folder counts,
    // notes.txt does not.
    ASSERT_EQ(exporter->GetCrashReports().size(), 1);
    EXPECT_EQ(exporter->GetCrashReports().first().absoluteFilePath(), QFileInfo(crash).absoluteFilePath());
    EXPECT_FALSE(exporter->IsExportEnabled());

    QDir().mkpath(root.path() + QStringLiteral("/media/usb"));
    // The signal is emitted by hand instead of waiting for the periodic check. The mount folder is
    // made first because the export writes there after the click.
    emit Manager().USBPresent(true);
    ASSERT_TRUE(exporter->IsExportEnabled());
    exporter->GetButton(0)->click();
    // The reports keep their place below the internal drive on the stick.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !exporter->isVisible(); }));
    EXPECT_TRUE(
        QFileInfo::exists(root.path() + QStringLiteral("/media/usb/CrashReports/agterm-crash-1/backtrace.txt")));
    // The whole CrashReports folder must go, the stray file with it. This happens some time after
    // the click, so the test waits for it instead of checking at once.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !QFileInfo::exists(reports); }));
    HideAllDialogs();
    qunsetenv("AGTERM_SYSROOT");
    qunsetenv("AGTERM_INTERNAL_DRIVE");
}

namespace {

// The GPS receiver page as far as the manager listens to it.
class ReceiverPage : public TWindow
{
    Q_OBJECT
public:
    explicit ReceiverPage(QWidget *parent)
        : TWindow(parent)
    {
    }
signals:
    // The manager cannot know this class, which is local to the test, so it must find the signal
    // by name at run time. Renaming it here would break the connection without a compile error.
    void UpgradeFirmware();
};

} // namespace

TEST_F(EventManagerTest, WindowsAreConnectedWhereTheyExistAndTheBoomGroupsAreRelayed)
{
    // Only the receiver page exists; every other window is left out without harm.
    TScreenNavigator::AddScreen<ReceiverPage>(83, nullptr);
    auto *features = new TFeatureManager(ConfigManager, nullptr, nullptr, nullptr);
    m_Controller->m_featureManager = features;
    TScreen screen;
    MainScreen = &screen;
    Manager().ConnectWindows();
    // Type 2 has an upgrade to offer; with a type that has none, no question would appear and the
    // connection would look broken.
    SetParam(ReceiverTypeParam, 2);
    emit static_cast<ReceiverPage *>(TScreenNavigator::GetScreen(83))->UpgradeFirmware();
    EXPECT_TRUE(ShownDialog(QStringLiteral("Firmware Upgrade")));
    HideAllDialogs();

    TBoomGroupSelector *selector = screen.findChild<TBoomGroupSelector *>();
    ASSERT_TRUE(selector);
    // The number 7 travels with the names and has to come back unchanged with the operator's
    // choice, as checked at the end.
    emit features->SectionControllableBoomGroupsChanged({QStringLiteral("Front"), QStringLiteral("Rear")}, 7);
    EXPECT_EQ(selector->GetBoomGroups(), (QStringList {QStringLiteral("Front"), QStringLiteral("Rear")}));
    QSignalSpy chosen(features, &TFeatureManager::SetBoomGroupsForSectionControl);
    selector->SelectBoomGroups({1});
    EXPECT_TRUE(chosen.isEmpty()); // the legal notice first
    Manager().OnLegalAcknowledged();
    // Lets work that the acknowledgement may have queued run before the next selection is made.
    QCoreApplication::processEvents();
    // Two groups were announced, so the valid indexes are 0 and 1. Index 5 is dropped and the
    // choice is passed on as {1}, not refused as a whole.
    selector->SelectBoomGroups({1, 5});
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QList<uint>>(), QList<uint> {1});
    EXPECT_EQ(chosen.at(0).at(1).toUInt(), 7U);
    m_Manager.reset();
    // The selector is found below the screen, yet it must go with the manager while the screen
    // lives on.
    EXPECT_FALSE(screen.findChild<TBoomGroupSelector *>());
    MainScreen = nullptr;
}

} // namespace verda_event_manager_dialogs_test

#include "TVerdaEventManagerDialogsTest.moc"
