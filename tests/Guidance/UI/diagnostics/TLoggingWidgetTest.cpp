/*
 * Drives the diagnostic logging page through its rows and buttons and judges it by the files on a
 * pretend USB stick, the stored INI settings and the texts shown. The stick is the folder
 * media/usb below a test root, so plugging and unplugging are folder operations. The session, its
 * two timers and the settings are reached through static functions of TLoggingWidget, so a full
 * and a compact screen share them and the fixture resets them around each test. A typical test
 * plugs the stick, builds a screen, picks the file suffix, refreshes, clicks start and reads the
 * file back. Starting marks the session active at once, but its file opens later on another
 * thread, so tests wait for it before they read.
 */
#include "DiagnosticsTestConsole.h"
#include "DriveWalkCases.h"
#include "HeldFileCopy.h"

#include "TAppUserLevels.h"
#include "ScreenGlobals.h"
#include "TBaseECUDeviceLogic.h"
#include "TDiagnosticAddressManager.h"
#include "TDiagnostics.h"
#include "TDiagnosticsFullView.h"
#include "TDiagnosticsManager.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TLocalTime.h"
#include "TLoggingWidget.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TTabBar.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>

#include <vector>

namespace {

// A set-up chosen on the drive is taken from it off the GUI thread: whatever comes of it
// comes once the copy is over.
void ChooseSetUp(TLoggingWidget &widget, int option)
{
    widget.GetConfigFileRow()->ChooseOption(option);
    // The wait ends on a refusal as well as on a load, so callers look at the not-loaded dialog
    // and IsConfigLoadedFromUSB for the outcome.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !widget.IsLoadingConfigFile(); }))
        << "the set-up never came off the drive";
}

// An implement of two rate channels and a device logic whose message counts the test sets.
class TLoggingFeatures : public TFeatureManager
{
public:
    // The two managers between the configuration and the features are passed as null; the tests
    // need just the channels and the device logic overridden below.
    TLoggingFeatures(TConfigManager *config, TAppFeatures *features)
        : TFeatureManager(config, nullptr, nullptr, features)
    {
    }
    // Two channels whatever the argument, so that implement values are logged once as "(Channel
    // 1)" and once as "(Channel 2)".
    QList<int> GetRateChannels(bool) override { return {0, 1}; }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return &device; }

    // Public so that a test can change the statistics during a session. GetDeviceLogic hands out
    // its address, which is valid as long as this feature manager lives.
    TBaseECUDeviceLogic device;
};

// Fixture that joins the user log, the controller and an implement to the base console. TearDown
// undoes this in dependency order: session, screens, user levels, shared state, implement, base.
// The screens and the controller hold plain pointers, so what they point to has to go after them
// or be unhooked first.
class TLoggingTest : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        // Static settings and session state survive from one test to the next, so they are cleared
        // before any screen is built.
        TLoggingWidget::ResetSharedState();
        UserLogAccessorPtr = &m_log;
        // m_features belongs to the base fixture, whose SetUp has to have run before its pointer
        // is taken here.
        m_implement = std::make_unique<TLoggingFeatures>(&m_config, m_features.get());
        m_controller.m_featureManager = m_implement.get();
        m_controller.m_diagnosticsManager = &m_manager;
    }
    void TearDown() override
    {
        // A test may end in mid-session. The session is stopped while the log it writes to is
        // still in place.
        if (TLoggingWidget::IsLoggingActive())
            TLoggingWidget::ControlLogging(LoggingStop, nullptr);
        m_full.reset();
        m_compact.reset();
        // A compact screen may hold this pointer, so the levels go after both screens.
        m_levels.reset();
        TLoggingWidget::ResetSharedState();
        UserLogAccessorPtr = nullptr;
        // The controller's plain pointer is cleared before the implement behind it is deleted.
        m_controller.m_featureManager = nullptr;
        m_implement.reset();
        DiagnosticsTest::TearDown();
    }

    // Makes the folder and tells no screen about it. A screen built earlier learns of the drive
    // through OnRefresh or OnUSBPresent. Calling this with the folder already there succeeds.
    void PlugUsb() { ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("media/usb"))); }
    // The stick goes whole, whatever the logging session's worker is writing onto it at that
    // moment (a folder it makes meanwhile would leave the first removal incomplete).
    void UnplugUsb()
    {
        ASSERT_TRUE(TestSupport::WaitUntil(
            [this] { return QDir(m_root.filePath(QStringLiteral("media/usb"))).removeRecursively(); }, 30000));
    }

    // Builds the full screen and refreshes it once, so its buttons reflect whether the stick is
    // plugged at that moment. A further call replaces the screen, and references from the earlier
    // call then dangle.
    TLoggingWidget &Full()
    {
        m_full = std::make_unique<TLoggingWidget>(nullptr, nullptr, false);
        m_full->Setup();
        m_full->OnRefresh();
        return *m_full;
    }
    // As Full, for the compact screen. The levels are not owned by the screen; tests that pass
    // them keep them in m_levels, which TearDown frees later.
    TLoggingWidget &Compact(TAppUserLevels *levels = nullptr)
    {
        m_compact = std::make_unique<TLoggingWidget>(nullptr, levels, true);
        m_compact->Setup();
        m_compact->OnRefresh();
        return *m_compact;
    }

    // Path of the diagnostics folder on the stick, ending in a slash so that names can be
    // appended. It creates nothing; a test that puts files there itself makes the folder first.
    QString UsbDiagnostics() const
    {
        return m_root.filePath(QStringLiteral("media/usb/")) + TSystemSettings::DiagnosticsFolder + '/';
    }

    // The session's file on the stick is opened off the GUI thread: the session writes
    // once the log has it.
    bool SessionFileOpen() const
    {
        // An idle log sits on the internal drive, so a path that starts with the stick's folder
        // shows that the session's file has taken over. A timeout gives false, which the callers
        // assert on.
        return TestSupport::WaitUntil([this] { return m_log.GetDiagnosticLogFile().startsWith(UsbDiagnostics()); });
    }

    // The lines of the session's log file.
    static QStringList LogLines(const QString &name)
    {
        // A missing or unreadable file reads as no lines, so a test can poll for a file that is
        // not there yet. Skipping empty parts drops the piece after the last newline: three
        // terminated lines give 3, not 4.
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Counts the lines that contain the text, not its occurrences: a line holding it twice counts
    // once.
    static int Count(const QStringList &lines, const QString &text)
    {
        int count = 0;
        for (const QString &line : lines)
            count += line.contains(text) ? 1 : 0;
        return count;
    }

    // Opens the console's own settings file for reading and writing. QSettings cannot be copied,
    // so this relies on the returned object being built in place. Values set on it are surely in
    // the file once it is destroyed.
    QSettings Stored() const { return QSettings(TLoggingWidget::GetConfigFilePath(), QSettings::IniFormat); }

    TUserLogAccessor m_log;
    TVerdaController m_controller;
    TDiagnosticsManager m_manager;
    std::unique_ptr<TLoggingFeatures> m_implement;
    std::unique_ptr<TAppUserLevels> m_levels;
    std::unique_ptr<TLoggingWidget> m_full;
    std::unique_ptr<TLoggingWidget> m_compact;
};

// In a periodic mode each sample writes both implement channels and the comms value, changed or
// not, until the button is clicked again.
TEST_F(TLoggingTest, APeriodicSessionWritesEveryChannelOfTheSelectedAddresses)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    // Suffix option 2 adds nothing to the prefix, so the file has the fixed name Log.csv that the
    // test can open.
    widget.GetSuffixRow()->ChooseOption(2);
    widget.GetLoggingModeRow()->ChooseOption(1);
    // Selections made through the static function bypass the screen's rows, so the screen is
    // refreshed after them.
    TLoggingWidget::SetDiagnosticCodeSelected(DiagnosticImplement, DiagnosticValue, 0, true);
    TLoggingWidget::SetDiagnosticCodeSelected(DiagnosticComms, DiagnosticValue, 0, true);
    widget.OnRefresh();
    ASSERT_TRUE(widget.GetStartStopButton()->isEnabled());
    widget.GetStartStopButton()->click();
    ASSERT_TRUE(TLoggingWidget::IsLoggingActive());
    EXPECT_EQ(widget.GetStatusText(), QStringLiteral("Logging in progress..."));
    EXPECT_EQ(TLoggingWidget::GetSampleTimer()->interval(), 500);
    EXPECT_FALSE(widget.GetLogFileNameRow()->isEnabled());

    const QString path = UsbDiagnostics() + QStringLiteral("Log.csv");
    // The initial values already give one such line; a second one shows that the sample timer is
    // writing too.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Count(LogLines(path), QStringLiteral("(Channel 2)")) >= 2; }));
    widget.GetStartStopButton()->click();
    EXPECT_FALSE(TLoggingWidget::IsLoggingActive());
    EXPECT_EQ(widget.GetStatusText(), QStringLiteral("Logging Terminated."));
    EXPECT_TRUE(widget.GetLogFileNameRow()->isEnabled());

    const QStringList lines = LogLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains(QStringLiteral("\"Initial Parameter Values:\""))) << lines.first().toStdString();
    // The header that announces change-only logging belongs to the other mode and must be absent
    // here.
    EXPECT_EQ(Count(lines, QStringLiteral("only on change")), 0);
    const QString ecu = TDiagnosticAddressManager::GetName(DiagnosticImplement, 0);
    // Equal counts show that no sample was cut between its two channels, however many ticks fitted
    // into the wait.
    EXPECT_EQ(Count(lines, ecu + QStringLiteral(" (Channel 1)")), Count(lines, ecu + QStringLiteral(" (Channel 2)")));
    // One channel: no channel in the description.
    const int comms = Count(lines, QStringLiteral(",4,0,0,"));
    // The same two rounds as for the implement: the initial value and at least one periodic
    // sample.
    EXPECT_GE(comms, 2);
    EXPECT_EQ(Count(lines, TDiagnosticAddressManager::GetName(DiagnosticComms, 0) + QStringLiteral(" (Channel")), 0);
    // Stopped, the diagnostic log goes back to its internal file.
    EXPECT_EQ(m_log.GetDiagnosticLogFile(),
              TSystemSettings::GetInternalDrivePath() + TSystemSettings::DiagnosticsFolder + QStringLiteral("/User") +
                  TSystemSettings::CSVExtension);
}

// The default mode writes the selected values once between two headers and later just those that
// differ. The file goes from 3 lines (header, "7", header) to 4 when the reading becomes 8, and
// stays there.
TEST_F(TLoggingTest, OnChangeWritesTheFirstSampleAndThenOnlyChanges)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    widget.GetSuffixRow()->ChooseOption(2);
    TCommsStatistics statistics {};
    // A value other than zero, so that the line's "7" comes from the device logic and not from an
    // empty reading.
    statistics[0] = 7;
    m_implement->device.SetCommsStatistics(statistics);
    TLoggingWidget::SetDiagnosticCodeSelected(DiagnosticComms, DiagnosticValue, 0, true);
    widget.OnRefresh();
    widget.GetStartStopButton()->click();
    ASSERT_TRUE(SessionFileOpen());
    const QString path = UsbDiagnostics() + QStringLiteral("Log.csv");
    QStringList lines = LogLines(path);
    // The count is asserted before the lines are indexed, as a shorter list would make the
    // accesses below invalid.
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Initial Parameter Values:")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",4,0,0,\"7\"")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Parameter Values now logged only on change:")));

    // Unchanged readings add nothing; a changed one is written once.
    for (int tick = 0; tick < 3; ++tick)
        TLoggingWidget::LogParameterValues(false);
    // The three direct calls stand in for timer ticks. The real sample timer may also have fired
    // meanwhile, which must not add a line either.
    EXPECT_EQ(LogLines(path).size(), 3);
    statistics[0] = 8;
    m_implement->device.SetCommsStatistics(statistics);
    // Nothing is triggered by hand here: the wait lets the running sample timer find the new
    // reading.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return LogLines(path).size() == 4; }));
    EXPECT_TRUE(LogLines(path).last().contains(QStringLiteral(",4,0,0,\"8\"")));
    TLoggingWidget::LogParameterValues(false);
    EXPECT_EQ(LogLines(path).size(), 4);
}

// Both headers are written even without a selected address, and a forced sample adds no line, so
// the file stays at 2 lines.
TEST_F(TLoggingTest, NothingSelectedWritesOnlyTheHeaders)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    widget.GetSuffixRow()->ChooseOption(2);
    widget.OnRefresh();
    widget.GetStartStopButton()->click();
    ASSERT_TRUE(SessionFileOpen());
    TLoggingWidget::LogParameterValues(false);
    const QStringList lines = LogLines(UsbDiagnostics() + QStringLiteral("Log.csv"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Initial Parameter Values:")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Parameter Values now logged only on change:")));
}

// With suffix option 1 the stored number is the one for the next session: after Log_1 and Log_2 it
// stands at 3. Another prefix sets it back to 1, giving Field_1.
TEST_F(TLoggingTest, IterationNumbersNameTheSessionsAndAPrefixChangeStartsAgain)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    widget.GetSuffixRow()->ChooseOption(1);
    QStringList names;
    for (int session = 0; session < 2; ++session) {
        widget.OnRefresh();
        widget.GetStartStopButton()->click();
        // The name is taken while the session runs, since the number moves on for the session
        // after it.
        names << TLoggingWidget::GetLogFileName();
        // Each session has to get its file open before it is stopped, or there would be no file to
        // find below.
        ASSERT_TRUE(SessionFileOpen());
        widget.GetStartStopButton()->click();
    }
    EXPECT_EQ(names, (QStringList {"Log_1", "Log_2"}));
    EXPECT_TRUE(QFileInfo::exists(UsbDiagnostics() + QStringLiteral("Log_1.csv")));
    EXPECT_TRUE(QFileInfo::exists(UsbDiagnostics() + QStringLiteral("Log_2.csv")));
    EXPECT_EQ(Stored().value(QStringLiteral("Misc/LogIterationNumber")).toUInt(), 3u);

    widget.GetLogFileNameRow()->EnterText(QStringLiteral("Field"));
    widget.OnRefresh();
    EXPECT_EQ(TLoggingWidget::GetLogFileName(), QStringLiteral("Field_1"));
    EXPECT_EQ(Stored().value(QStringLiteral("Misc/LogIterationNumber")).toUInt(), 1u);
    EXPECT_EQ(Stored().value(QStringLiteral("Misc/FileNamePrefix")).toString(), QStringLiteral("Field"));
}

// After a session the page names the file the session wrote and shows its size, also with
// the time as suffix when the clock has moved on; the next session takes a name of its own
// and leaves that file as it was.
TEST_F(TLoggingTest, AfterASessionThePageNamesTheFileWrittenAndItsSize)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    // The time suffix is the default, so no option is chosen. The assertion guards the premise:
    // with a fixed name, moving the clock would prove nothing.
    ASSERT_EQ(widget.GetSuffixRow()->GetPropertyValue(), QStringLiteral("Date and Time Stamp"));
    widget.GetStartStopButton()->click();
    ASSERT_TRUE(SessionFileOpen());
    // Read during the session, because stopping it sends the log back to its internal file.
    const QString written = m_log.GetDiagnosticLogFile();
    widget.GetStartStopButton()->click();
    // A minute and a half later: the time suffix has moved on.
    TLocalTime::SetOffset(90);
    // Refreshes on each poll, since the page picks up name and size then. Asking for a size above
    // 0 keeps an empty file from matching "0 Bytes". The comparison in bytes expects a file below
    // 1024 bytes, where the text changes to KiB.
    const auto shown = [&] {
        widget.OnRefresh();
        const qint64 size = QFileInfo(written).size();
        return size > 0 && TLoggingWidget::GetLogFileName() + ".csv" == QFileInfo(written).fileName()
            && TLoggingWidget::GetLogFileSizeText() == QStringLiteral("%1 Bytes").arg(size);
    };
    EXPECT_TRUE(TestSupport::WaitUntil(shown, 30000))
        << TLoggingWidget::GetLogFileName().toStdString() << " " << TLoggingWidget::GetLogFileSizeText().toStdString()
        << " for " << written.toStdString() << " of " << QFileInfo(written).size() << " bytes";
    EXPECT_EQ(widget.GetStatusText(), QStringLiteral("Logging Terminated."));

    // The content is kept so that the end of the test can show that the second session did not
    // touch the first file.
    const QByteArray first = TestSupport::ReadFile(written);
    widget.GetStartStopButton()->click();
    // The new name is in force as soon as the button is clicked, before the file itself is open.
    EXPECT_NE(TLoggingWidget::GetLogFileName() + ".csv", QFileInfo(written).fileName());
    ASSERT_TRUE(SessionFileOpen());
    EXPECT_NE(m_log.GetDiagnosticLogFile(), written);
    widget.GetStartStopButton()->click();
    TLocalTime::SetOffset(0);
    EXPECT_EQ(TestSupport::ReadFile(written), first);
}

// The text counts whole units rounded down, changing unit at 1024 and at 1024 * 1024. So 1048575
// bytes, one short of a MiB, read as 1023 KiB, and one byte more reads as 1 MiB.
TEST_F(TLoggingTest, SizeTextAtItsLimits)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    widget.GetSuffixRow()->ChooseOption(2);
    widget.OnRefresh();
    // No session runs in this test, so nothing else would create the folder.
    ASSERT_TRUE(QDir().mkpath(UsbDiagnostics()));
    const struct
    {
        qint64 size;
        const char *text;
    } cases[] = {{0, "0 Bytes"}, {1023, "1023 Bytes"}, {1024, "1 KiB"}, {1048575, "1023 KiB"}, {1048576, "1 MiB"}};
    for (const auto &c : cases) {
        QFile file(UsbDiagnostics() + QStringLiteral("Log.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Resizing sets the length without writing that much data; only the length matters here.
        ASSERT_TRUE(file.resize(c.size));
        file.close();
        TLoggingWidget::UpdateLogFileInfo();
        EXPECT_EQ(TLoggingWidget::GetLogFileSizeText(), QLatin1String(c.text)) << c.size;
    }
    // A link in the file's place is no session's file: its target's size is not shown.
    const QString elsewhere = m_root.filePath(QStringLiteral("elsewhere.csv"));
    // At 2048 bytes the target would read as "2 KiB" if the link were followed, which cannot be
    // confused with the expected "0 Bytes".
    ASSERT_TRUE(TestSupport::WriteFile(elsewhere, QByteArray(2048, 'x')));
    // The plain file has to go first, because QFile::link does not replace an existing name.
    ASSERT_TRUE(QFile::remove(UsbDiagnostics() + QStringLiteral("Log.csv")));
    ASSERT_TRUE(QFile::link(elsewhere, UsbDiagnostics() + QStringLiteral("Log.csv")));
    TLoggingWidget::UpdateLogFileInfo();
    EXPECT_EQ(TLoggingWidget::GetLogFileSizeText(), QStringLiteral("0 Bytes"));
    // Without a drive the size is none, not that of a file in the working folder.
    UnplugUsb();
    TLoggingWidget::UpdateLogFileInfo();
    EXPECT_EQ(TLoggingWidget::GetLogFileSizeText(), QStringLiteral("0 Bytes"));
}

// The options map to minutes and the timer takes milliseconds in an int. The last one, 35791
// minutes, is 2147460000 ms, the most whole minutes that fit below 2147483647; one minute more
// would overflow.
TEST_F(TLoggingTest, TheStopTimeIsTheOptionsMinutesAndEndsTheSession)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    const struct
    {
        int option;
        int minutes;
    } cases[] = {{0, 1}, {5, 120}, {9, 1440}, {10, 35791}};
    for (const auto &c : cases) {
        widget.GetDurationRow()->ChooseOption(c.option);
        EXPECT_EQ(TLoggingWidget::GetDurationMs(), c.minutes * 60000) << c.option;
        EXPECT_EQ(Stored().value(QStringLiteral("Misc/LoggingDurationIndex")).toInt(), c.option);
    }
    // The loop left option 10 chosen, so the session starts with the longest stop time.
    widget.GetStartStopButton()->click();
    EXPECT_EQ(TLoggingWidget::GetStopTimer()->interval(), 35791 * 60000);
    // The stop time passing ends the session as the button does.
    QMetaObject::invokeMethod(const_cast<QTimer *>(TLoggingWidget::GetStopTimer()), "timeout");
    EXPECT_FALSE(TLoggingWidget::IsLoggingActive());
    EXPECT_EQ(widget.GetStatusText(), QStringLiteral("Logging Terminated."));
}

// The session is one for both screens: started on the full one, it ends on both when the drive
// goes, with timers stopped, rows unlocked and the log back on the internal drive.
TEST_F(TLoggingTest, RemovingTheDriveStopsTheSessionAndRestoresTheInternalLog)
{
    PlugUsb();
    TLoggingWidget &compact = Compact();
    TLoggingWidget &full = Full();
    full.GetStartStopButton()->click();
    ASSERT_TRUE(TLoggingWidget::IsLoggingActive());
    EXPECT_FALSE(full.GetEventLevelRow()->isEnabled());

    UnplugUsb();
    // The folder is already gone when the screens are told. The first call meets a running
    // session, the second one that may have ended, and both screens must show the same status.
    full.OnUSBPresent(false);
    compact.OnUSBPresent(false);
    EXPECT_FALSE(TLoggingWidget::IsLoggingActive());
    EXPECT_FALSE(TLoggingWidget::GetSampleTimer()->isActive());
    EXPECT_FALSE(TLoggingWidget::GetStopTimer()->isActive());
    EXPECT_EQ(full.GetStatusText(), QStringLiteral("Logging Terminated."));
    EXPECT_EQ(compact.GetStatusText(), QStringLiteral("Logging Terminated."));
    EXPECT_TRUE(full.GetEventLevelRow()->isEnabled());
    EXPECT_TRUE(m_log.GetDiagnosticLogFile().endsWith(QStringLiteral("/User.csv")));
    EXPECT_TRUE(m_log.GetDiagnosticLogFile().startsWith(TSystemSettings::GetInternalDrivePath()));
}

// The session and its timers belong to no screen, so destroying the page leaves the session
// running until its stop time.
TEST_F(TLoggingTest, ASessionOutlivesTheScreensThatStartedIt)
{
    PlugUsb();
    Full().GetStartStopButton()->click();
    ASSERT_TRUE(TLoggingWidget::IsLoggingActive());
    m_full.reset();
    // Neither timer reaches the destroyed screen; the stop time still ends the session.
    TLoggingWidget::LogParameterValues(false);
    // The getter returns a const timer, hence the cast. Emitting timeout through the meta object
    // spares waiting for the real stop time.
    QMetaObject::invokeMethod(const_cast<QTimer *>(TLoggingWidget::GetStopTimer()), "timeout");
    EXPECT_FALSE(TLoggingWidget::IsLoggingActive());
}

// Each screen built and gone takes all its dialogs with it: a console that builds the page
// again and again keeps none of them.
TEST_F(TLoggingTest, AScreenTakesItsDialogsWithIt)
{
    // Looks through the application's whole widget list, so a dialog without a parent is counted
    // as well.
    const auto dialogs = [] {
        int count = 0;
        for (QWidget *widget : QApplication::allWidgets())
            count += dynamic_cast<TMessageDialog *>(widget) ? 1 : 0;
        return count;
    };
    const int before = dialogs();
    for (int round = 0; round < 3; ++round) {
        Full();
        Compact();
        // Shows that the screens do make dialogs; without this the equal counts below could hold
        // for want of any.
        EXPECT_GT(dialogs(), before);
        m_full.reset();
        m_compact.reset();
        EXPECT_EQ(dialogs(), before);
    }
}

// A row of several choices with none of them taken reads "<Click to Select>", before and
// after a session: no value button of the page is blank.
TEST_F(TLoggingTest, ARowOfSeveralChoicesWithNoneTakenAsksForOne)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    // Six rows: the two for events and the address rows of the first four components. The comms
    // row is not among them, as it is null in the default control mode.
    std::vector<TPropertyWidget *> rows {widget.GetEventComponentsRow(), widget.GetEventLevelRow()};
    for (int component = 0; component < 4; ++component)
        rows.push_back(widget.GetAddressRow(component));
    // ASSERT_NE returns from the lambda alone, which is why the lambda returns nothing. The text
    // passed in tells the two uses apart in a failure.
    const auto expectAsked = [&rows](const char *when) {
        for (TPropertyWidget *row : rows) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetShownValue(), QStringLiteral("<Click to Select>")) << when;
        }
    };
    expectAsked("on the opened page");
    widget.GetStartStopButton()->click();
    ASSERT_TRUE(SessionFileOpen());
    widget.GetStartStopButton()->click();
    widget.OnRefresh();
    expectAsked("after a session");
    // One taken, the row names it; none again, it asks again.
    TPropertyWidget &level = *widget.GetEventLevelRow();
    // SelectTextItem marks an item on the row without going through a choice, which is enough to
    // change the text shown.
    level.SelectTextItem(0, true);
    // Row positions and event levels are numbered differently: the row's first item is level 2.
    EXPECT_EQ(level.GetShownValue(), TUserLogAccessor::GetEventLevelName(2));
    level.SelectTextItem(0, false);
    EXPECT_EQ(level.GetShownValue(), QStringLiteral("<Click to Select>"));
}

// No screen is built here: the static functions alone provide the settings file and its defaults.
// Duration index 0 is one minute, hence 60000 ms.
TEST_F(TLoggingTest, AFirstRunCreatesTheFileAndTakesTheDefaults)
{
    const QString path = TLoggingWidget::GetConfigFilePath();
    EXPECT_EQ(path, TSystemSettings::GetInternalDrivePath() + QStringLiteral("Diagnostics/OnDemandDiagnosticLogging") +
                        TSystemSettings::IniExtension);
    EXPECT_TRUE(QFileInfo(path).isFile());
    TLoggingWidget::LoadSettings();
    EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Log"));
    EXPECT_EQ(TLoggingWidget::GetSuffixIndex(), 0);
    EXPECT_EQ(TLoggingWidget::GetIterationNumber(), 1);
    EXPECT_EQ(TLoggingWidget::GetDurationIndex(), 0);
    EXPECT_EQ(TLoggingWidget::GetDurationMs(), 60000);
    EXPECT_EQ(TLoggingWidget::GetLoggingModeIndex(), 0);
    EXPECT_EQ(TLoggingWidget::GetEventLevelMask(), 0);
    EXPECT_EQ(TLoggingWidget::GetConfigFileName(), QStringLiteral("Config"));
    EXPECT_FALSE(TLoggingWidget::IsDiagnosticCodeSelected(0, 0, 0));
}

// An index outside its table falls back to 0 rather than to the nearest valid one. The table tries
// values just past the end (3, 11, 6), negative ones, and mode 5, the last valid mode, which must
// survive.
TEST_F(TLoggingTest, StoredIndexesOutsideTheirTablesReadAsTheFirstOption)
{
    const struct
    {
        const char *key;
        int stored;
        // Plain function pointers suffice because the getters are static.
        int (*read)();
    } cases[] = {
        {"Misc/FileNameSuffixIndex", 3, &TLoggingWidget::GetSuffixIndex},
        {"Misc/FileNameSuffixIndex", -1, &TLoggingWidget::GetSuffixIndex},
        {"Misc/LoggingDurationIndex", 11, &TLoggingWidget::GetDurationIndex},
        {"Misc/LoggingModeIndex", 6, &TLoggingWidget::GetLoggingModeIndex},
        {"Misc/LoggingModeIndex", -2, &TLoggingWidget::GetLoggingModeIndex},
        {"Misc/LoggingModeIndex", 5, &TLoggingWidget::GetLoggingModeIndex},
    };
    for (const auto &c : cases) {
        {
            // The inner block destroys the QSettings object, which writes the value to the file
            // before LoadSettings reads it.
            QSettings settings = Stored();
            settings.setValue(QLatin1String(c.key), c.stored);
        }
        TLoggingWidget::LoadSettings();
        EXPECT_EQ(c.read(), c.stored == 5 ? 5 : 0) << c.key << " " << c.stored;
    }
}

// A file name prefix is refused on entry and its row returns to the old value, whereas a set-up
// name is judged when Save is clicked. Parent steps, both kinds of slash, a dot and an empty name
// are all refused.
TEST_F(TLoggingTest, NamesThatWouldLeaveTheirFolderAreRefused)
{
    PlugUsb();
    TLoggingWidget &widget = Full();
    for (const char *name : {"../up", "a/b", "a\\b", "a.b", ""}) {
        SCOPED_TRACE(name);
        widget.GetLogFileNameRow()->EnterText(QLatin1String(name));
        EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Log"));
        EXPECT_EQ(widget.GetLogFileNameRow()->GetPropertyValue(), QStringLiteral("Log"));

        widget.GetConfigFileNameRow()->EnterText(QLatin1String(name));
        widget.GetSaveButton()->click();
        EXPECT_TRUE(widget.GetNotSavedDialog()->isVisible());
        // Hidden again so that the next name's check sees a dialog of its own and not this one.
        widget.GetNotSavedDialog()->hide();
    }
    // Nothing was made on the drive, and nothing beside it.
    EXPECT_FALSE(QFileInfo::exists(UsbDiagnostics()));
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("media/up"))));
}

// The set-up saved to a stick whose Diagnostics folder, the set-up's folder or its file is
// a link to elsewhere, or whose file is a pipe: nothing outside the drive is written, and
// the operator is told it was not saved. On a plain stick, nested names with spaces and
// letters beyond ASCII are saved.
TEST_F(TLoggingTest, TheSetUpIsSavedOntoTheDriveThroughItsFoldersOfTheirOwnOnly)
{
    // Each use in the table pairs an action that returns whether the file was written with a check
    // of what was written. RunTable puts them through the drive's arrangements, with the folder
    // "elsewhere" as the place outside it.
    PlugUsb();
    TLoggingWidget &full = Full();
    const QString drive = m_root.filePath(QStringLiteral("media/usb"));
    std::vector<DriveWalkCases::SDriveUse> uses;
    for (const QString &name : {QStringLiteral("setup"), QStringLiteral("Ölsaat Frühjahr")}) {
        const QString file = TSystemSettings::DiagnosticsFolder + '/' + name + '/' + name + TSystemSettings::IniExtension;
        // The name is captured by value, because the action runs after the loop variable is gone.
        // The screen is captured by reference and lives until TearDown.
        uses.push_back({"the logging set-up saved", file, true, nullptr,
                        [&full, name] {
                            full.OnUSBPresent(true);
                            full.GetConfigFileNameRow()->EnterText(name);
                            full.GetSaveButton()->click();
                            const bool saved = full.GetSavedDialog()->isVisible();
                            // Exactly one of the two dialogs must show: a save reports either
                            // success or failure, not both and not neither.
                            EXPECT_NE(saved, full.GetNotSavedDialog()->isVisible());
                            full.GetSavedDialog()->hide();
                            full.GetNotSavedDialog()->hide();
                            return saved;
                        },
                        [drive, file] {
                            // The saved set-up is byte for byte the console's own settings file.
                            EXPECT_EQ(TestSupport::ReadFile(drive + '/' + file),
                                      TestSupport::ReadFile(TLoggingWidget::GetConfigFilePath()));
                        }});
    }
    // The session's file, of a name the stick's owner can foresee: never written through a
    // link, nor waited on when a pipe, and opened off the GUI thread.
    uses.push_back({"the diagnostic session's file", TSystemSettings::DiagnosticsFolder + "/Log.csv", true, nullptr,
                    [this, &full] {
                        full.OnUSBPresent(true);
                        // Without a suffix the session's file is Log.csv, the path this use names.
                        full.GetSuffixRow()->ChooseOption(2);
                        full.OnRefresh();
                        full.GetStartStopButton()->click();
                        // The start is settled either way: a refused file ends the session, an
                        // accepted one becomes the log's file on the stick.
                        const bool settled = TestSupport::WaitUntil([this] {
                            return !TLoggingWidget::IsLoggingActive() ||
                                m_log.GetDiagnosticLogFile().startsWith(UsbDiagnostics());
                        });
                        // The session still being active tells an accepted file from a refused
                        // one; a timeout counts as not written.
                        const bool written = settled && TLoggingWidget::IsLoggingActive();
                        // A refusal is told on screen, naming the file; a session that writes tells nothing.
                        TMessageDialog *told = full.GetNotLoggedDialog();
                        EXPECT_EQ(told->isVisible(), settled && !written);
                        // The dialog's message names the file exactly when the dialog shows, so a
                        // session that writes must not carry the text of an earlier refusal.
                        EXPECT_EQ(told->isVisible(), told->GetMessage().contains(QStringLiteral("'Log.csv'")));
                        told->hide();
                        // A session that did start is stopped, so that the next use begins idle.
                        if (TLoggingWidget::IsLoggingActive())
                            full.GetStartStopButton()->click();
                        return written;
                    },
                    [this] {
                        // Taking the first line through value(0) gives an empty string for an
                        // empty or missing file, so the check fails instead of reading past the
                        // list.
                        EXPECT_TRUE(LogLines(UsbDiagnostics() + "Log.csv").value(0).contains("Initial Parameter Values:"));
                    }});
    DriveWalkCases::RunTable(uses, drive, m_root.filePath(QStringLiteral("elsewhere")));
}

// A set-up saved from the full screen and loaded on the compact one must show up in the shared
// settings and on the full screen's rows.
TEST_F(TLoggingTest, ExportReplacesAndImportBringsTheSettingsToTheFullScreen)
{
    PlugUsb();
    TLoggingWidget &compact = Compact();
    TLoggingWidget &full = Full();
    full.GetLogFileNameRow()->EnterText(QStringLiteral("Spring"));
    full.GetDurationRow()->ChooseOption(3);
    full.GetAddressRow(DiagnosticGPS)->ChooseOption(2);
    full.GetConfigFileNameRow()->EnterText(QStringLiteral("Trial"));
    full.GetSaveButton()->click();
    EXPECT_TRUE(full.GetSavedDialog()->isVisible());
    const QString exported = UsbDiagnostics() + QStringLiteral("Trial/Trial") + TSystemSettings::IniExtension;
    ASSERT_TRUE(QFileInfo(exported).isFile());
    // Saving again under the same name replaces the file: the exported duration index goes from 3
    // to 4.
    full.GetDurationRow()->ChooseOption(4);
    full.GetSaveButton()->click();
    EXPECT_EQ(QSettings(exported, QSettings::IniFormat).value(QStringLiteral("Misc/LoggingDurationIndex")).toInt(), 4);

    // Changed here after the export: the import brings back what was exported.
    full.GetLogFileNameRow()->EnterText(QStringLiteral("Autumn"));
    // Choosing an option already taken on this row of several choices takes it off again, so
    // address 2 is now unselected and the import has something to restore.
    full.GetAddressRow(DiagnosticGPS)->ChooseOption(2);
    EXPECT_FALSE(TLoggingWidget::IsDiagnosticCodeSelected(DiagnosticGPS, DiagnosticValue, 2));

    compact.OnRefresh();
    TPropertyWidget *chooser = compact.GetConfigFileRow();
    ASSERT_TRUE(chooser->isEnabled());
    // A listed folder without its file, and the exported one.
    ASSERT_TRUE(QDir().mkpath(UsbDiagnostics() + QStringLiteral("Empty")));
    compact.OnLoadConfigFileFromUSB();
    // Whatever listing the folders has shown is put away, so that a visible dialog below comes
    // from the choice made there.
    compact.GetNotLoadedDialog()->hide();
    // Folders are listed by their presence alone, so the one without a settings file is offered
    // too. The choices below take "Empty" as option 0 and "Trial" as option 1.
    ASSERT_EQ(chooser->GetProperties().Options.size(), 2);
    ChooseSetUp(compact, 0);
    EXPECT_TRUE(compact.GetNotLoadedDialog()->isVisible());
    // The failed load changed nothing: the prefix is still the one typed after the export.
    EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Autumn"));
    compact.GetNotLoadedDialog()->hide();

    ChooseSetUp(compact, 1);
    EXPECT_FALSE(compact.GetNotLoadedDialog()->isVisible());
    EXPECT_EQ(chooser->GetPropertyValue(), QStringLiteral("Trial"));
    EXPECT_TRUE(TLoggingWidget::IsConfigLoadedFromUSB());
    EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Spring"));
    EXPECT_EQ(full.GetLogFileNameRow()->GetPropertyValue(), QStringLiteral("Spring"));
    // Duration index 4, the value of the second save, reads as 60 minutes; the first save's index
    // 3 would show another text.
    EXPECT_EQ(full.GetDurationRow()->GetPropertyValue(), QStringLiteral("After 60 Minutes"));
    EXPECT_TRUE(TLoggingWidget::IsDiagnosticCodeSelected(DiagnosticGPS, DiagnosticValue, 2));
    EXPECT_TRUE(full.GetAddressRow(DiagnosticGPS)->IsTextItemSelected(2));
}

// One unacceptable value refuses the whole set-up: the prefix from the file must pass the same
// rule as one typed on the page, and "../../etc" does not.
TEST_F(TLoggingTest, AnImportedPrefixThatIsNoFileNameIsRefused)
{
    PlugUsb();
    TLoggingWidget &compact = Compact();
    const QString folder = UsbDiagnostics() + QStringLiteral("Bad/");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // Leaving the block destroys the QSettings object, so the file is on the stick before the
        // folders are listed.
        QSettings bad(folder + QStringLiteral("Bad") + TSystemSettings::IniExtension, QSettings::IniFormat);
        bad.setValue(QStringLiteral("Misc/FileNamePrefix"), QStringLiteral("../../etc"));
    }
    compact.OnLoadConfigFileFromUSB();
    compact.GetNotLoadedDialog()->hide();
    ChooseSetUp(compact, 0);
    EXPECT_TRUE(compact.GetNotLoadedDialog()->isVisible());
    EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Log"));
    EXPECT_FALSE(TLoggingWidget::IsConfigLoadedFromUSB());
}

// A set-up on the drive is taken only as a plain file of its own, no larger than a
// settings file may be: a file past the bound (sparse, never read), a link to a file
// outside the drive and a folder that is a link leave the console's set-up as it was, and
// the refused size is named; a plain set-up beside them still loads.
TEST_F(TLoggingTest, AnImportedSetUpIsAPlainFileWithinTheSettingsBound)
{
    PlugUsb();
    // Folder and file are both named Link, so the folder link made below would lead to a file of
    // the expected name if it were followed.
    const QString outside = m_root.filePath(QStringLiteral("outside/Link/Link")) + TSystemSettings::IniExtension;
    {
        QSettings elsewhere(outside, QSettings::IniFormat);
        elsewhere.setValue(QStringLiteral("Misc/FileNamePrefix"), QStringLiteral("Stolen"));
    }
    const QString big = UsbDiagnostics() + QStringLiteral("Big/Big") + TSystemSettings::IniExtension;
    ASSERT_TRUE(QDir().mkpath(UsbDiagnostics() + QStringLiteral("Big")));
    {
        QFile file(big);
        // One byte past the bound, the smallest size that must be refused.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(TFileSystemHelper::SettingsFileBound + 1));
    }
    ASSERT_TRUE(QDir().mkpath(UsbDiagnostics() + QStringLiteral("File")));
    // Two kinds of link: here the folder is real and the file in it a link, on the next line the
    // folder itself is one.
    ASSERT_TRUE(QFile::link(outside, UsbDiagnostics() + QStringLiteral("File/File") + TSystemSettings::IniExtension));
    ASSERT_TRUE(QFile::link(QFileInfo(outside).path(), UsbDiagnostics() + QStringLiteral("Link")));
    {
        QSettings plain(UsbDiagnostics() + QStringLiteral("Plain/Plain") + TSystemSettings::IniExtension,
                        QSettings::IniFormat);
        plain.setValue(QStringLiteral("Misc/FileNamePrefix"), QStringLiteral("Spring"));
    }
    // The console's own settings as they are before any import; each refusal is compared with
    // these bytes.
    const QByteArray before = TestSupport::ReadFile(TLoggingWidget::GetConfigFilePath());
    TLoggingWidget &compact = Compact();
    compact.OnLoadConfigFileFromUSB();
    compact.GetNotLoadedDialog()->hide();
    TPropertyWidget *chooser = compact.GetConfigFileRow();
    QStringList options;
    // The names are collected so that each case finds its option by name, whatever the order of
    // the list.
    for (int option = 0; option < chooser->GetProperties().Options.size(); ++option)
        options << chooser->GetProperties().Options.at(option);
    // Plain has to come last: loading it changes the prefix and the settings file, which the
    // refused cases expect untouched. The size refusal names the file, while both links get the
    // general message.
    const struct
    {
        const char *name;
        bool loaded;
        QString message;
    } cases[] = {
        {"Big", false, QStringLiteral("'Big.ini' (")},
        {"File", false, QStringLiteral("Check USB")},
        {"Link", false, QStringLiteral("Check USB")},
        {"Plain", true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int option = options.indexOf(QString::fromLatin1(c.name));
        if (option < 0) {
            // A folder that is a link may not even be listed; it is never loaded either way.
            EXPECT_FALSE(c.loaded) << options.join(", ").toStdString();
            continue;
        }
        ChooseSetUp(compact, option);
        EXPECT_EQ(compact.GetNotLoadedDialog()->isVisible(), !c.loaded);
        EXPECT_EQ(TLoggingWidget::IsConfigLoadedFromUSB(), c.loaded);
        if (!c.loaded) {
            EXPECT_TRUE(compact.GetNotLoadedDialog()->GetMessage().startsWith(c.message))
                << compact.GetNotLoadedDialog()->GetMessage().toStdString();
            EXPECT_EQ(TestSupport::ReadFile(TLoggingWidget::GetConfigFilePath()), before);
            EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Log"));
        }
        compact.GetNotLoadedDialog()->hide();
    }
    EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Spring"));
    // Taking a set-up from the stick goes through a copy beside the settings file; afterwards the
    // folder must hold the settings file alone.
    EXPECT_EQ(QDir(QFileInfo(TLoggingWidget::GetConfigFilePath()).path()).entryList(QDir::Files),
              QStringList {QFileInfo(TLoggingWidget::GetConfigFilePath()).fileName()})
        << "the staged copy does not stay";
}

// The set-up is copied in the copy task's thread: held in the middle of the file there,
// it leaves the GUI thread serving its timer, and the set-up is taken once the copy is done.
TEST_F(TLoggingTest, ASetUpIsTakenFromTheDriveWhileTheGuiThreadGoesOn)
{
    PlugUsb();
    {
        QSettings plain(UsbDiagnostics() + QStringLiteral("Plain/Plain") + TSystemSettings::IniExtension,
                        QSettings::IniFormat);
        plain.setValue(QStringLiteral("Misc/FileNamePrefix"), QStringLiteral("Spring"));
    }
    TLoggingWidget &compact = Compact();
    compact.OnLoadConfigFileFromUSB();
    compact.GetNotLoadedDialog()->hide();
    ASSERT_NE(compact.GetCopyTask(), nullptr);
    // The hold is put on the copy task before the choice is made, so that the copy cannot run
    // through first.
    THeldFileCopy copy(compact.GetCopyTask());
    compact.GetConfigFileRow()->ChooseOption(0);
    const bool held = copy.WaitUntilHeld();
    EXPECT_TRUE(held) << "the copy never reported from a thread of its own";
    // These checks mean something only while the copy stands still. Without a hold the failure is
    // already recorded above and the test goes on to its end.
    if (held) {
        EXPECT_TRUE(THeldFileCopy::GuiServesItsTimer()) << "the GUI thread waited on the copy";
        EXPECT_TRUE(compact.IsLoadingConfigFile());
        EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Log")) << "taken before the copy was done";
    }
    // Released in either case, as the wait on the next line needs the copy to finish.
    copy.Release();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !compact.IsLoadingConfigFile(); }));
    EXPECT_FALSE(compact.GetNotLoadedDialog()->isVisible());
    EXPECT_TRUE(TLoggingWidget::IsConfigLoadedFromUSB());
    EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Spring"));
    EXPECT_EQ(copy.GuiReports(), 1) << "only the job's start reports from the GUI thread";
}

// A set-up with one damaged "@Variant(" value, imported from a drive or found on the
// internal drive: the page opens with everything else the file holds, the damage is gone
// from the console's copy, and an imported copy takes the console's own mode.
TEST_F(TLoggingTest, ASetUpWithADamagedValueOpensWithTheRestOfIt)
{
    const QByteArray damaged = TestSupport::ReadFile(
        TestSupport::TestDataFile(QStringLiteral("hostile/OnDemandDiagnosticLogging-damaged-variant.ini")));
    // Guards the test data: without a damaged value in it the rest would pass and prove nothing.
    ASSERT_TRUE(damaged.contains("@Variant("));
    for (const bool imported : {true, false}) {
        SCOPED_TRACE(imported);
        // The second round must find the damaged file by itself and not the settings the first
        // round left in memory.
        TLoggingWidget::ResetSharedState();
        const QString own = TLoggingWidget::GetConfigFilePath();
        if (imported) {
            PlugUsb();
            const QString file = UsbDiagnostics() + QStringLiteral("Damaged/Damaged") + TSystemSettings::IniExtension;
            ASSERT_TRUE(TestSupport::WriteFile(file, damaged));
            // Hex 6666 is read and write for owner, user, group and others. The file on the stick
            // is thus open to others, and the mode check below can tell whether that was carried
            // over.
            ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions(0x6666)));
            TLoggingWidget &compact = Compact();
            compact.OnLoadConfigFileFromUSB();
            compact.GetNotLoadedDialog()->hide();
            ChooseSetUp(compact, 0);
            EXPECT_FALSE(compact.GetNotLoadedDialog()->isVisible());
            EXPECT_TRUE(TLoggingWidget::IsConfigLoadedFromUSB());
            EXPECT_FALSE(QFileInfo(own).permissions() & QFileDevice::WriteOther);
        } else {
            // Written straight over the console's own file, with no import step: building the full
            // screen has to cope with it when it loads.
            ASSERT_TRUE(TestSupport::WriteFile(own, damaged));
        }
        TLoggingWidget &full = Full();
        EXPECT_EQ(TLoggingWidget::GetFileNamePrefix(), QStringLiteral("Field"));
        EXPECT_EQ(full.GetLogFileNameRow()->GetPropertyValue(), QStringLiteral("Field"));
        EXPECT_FALSE(TLoggingWidget::IsDiagnosticCodeSelected(0, 0, 1));
        // Looks at the raw bytes, so the damaged value must be gone from the file itself and not
        // merely skipped while reading.
        EXPECT_FALSE(TestSupport::ReadFile(own).contains("@Variant("));
        m_compact.reset();
        m_full.reset();
    }
}

// Three things gate the buttons: a drive present, a running session and, on the compact screen,
// the user level. The full screen is built without levels and so follows the first two alone.
TEST_F(TLoggingTest, ButtonsFollowTheDriveTheSessionAndTheUserLevel)
{
    TLoggingWidget &full = Full();
    m_levels = std::make_unique<TAppUserLevels>(m_features.get());
    // Asked of the levels rather than assumed, so the test holds whether or not the current user
    // may start logging.
    const bool operatorMayStart = m_levels->IsControlAccessible(EControl(149));
    TLoggingWidget &compact = Compact(m_levels.get());
    // No drive: nothing to start, save or load, and no folder listed.
    EXPECT_FALSE(full.GetStartStopButton()->isEnabled());
    EXPECT_FALSE(full.GetSaveButton()->isEnabled());
    EXPECT_FALSE(compact.GetStartStopButton()->isEnabled());
    EXPECT_FALSE(compact.GetConfigFileRow()->isEnabled());
    EXPECT_EQ(compact.GetConfigFileRow()->GetProperties().Options.size(), 0);
    EXPECT_TRUE(compact.GetSaveButton()->isHidden());
    EXPECT_TRUE(compact.GetLogFileNameRow()->isHidden());

    PlugUsb();
    // Both screens were built without a drive and take notice of it at their refresh.
    full.OnRefresh();
    compact.OnRefresh();
    EXPECT_TRUE(full.GetStartStopButton()->isEnabled());
    EXPECT_TRUE(full.GetSaveButton()->isEnabled());
    EXPECT_EQ(compact.GetStartStopButton()->isEnabled(), operatorMayStart);
    full.GetStartStopButton()->click();
    full.OnRefresh();
    // Saving is barred during a session, while the start button stays enabled because it is also
    // the stop button.
    EXPECT_FALSE(full.GetSaveButton()->isEnabled());
    EXPECT_TRUE(full.GetStartStopButton()->isEnabled());
    // The compact screen has not been refreshed since the click on the other one, yet its button
    // already offers to stop the shared session.
    EXPECT_EQ(compact.GetStartStopButton()->GetUntranslatedText(), QStringLiteral("Stop Logging"));
}

// ChooseOption stores a selection, SelectTextItem just marks the row. Cancelling reads the stored
// selection back, so marks that were not stored disappear and stored ones stay.
TEST_F(TLoggingTest, ACancelledChoiceReturnsToTheStoredSelection)
{
    TLoggingWidget &widget = Full();
    TPropertyWidget *levels = widget.GetEventLevelRow();
    levels->ChooseOption(0);
    levels->ChooseOption(2);
    // The mask has one bit per level chosen: option 0 gives 2 and option 2 gives 64, together the
    // 66 read from the file at the end.
    EXPECT_EQ(TLoggingWidget::GetEventLevelMask(), 2 | 64);
    TPropertyWidget *steering = widget.GetAddressRow(DiagnosticSteering);
    steering->ChooseOption(4);
    EXPECT_TRUE(TLoggingWidget::IsDiagnosticCodeSelected(DiagnosticSteering, DiagnosticValue, 4));

    widget.OnEventLoggingLevelCancelled();
    EXPECT_TRUE(levels->IsTextItemSelected(0));
    EXPECT_FALSE(levels->IsTextItemSelected(1));
    EXPECT_TRUE(levels->IsTextItemSelected(2));
    // Marked but not stored, as in a choice the operator has not confirmed; address 4 was stored
    // above and has to survive the cancel.
    steering->SelectTextItem(5, true);
    widget.OnSteeringAddressesCancelled();
    EXPECT_FALSE(steering->IsTextItemSelected(5));
    EXPECT_TRUE(steering->IsTextItemSelected(4));

    // Events of a component chosen on the row are stored for every code of it.
    widget.GetEventComponentsRow()->ChooseOption(1);
    EXPECT_TRUE(TLoggingWidget::IsDiagnosticCodeSelected(DiagnosticGPS, DiagnosticEvent, 0));
    EXPECT_TRUE(Stored().value(TConfigManager::GetDiagnosticAddressKey(1, 1, 15)).toBool());
    EXPECT_EQ(Stored().value(TConfigManager::GetDiagnosticEventLevelKey()).toInt(), 66);
}

// The layout depends on how many components are chosen: one fills the icon, two overlap, three or
// four take fixed quadrants. Each further ChooseOption adds a component, and choosing it again
// removes it.
TEST_F(TLoggingTest, TheEventIconComposesThePicturesOfTheChosenComponents)
{
    TLoggingWidget &widget = Full();
    TPropertyWidget *row = widget.GetEventComponentsRow();
    const int size = STANDARD_ICON_SIZE;
    const int quarter = int(size * 0.25);
    const int half = size / 2;
    // A picture is recognised by the colour of its first pixel. One that fails to load gives an
    // invalid colour, which the assertion below catches for the two used first.
    auto colourOf = [](const char *file) {
        const QImage picture {QLatin1String(file)};
        return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
    };
    const QColor console = colourOf(":/Icons/Resources/ComponentConsole.png");
    const QColor gps = colourOf(":/Icons/Resources/ComponentGPS.png");
    const QColor steering = colourOf(":/Icons/Resources/ComponentSteering.png");
    const QColor implement = colourOf(":/Icons/Resources/ComponentImplement.png");
    ASSERT_TRUE(console.isValid() && gps.isValid());
    // Fetches the icon anew on each call, so it reflects the choice made just before.
    auto at = [&](int x, int y) { return widget.GetEventComponentsIcon().toImage().pixelColor(x, y); };

    row->ChooseOption(1);
    EXPECT_EQ(at(1, 1), gps);
    EXPECT_EQ(at(size - 2, size - 2), gps);

    // Two: three-quarter pictures, the second a quarter of the icon down and right.
    row->ChooseOption(0);
    // Console lies at the top left although GPS was chosen first: the order is that of the
    // components, not of the choices.
    EXPECT_EQ(at(1, 1), console);
    EXPECT_EQ(at(size - 2, size - 2), gps);
    // A point left of the second picture and below the first. With a 40-pixel icon the pictures
    // measure 30 and the point is (9, 38), outside both, so it must be transparent.
    EXPECT_EQ(at(quarter - 1, size - 2).alpha(), 0);

    // Three or four: halves in the quadrants, Console, GPS, Steering, Implement.
    row->ChooseOption(3);
    EXPECT_EQ(at(half / 2, half / 2), console);
    EXPECT_EQ(at(half + half / 2, half / 2), gps);
    // The Steering quadrant stays empty while Steering is not chosen; Implement does not move up
    // into it.
    EXPECT_EQ(at(half / 2, half + half / 2).alpha(), 0);
    EXPECT_EQ(at(half + half / 2, half + half / 2), implement);
    row->ChooseOption(2);
    EXPECT_EQ(at(half / 2, half + half / 2), steering);

    // None chosen: an empty icon.
    for (int option : {0, 1, 2, 3})
        row->ChooseOption(option);
    EXPECT_EQ(at(half, half).alpha(), 0);
}

// The row is made or left out when the screen is built, so the parameter is set first and a second
// screen built to see the change.
TEST_F(TLoggingTest, TheCommsRowExistsOnlyForItsControlMode)
{
    EXPECT_EQ(Full().GetAddressRow(DiagnosticComms), nullptr);
    m_config.SetParam(EParamID(6565), 3, false);
    TLoggingWidget &widget = Full();
    TPropertyWidget *comms = widget.GetAddressRow(DiagnosticComms);
    ASSERT_NE(comms, nullptr);
    const int H = PROPERTY_WIDGET_HEIGHT;
    // Slot 11 on a narrow screen, 12 from the bottom of the right column on a wide one.
    if (SCREEN_WIDTH < 1024)
        EXPECT_EQ(comms->pos(), QPoint(327 + 3, 5 * H));
    else
        EXPECT_EQ(comms->pos(), QPoint(315, 8 * (H + 3)));
}

// Opens the small diagnostics window, clicks its logging tab and expects the compact form of the
// page in the window's stack.
TEST_F(TLoggingTest, TheMiniWindowsLoggingTabShowsTheCompactScreen)
{
    // The implement holds a pointer to m_features, so it is unhooked and deleted before UseConsole
    // changes the console, and built again from m_features afterwards.
    m_controller.m_featureManager = nullptr;
    m_implement.reset();
    UseConsole({QStringLiteral("89"), QStringLiteral("62")}, true);
    m_implement = std::make_unique<TLoggingFeatures>(&m_config, m_features.get());
    m_controller.m_featureManager = m_implement.get();
    m_levels = std::make_unique<TAppUserLevels>(m_features.get());
    TDiagnostics window(nullptr, m_levels.get());
    window.Setup();
    window.show();
    bool clicked = false;
    for (int place = 0; place < window.GetTabBar()->GetTabCount(); ++place) {
        // The tab is found by its page and not by a fixed place in the bar.
        if (window.GetTabBar()->GetTabPage(place) == TDiagnostics::LoggingTab) {
            window.GetTabBar()->GetTabButton(place)->click();
            clicked = true;
        }
    }
    // Without this a missing tab would surface later as a confusing failure of the page checks.
    ASSERT_TRUE(clicked);
    TLoggingWidget *page = window.GetLoggingPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsCompact());
    EXPECT_EQ(window.GetPageStack()->currentWidget(), page);
    // The window's refresh reaches the page: its file name follows the prefix.
    EXPECT_TRUE(TestSupport::WaitUntil([] { return TLoggingWidget::GetLogFileName().startsWith("Log_"); }));
}

// The counterpart for the full view: the same widget class appears there in its full form, reached
// through the view's tab button.
TEST_F(TLoggingTest, TheFullViewsLoggingTabShowsTheFullScreen)
{
    m_levels = std::make_unique<TAppUserLevels>(m_features.get());
    TDiagnosticsFullView view(nullptr, m_levels.get());
    view.Setup();
    view.ShowWindow(false);
    TPushButton *tab = view.GetTabButton(TDiagnosticsFullView::LoggingTab);
    ASSERT_NE(tab, nullptr);
    tab->click();
    TLoggingWidget *page = view.GetLoggingWidget();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsCompact());
    EXPECT_EQ(view.GetPages()->currentWidget(), page);
    // The full screen read the stored settings at its set-up and shows them.
    EXPECT_EQ(page->GetConfigFileNameRow()->GetPropertyValue(), QStringLiteral("Config"));
    // The default time suffix puts an underscore after the prefix, so the name starts with "Log_"
    // once the view's own refresh has reached the page.
    EXPECT_TRUE(TestSupport::WaitUntil([] { return TLoggingWidget::GetLogFileName().startsWith("Log_"); }));
}

} // namespace
