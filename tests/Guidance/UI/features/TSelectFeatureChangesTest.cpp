/*
 * Edits rows on the feature pages and checks three things after each edit: the feature or
 * parameter stored, the value the row shows, and the notice raised, if one is expected. A test
 * stores its parameters, builds a console with the features offered and enabled, makes the page
 * that owns the row and then edits it. The fixture adds a simulated implement and an ISO manager
 * of its own, which takes the place of the controller's for the task check. Features and
 * parameters appear as plain numbers, so each expectation has to use the number its row works on.
 */
#include "SelectFeatureConsole.h"

#include "FarmDataServiceLibrary.h"
#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TScreenNavigator.h"
#include "TSelectFeatureConsole.h"
#include "TSelectFeatureGuidance.h"
#include "TSelectFeatureImplement.h"
#include "TSelectFeatureKinlets.h"
#include "TSystemSettings.h"
#include "TVirtualTerminal.h"
#include "TWorkToZeroController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <tuple>

namespace select_feature_changes_test {

namespace {

using R = TSelectFeature;

class TSelectFeatureChangesTest : public SelectFeatureConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // Starts from a console with no features offered; a test that needs some calls Console
        // again with its own set.
        Console({});
    }

    void TearDown() override
    {
        // The controller belongs to a base class and so outlives m_ISOManager. Its own manager
        // goes back first, or it would be left pointing at a destroyed member.
        if (m_Controller && m_OwnISOManager)
            m_Controller->m_isoManager = m_OwnISOManager;
        if (m_ISOManager.isRunning()) {
            // Stop is followed by wait so that the manager has finished running before it is
            // destroyed with the fixture.
            m_ISOManager.Stop();
            m_ISOManager.wait();
        }
        SelectFeatureConsole::TearDown();
    }

    // The notice the page showed, which must be up.
    void ExpectNotice(const char *title, const char *text)
    {
        // An ASSERT that fails here leaves only this helper; the calling test carries on with its
        // next line.
        TMessageDialog *notice = Page().GetNoticeDialog();
        ASSERT_TRUE(notice->isVisible()) << text;
        EXPECT_EQ(notice->GetTitle(), QLatin1String(title));
        EXPECT_EQ(notice->GetMessage(), QLatin1String(text));
        // Hidden again so that a later visibility check cannot pass on this notice.
        notice->hide();
    }

    // A simulated implement on one boom, its master switch off: of the ISOBUS controller
    // type (1), whose task controller manages tasks, or of the console's own (0).
    void SimulatedImplement(const std::set<int> &available, int controllerType)
    {
        // The parameters are stored before Console runs, so they are in place while the controller
        // is built.
        m_Config.SetParam(EParamID(6581), true, false);
        m_Config.SetParam(EParamID(6572), 1, false);
        m_Config.SetParam(EParamID(6565), controllerType, false);
        std::set<int> offered = available;
        // Feature 0 is offered whatever the caller passes, so {61} becomes {0, 61}. The task data
        // test leaves it out once on purpose, to get a console without the implement's interface.
        offered.insert(0);
        Console(offered);
        // Both are preconditions of the tests: a device logic must exist, and the switch must be
        // off so that it cannot be what refuses an edit.
        ASSERT_NE(m_Controller->m_featureManager->GetDeviceLogic(), nullptr);
        ASSERT_FALSE(m_Controller->IsMasterSwitchOn());
    }

    // The test's ISO manager in place of the controller's, running.
    void RunISOManager()
    {
        // Works on the controller as it stands, so call it after SimulatedImplement. The old
        // pointer is kept for TearDown.
        m_OwnISOManager = m_Controller->m_isoManager;
        m_ISOManager.start();
        // The inner manager appears some time after start, so the controller is given this one
        // only once that has happened.
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_ISOManager.GetIsoManager() != nullptr; }));
        m_Controller->m_isoManager = &m_ISOManager;
    }

    // The page that shows the row.
    void MakeFor(int row)
    {
        // Both ends of the range belong to the Kinlet page; any other row is looked for on the
        // implement page.
        if (row >= R::FirstKinletRow && row <= R::LastKinletRow)
            Make<TSelectFeatureKinlets>();
        else
            Make<TSelectFeatureImplement>(m_Levels.get());
    }

    TISO_Manager m_ISOManager;
    // Null until RunISOManager is called, which tells TearDown that there is nothing to put back.
    TISO_Manager *m_OwnISOManager = nullptr;
};

} // namespace

// Every refusal says why and puts the row back to what is stored.
TEST_F(TSelectFeatureChangesTest, RefusedChangesShowTheirReasonAndPutTheRowBack)
{
    // The controller is the value stored in parameter 6565 before the console is built; value is
    // what the edit tries to set, and feature is the one that must not change.
    struct SCase
    {
        const char *what;
        int controller;
        int row;
        double value;
        int feature;
        const char *text;
    };
    const SCase cases[] = {
        {"VRC on without advanced mode", 0, R::VariableRateControlRow, 1, 11,
         "Please enable Advanced Mode before enabling VRC."},
        {"VRC off without advanced mode", 0, R::VariableRateControlRow, 0, 11,
         "Please enable Advanced Mode before enabling VRC."},
        {"the Raven link in use", 4, R::FirstKinletRow, 0, 32,
         "Cannot disable this feature while it is in use. Select a different implement."},
        {"the Kuhn link in use", 13, R::LastKinletRow, 0, 41,
         "Cannot disable this feature while it is in use. Select a different implement."},
        {"water conservation with a scraper", 14, R::WaterConservationRow, 0, 42,
         "Cannot disable this feature whilst it is in use. Select a different implement first."},
        {"yield monitoring with a harvester", 17, R::YieldMonitoringRow, 0, 43,
         "Cannot disable this feature whilst it is in use. Select a different implement first."},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        m_Config.SetParam(EParamID(6565), c.controller, false);
        // A refusal only shows if the edit would change something, so the feature starts opposite
        // to the value. Switching off feature 41 (value 0) starts with it enabled and the row must
        // return to 1; switching on feature 11 starts with it disabled and the row must return to
        // 0. The second case, feature 11 with value 0, starts enabled in the same way.
        const bool stored = c.value == 0;
        Console({11, 32, 41, 42, 43, 56}, stored ? std::set<int> {c.feature} : std::set<int> {}, {{11, "56"}});
        MakeFor(c.row);
        Edit(c.row, c.value);
        ExpectNotice("Operation Not Permitted", c.text);
        EXPECT_EQ(Enabled(c.feature), stored);
        EXPECT_EQ(Row(c.row).Value, stored ? 1 : 0);
    }

    // With advanced mode on, and another implement, the same changes go through.
    m_Config.SetParam(EParamID(6565), 0, false);
    // Feature 56 was offered in the refused cases too, but only here is it enabled, and that lets
    // the edit of feature 11 through. Features 32 and 42 can go because controller 0 uses neither.
    Console({11, 32, 42, 56}, {32, 42, 56}, {{11, "56"}});
    for (const auto &[row, value, feature] : {std::tuple {int(R::VariableRateControlRow), 1, 11},
                                              std::tuple {int(R::FirstKinletRow), 0, 32},
                                              std::tuple {int(R::WaterConservationRow), 0, 42}}) {
        MakeFor(row);
        Edit(row, value);
        EXPECT_EQ(Enabled(feature), value != 0) << row;
        EXPECT_FALSE(Page().GetNoticeDialog()->isVisible()) << row;
    }
}

TEST_F(TSelectFeatureChangesTest, TaskDataWaitsForTheMasterSwitchAndTheTask)
{
    // Without the implement's interface the master switch counts as on.
    Console({61});
    Make<TSelectFeatureImplement>(m_Levels.get());
    Edit(R::TaskDataRow, 1);
    // The master switch is tested by its own message, so this text also shows which of the two
    // conditions refused.
    ExpectNotice("Operation Not Permitted", "Please turn off the master switch before enabling or disabling Task Data.");
    EXPECT_FALSE(Enabled(61));
    EXPECT_EQ(Row(R::TaskDataRow).Value, 0);

    // A task that runs on: the switch went off, its stop waits for the boom's delay.
    m_Config.SetParam(EParamID(6), 60.0, false);
    SimulatedImplement({61}, 1);
    RunISOManager();
    // The switch starts off, so the first call turns it on, which starts the task, and the second
    // turns it off. With the delay at 60 the task is still active afterwards, leaving it as the
    // only reason to refuse.
    m_Controller->ToggleMasterSwitch();
    m_Controller->ToggleMasterSwitch();
    ASSERT_FALSE(m_Controller->IsMasterSwitchOn());
    ASSERT_TRUE(m_Controller->IsTaskActive());
    Make<TSelectFeatureImplement>(m_Levels.get());
    Edit(R::TaskDataRow, 1);
    ExpectNotice("Operation Not Permitted", "Please stop the task before enabling or disabling Task Data.");
    EXPECT_FALSE(Enabled(61));
}

TEST_F(TSelectFeatureChangesTest, EnablingTaskDataWithoutTaskManagementAsksForARestart)
{
    SimulatedImplement({11, 61}, 0);
    // Holds when there is no ISO manager as well as when its task controller has not started;
    // either way nothing manages tasks yet.
    ASSERT_FALSE(m_Controller->GetISOManager() && m_Controller->GetISOManager()->IsTaskControllerStarted());
    Make<TSelectFeatureImplement>(m_Levels.get());
    Edit(R::TaskDataRow, 1);
    ASSERT_TRUE(Page().GetRestartWarning()->isVisible());
    EXPECT_EQ(Row(R::TaskDataRow).Value, 1) << "the row shows the change until it is answered";
    EXPECT_FALSE(Enabled(61));

    // Set up before the question is answered, since the signal comes while the answer is being
    // handled. The check connected below runs inside the signal and so sees the order, which the
    // checks after the answer could not.
    QSignalSpy modes(m_Controller.get(), &TVerdaController::TaskDataModeChanged);
    // Variable rate control comes on before the task data.
    QObject::connect(m_Controller.get(), &TVerdaController::TaskDataModeChanged,
                     [this] { EXPECT_TRUE(Enabled(11)); });
    Answer(TMessageDialog::OkButton);
    EXPECT_TRUE(Enabled(61));
    EXPECT_TRUE(Enabled(11));
    EXPECT_EQ(modes.count(), 1);
    EXPECT_TRUE(m_Controller->IsRestartRequired());

    // Switching it off never waits for a restart.
    Page().hide();
    Page().show();
    // A restart is already pending at this point, yet the edit must be stored at once and without
    // a question.
    Edit(R::TaskDataRow, 0);
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible());
    EXPECT_FALSE(Enabled(61));
    EXPECT_EQ(Row(R::TaskDataRow).Value, 0);
}

TEST_F(TSelectFeatureChangesTest, SectionControlNeedsALoadedImplementProfile)
{
    m_Config.SetParam(EParamID(6565), 0, false);
    Console({14}, {14});
    // No profile is loaded here, so the edit below also shows that switching off does not need
    // one.
    Make<TSelectFeatureImplement>(m_Levels.get());
    // Switching it off still arms section control on every boom again.
    Edit(R::AutoSectionControlRow, 0);
    EXPECT_FALSE(Enabled(14));
    EXPECT_EQ(LogMessages(QStringLiteral("EnableASC")), QStringList {QStringLiteral("enable")});

    // The loaded path is Other.ini in each round. An empty name, the default profile and a name
    // that does not match that path must all be refused.
    for (const QString &implement : {QString(), TSystemSettings::DefaultImplementProfile, QStringLiteral("Boom")}) {
        SCOPED_TRACE(implement.toStdString());
        // "Boom" is active but another profile is loaded.
        TSystemSettingsProxy().SetActiveImplement(implement);
        m_Config.SetProfilePath(TConfigManager::ImplementProfile, m_Drive.filePath(QStringLiteral("Other.ini")));
        Edit(R::AutoSectionControlRow, 1);
        TMessageDialog *refusal = TSelectFeature::GetSharedRefusalDialog();
        // The dialog is shared by the class and may not exist before the first refusal, so the
        // pointer is tested before it is used.
        ASSERT_TRUE(refusal && refusal->isVisible());
        EXPECT_EQ(refusal->GetTitle(), QStringLiteral("Operation Not Permitted"));
        EXPECT_EQ(refusal->GetMessage(), QStringLiteral("Auto Section Control cannot be enabled if no implement "
                                                        "profile has been selected and loaded successfully."));
        // Closed so that the next round, and the final check that no refusal is up, see only a new
        // one.
        refusal->hide();
        EXPECT_EQ(Row(R::AutoSectionControlRow).Value, 0);
        EXPECT_FALSE(Enabled(14));
    }
    m_Config.SetProfilePath(TConfigManager::ImplementProfile, QString());

    ActivateImplement(QStringLiteral("Boom"), {});
    // The loaded path is now exactly that of the active implement, which is the agreement the edit
    // needs.
    m_Config.SetProfilePath(TConfigManager::ImplementProfile, TSystemSettingsProxy().GetActiveImplementPath());
    Edit(R::AutoSectionControlRow, 1);
    EXPECT_TRUE(Enabled(14));
    EXPECT_FALSE(TSelectFeature::GetSharedRefusalDialog()->isVisible());
    // One entry comes from switching off and one from the accepted switching on; the three refused
    // edits added none.
    EXPECT_EQ(LogMessages(QStringLiteral("EnableASC")), (QStringList {"enable", "enable"}));
    m_Config.SetProfilePath(TConfigManager::ImplementProfile, QString());
}

TEST_F(TSelectFeatureChangesTest, SettingsAndFeaturesAreAppliedAtOnce)
{
    // Features 80 and 83 start enabled: two guidance modes, so that one can be switched off and
    // the other is then the last.
    Console({18, 26, 28, 42, 74, 80, 83, 86, 100}, {80, 83});
    Make<TSelectFeatureConsole>(m_Levels.get());
    // The weather station's port.
    Edit(R::WeatherStationRow, 3);
    EXPECT_TRUE(Enabled(100));
    // The row carries two settings in one value: 3 enables feature 100 and is stored as the port,
    // while 0 disables the feature and stores 0.
    EXPECT_EQ(m_Config.GetParam(EParamID(16446)).toInt(), 3);
    EXPECT_EQ(Page().GetWeatherStationSelection(), 3);
    Edit(R::WeatherStationRow, 0);
    EXPECT_FALSE(Enabled(100));
    EXPECT_EQ(m_Config.GetParam(EParamID(16446)).toInt(), 0);
    Edit(R::CamerasRow, 1);
    EXPECT_TRUE(Enabled(26));
    Edit(R::PerPointDataLoggingRow, 1);
    EXPECT_TRUE(Enabled(28));

    m_Config.SetParam(EParamID(12570), 1, false);
    m_Config.SetParam(EParamID(12910), false, false);
    Make<TSelectFeatureGuidance>();
    Edit(R::ReverseDetectionRow, 1);
    EXPECT_TRUE(m_Config.GetParam(EParamID(12664)).toBool());
    Edit(R::ControlledTrafficRow, 1);
    EXPECT_TRUE(Enabled(18));
    // Pivots go while AB lines stay; the last mode stays.
    Edit(R::FirstGuidanceModeRow + 3, 0);
    // The row three places after the first mode switches feature 83, as the first row switches 80
    // and the last row 86.
    EXPECT_FALSE(Enabled(83));
    Edit(R::FirstGuidanceModeRow, 0);
    EXPECT_TRUE(Enabled(80));
    EXPECT_EQ(Row(R::FirstGuidanceModeRow).Value, 1);
    // A second refused attempt must not get in the way of enabling another mode straight after it.
    Edit(R::FirstGuidanceModeRow, 0);
    Edit(R::LastGuidanceModeRow, 1);
    EXPECT_TRUE(Enabled(86));

    Make<TSelectFeatureImplement>(m_Levels.get());
    Edit(R::LockSetupMenuRow, 1);
    EXPECT_TRUE(m_Config.GetParam(EParamID(12673)).toBool());
    // Work to zero waits for a single-tank sprayer under rate control; on such a console
    // the controller hears that it stops before the feature goes.
    EXPECT_FALSE(Row(R::WorkToZeroRow).Enabled);
    // This console has no such sprayer, so the row is opened by hand, and the feature is enabled
    // past the page to give the edit something to switch off.
    Row(R::WorkToZeroRow).Enabled = true;
    SetFeatureEnabled(EFeature(74), true);
    QSignalSpy workToZero(&Page(), &TSelectFeature::SetWorkToZeroActive);
    // Becomes true only if the signal arrives while feature 74 is still enabled, so it proves the
    // order and not just the signal.
    bool enabledWhenStopped = false;
    QObject::connect(&Page(), &TSelectFeature::SetWorkToZeroActive,
                     [this, &enabledWhenStopped] { enabledWhenStopped = Enabled(74); });
    Edit(R::WorkToZeroRow, 0);
    EXPECT_FALSE(Enabled(74));
    ASSERT_EQ(workToZero.count(), 1);
    EXPECT_FALSE(workToZero.at(0).at(0).toBool());
    EXPECT_TRUE(enabledWhenStopped);
    Row(R::WorkToZeroRow).Enabled = true;
    Edit(R::WorkToZeroRow, 1);
    EXPECT_TRUE(Enabled(74));
    // Still one: switching the feature on sends no signal from the page.
    EXPECT_EQ(workToZero.count(), 1);
}

TEST_F(TSelectFeatureChangesTest, TheLastGuidanceModeCannotBeDisabled)
{
    Console({80, 83}, {80});
    Make<TSelectFeatureGuidance>();
    Edit(R::FirstGuidanceModeRow, 0);
    EXPECT_TRUE(Enabled(80));
    EXPECT_EQ(Row(R::FirstGuidanceModeRow).Value, 1);
    // The test looks for this dialog among the application's top-level windows, by its title,
    // instead of asking the page for it.
    auto dialogs = QApplication::topLevelWidgets();
    TMessageDialog *error = nullptr;
    for (QWidget *widget : dialogs) {
        auto *dialog = qobject_cast<TMessageDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->GetTitle() == QLatin1String("Error"))
            error = dialog;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetMessage(), QStringLiteral("Cannot disable all guidance modes."));
    error->hide();
    // One dialog, shown again.
    Edit(R::FirstGuidanceModeRow, 0);
    // The pointer found after the first refusal is checked again, so a second dialog made for the
    // second refusal would fail here.
    EXPECT_TRUE(error->isVisible());
    error->hide();

    // With 83 enabled past the page, 80 is no longer the last mode and the same edit goes through.
    SetFeatureEnabled(EFeature(83), true);
    Edit(R::FirstGuidanceModeRow, 0);
    EXPECT_FALSE(Enabled(80));
    EXPECT_FALSE(error->isVisible());
}

TEST_F(TSelectFeatureChangesTest, ThessorLoadsTheFarmDataLibraryAndDisabledUnloadsIt)
{
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("calls"));
    // Set before the edit that loads the library, because the library's calls are to be written to
    // this file from the first one on.
    qputenv("AGTERM_PLUGIN_LOG", log.toLocal8Bit());
    Console({12, 13}, {13});
    Make<TSelectFeatureConsole>(m_Levels.get());
    // The row picks one service: 1 stands for feature 13, 2 for feature 12 and 0 for neither.
    // Going from 1 to 2 must therefore also disable 13.
    EXPECT_EQ(Row(R::CloudServicesRow).Value, 1);
    ASSERT_FALSE(IsFarmDataServiceLibraryLoaded());

    Edit(R::CloudServicesRow, 2);
    EXPECT_FALSE(Enabled(13));
    EXPECT_TRUE(Enabled(12));
    EXPECT_TRUE(IsFarmDataServiceLibraryLoaded());
    EXPECT_NE(m_Controller->m_thessorLink, nullptr);
    // Logged in, the service keeps the row.
    Page().OnEditOption(R::CloudServicesRow);
    // The edit is refused at its start, so there is no value to put back.
    EXPECT_FALSE(Page().IsEditing());

    // Once logged out, "Disabled" unloads the library.
    m_Controller->m_thessorLink = nullptr;
    Edit(R::CloudServicesRow, 0);
    EXPECT_FALSE(Enabled(12));
    EXPECT_FALSE(Enabled(13));
    EXPECT_FALSE(IsFarmDataServiceLibraryLoaded());
    // The variable belongs to the whole process and would otherwise carry over into later tests.
    qunsetenv("AGTERM_PLUGIN_LOG");
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    // Skipping empty parts keeps a closing line break from counting as a further line.
    const QStringList lines = QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(';').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("initialise ")));
    EXPECT_EQ(lines[1], QStringLiteral("finalise"));
}

TEST_F(TSelectFeatureChangesTest, TheVirtualTerminalRowAppliesAtOnce)
{
    Console({15});
    // Without the terminal's window the feature alone changes.
    Make<TSelectFeatureConsole>(m_Levels.get());
    Edit(R::VirtualTerminalRow, 1);
    EXPECT_TRUE(Enabled(15));
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible());
    Edit(R::VirtualTerminalRow, 0);
    EXPECT_FALSE(Enabled(15));

    TScreenNavigator::AddScreen<TVirtualTerminal>(11, nullptr, static_cast<TAppUserLevels *>(nullptr));
    auto *terminal = dynamic_cast<TVirtualTerminal *>(TScreenNavigator::GetScreen(11));
    ASSERT_NE(terminal, nullptr);
    // The page was made before the terminal's screen was added, so it has to look the screen up at
    // the time of the edit. SetupScreen is not called here, so the edit must also leave the
    // terminal set up.
    Edit(R::VirtualTerminalRow, 1);
    EXPECT_TRUE(Enabled(15));
    EXPECT_TRUE(terminal->IsSetUp());
    EXPECT_TRUE(terminal->IsPlaceholderShown());
    Edit(R::VirtualTerminalRow, 0);
    EXPECT_FALSE(Enabled(15));
    EXPECT_FALSE(terminal->IsPlaceholderShown());
    TScreenNavigator::RemoveScreen(11);
    // Objects given to deleteLater normally wait for an event loop; this deletes them now, before
    // the fixture is taken down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace select_feature_changes_test
