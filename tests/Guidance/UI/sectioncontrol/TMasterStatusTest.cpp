#include "TMasterStatus.h"

#include "ScreenGlobals.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGPSInfoProxy.h"
#include "TLabel.h"
#include "TMasterSwitchAlarmsWindow.h"
#include "TRegionSettingsProxy.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDateTime>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Grey = 0;
constexpr int Green = 1;
constexpr int Red = 2;

// The window over a central controller without a system; no GPS clock is valid in
// these tests but the one that sets it and clears its reference again.
class TMasterStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Controller.m_features = &m_Features;
        SetParam(6565, 2);
    }
    void TearDown() override
    {
        m_Window.reset();
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_features = nullptr;
        m_FeatureManager.DeleteSimulationLogics();
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    TMasterStatus &Open()
    {
        m_Window = std::make_unique<TMasterStatus>(nullptr);
        m_Window->ShowWindow(false);
        return *m_Window;
    }
    // A simulated seeder whose channel c and boom b report these components.
    void StoreSeeder(const QVector<QStringList> &channelComponents, const QVector<QStringList> &boomComponents)
    {
        SetParam(6565, 3);
        SetParam(6564, 4);
        SetParam(6581, true);
        SetParam(6571, channelComponents.size());
        SetParam(9182, channelComponents.size());
        SetParam(6572, boomComponents.size());
        for (int c = 0; c < channelComponents.size(); ++c) {
            SetParam(6834 + c, true);
            SetParam(6843 + c, 0);
            SetParam(6852 + c, 0);
        }
        m_FeatureManager.CreateSimulationLogics();
        m_Controller.m_featureManager = &m_FeatureManager;
        const auto states = [](const QStringList &names) {
            QList<bool> states;
            for (const QString &name : names)
                states.append(name.endsWith(QLatin1Char('+')));
            return states;
        };
        for (int c = 0; c < channelComponents.size(); ++c)
            m_FeatureManager.GetRateLogic(c)->SetComponents(channelComponents[c], states(channelComponents[c]));
        for (int b = 0; b < boomComponents.size(); ++b)
            m_FeatureManager.GetECULogic(b)->SetComponents(boomComponents[b], states(boomComponents[b]));
    }

    TConfigManager m_Config;
    TFixedFeatures m_Features {{0}, {}};
    TVerdaController m_Controller;
    TFeatureManager m_FeatureManager {&m_Config, nullptr, nullptr, nullptr};
    std::unique_ptr<TMasterStatus> m_Window;
};

} // namespace

TEST_F(TMasterStatusTest, TheFixedRowsFollowTheControllerAndTheControllerType)
{
    TMasterStatus &window = Open();
    EXPECT_EQ(window.GetTitle(), QStringLiteral("Master Switch Status"));
    EXPECT_EQ(window.width(), 300);
    struct SRow
    {
        int row;
        const char *text;
        bool shown;
        int colour;
    };
    const SRow rows[] = {
        {0, "GPS Received", true, Grey},       {1, "Job Loaded", true, Grey},
        {3, "Implement Loaded", true, Red},    {4, "Vehicle Loaded", true, Red},
        {5, "On Road", false, Green},           {6, "ECU Synchronized", false, Grey},
        {7, "Implement Calibrated", false, Grey}, {11, "Task Started", false, Grey},
        {12, "", false, Grey},                 {27, "", false, Grey},
    };
    for (const SRow &row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(window.GetIndicatorText(row.row), QLatin1String(row.text));
        EXPECT_EQ(window.IsIndicatorShown(row.row), row.shown);
        EXPECT_EQ(window.GetIndicatorColour(row.row), row.colour);
    }

    // An active job without a valid clock: still grey GPS, green job.
    TSystemSettingsProxy().SetActiveJobFolder(QStringLiteral("/jobs/Spraying"));
    m_Controller.m_jobActive = true;
    window.OnRefresh();
    EXPECT_EQ(window.GetIndicatorColour(0), Grey);
    EXPECT_EQ(window.GetIndicatorColour(1), Green);

    // An ISOBUS controller without a feature manager is not synchronised.
    SetParam(6565, 1);
    window.hide();
    window.ShowWindow(false);
    EXPECT_TRUE(window.IsIndicatorShown(6));
    EXPECT_EQ(window.GetIndicatorColour(6), Red);
    EXPECT_FALSE(window.IsIndicatorShown(7));
}

TEST_F(TMasterStatusTest, TheStartTaskStatusNeverShowsTheTaskRow)
{
    m_Features.SetEnabledSet({61});
    TMasterStatus task(nullptr);
    task.SetIndicatorEnabled(11, false);
    task.SetTitle(QStringLiteral("Start Task Status"));
    task.ShowWindow(false);
    EXPECT_EQ(task.GetIndicatorText(1), QStringLiteral("Task Selected"));
    EXPECT_FALSE(task.IsIndicatorShown(11));

    TMasterStatus &status = Open();
    EXPECT_TRUE(status.IsIndicatorShown(11));
    EXPECT_EQ(status.GetIndicatorColour(11), Grey) << "no active job";
}

TEST_F(TMasterStatusTest, ComponentsAreMergedFirstNameFirstAndShownUpToFifteen)
{
    // A trailing '+' marks a component whose state is true.
    StoreSeeder({{"Drive A+", "Sensor"}, {"Drive A", "Fan+"}}, {{"Sensor+", "Hub"}});
    SetParam(6568, 1);
    TMasterStatus &window = Open();
    const struct
    {
        int row;
        const char *text;
        int colour;
    } rows[] = {{12, "Drive A+ Ready", Green}, {13, "Sensor Ready", Red},       {14, "Drive A Ready", Red},
                {15, "Fan+ Ready", Green},     {16, "Sensor+ Ready", Green},    {17, "Hub Ready", Red}};
    for (const auto &row : rows) {
        EXPECT_EQ(window.GetIndicatorText(row.row), QLatin1String(row.text)) << row.row;
        EXPECT_EQ(window.GetIndicatorColour(row.row), row.colour) << row.row;
        EXPECT_TRUE(window.IsIndicatorShown(row.row)) << row.row;
    }
    EXPECT_FALSE(window.IsIndicatorShown(18));
    EXPECT_TRUE(window.IsIndicatorShown(7));
    EXPECT_TRUE(window.IsIndicatorShown(8));

    // A name reported twice is listed once, with the state of its first report.
    m_FeatureManager.GetRateLogic(1)->SetComponents({"Drive A+", "Fan+"}, {true, true});
    m_FeatureManager.GetECULogic(0)->SetComponents({"Drive A+", "Hub"}, {false, true});
    SetParam(6568, 0);
    window.OnRefresh();
    EXPECT_EQ(window.GetIndicatorText(12), QStringLiteral("Drive A+ Connected"));
    // The first component stands for the controller while its interfaces are not valid.
    EXPECT_EQ(window.GetIndicatorColour(12), Red);
    EXPECT_EQ(window.GetIndicatorText(14), QStringLiteral("Fan+ Connected"));
    EXPECT_EQ(window.GetIndicatorText(15), QStringLiteral("Hub Connected"));
    EXPECT_EQ(window.GetIndicatorColour(15), Green);
}

TEST_F(TMasterStatusTest, TwentyComponentsFillRowsTwelveToTwentySix)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("C%1").arg(i);
    StoreSeeder({names}, {});
    TMasterStatus &window = Open();
    for (int row = 12; row <= 26; ++row)
        EXPECT_TRUE(window.IsIndicatorShown(row)) << row;
    EXPECT_EQ(window.GetIndicatorText(26), QStringLiteral("C14 Connected"));
    EXPECT_FALSE(window.IsIndicatorShown(27));

    SetParam(6565, 2);
    window.hide();
    window.ShowWindow(false);
    EXPECT_FALSE(window.IsIndicatorShown(12));
}

TEST_F(TMasterStatusTest, TheAlarmsButtonCountsAndOpensTheAlarms)
{
    TMasterStatus &window = Open();
    QPushButton *button = window.GetAlarmsButton();
    ASSERT_NE(button, nullptr);
    // Without its icon among the resources the button says what it counts.
    ASSERT_TRUE(button->icon().isNull());
    EXPECT_EQ(button->text(), QStringLiteral("Alarms: 0"));
    EXPECT_FALSE(button->isEnabled());
    window.SetAlarmList({QStringLiteral("No GPS"), QStringLiteral("No job")});
    EXPECT_EQ(button->text(), QStringLiteral("Alarms: 2"));
    window.SetAlarm(QStringLiteral("Implement not ready"));
    EXPECT_EQ(button->text(), QStringLiteral("Alarms: 1"));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    TMasterSwitchAlarmsWindow *alarms = window.GetAlarmsWindow();
    ASSERT_NE(alarms, nullptr);
    EXPECT_TRUE(alarms->isVisible());
    EXPECT_EQ(alarms->size(), QSize(300, 350));
    ASSERT_EQ(alarms->GetTextLabels().size(), 1);
    EXPECT_EQ(alarms->GetTextLabels().at(0)->text(), QStringLiteral("Implement not ready"));
    EXPECT_FALSE(alarms->GetHeaderLabel()->isHidden());
    EXPECT_TRUE(alarms->GetEmptyLabel()->isHidden());

    alarms->SetAlarms({});
    EXPECT_TRUE(alarms->GetTextLabels().isEmpty());
    EXPECT_TRUE(alarms->GetHeaderLabel()->isHidden());
    EXPECT_FALSE(alarms->GetEmptyLabel()->isHidden());
    EXPECT_EQ(alarms->GetEmptyLabel()->text(), QStringLiteral("No error conditions to display."));
    button->click();
    EXPECT_EQ(window.GetAlarmsWindow(), alarms) << "reused";
}

TEST_F(TMasterStatusTest, OnTheSmallPanelTheWindowFitsBesideTheToolbar)
{
    const QSize screen(SCREEN_WIDTH, SCREEN_HEIGHT);
    SCREEN_WIDTH = 480;
    SCREEN_HEIGHT = 272;
    TMasterStatus window(nullptr);
    window.Setup();
    EXPECT_EQ(window.size(), QSize(480 - WINDOW_TOOLBAR_WIDTH - 3, 269));
    EXPECT_EQ(window.pos(), QPoint(3, 3));
    window.ShowWindow(false);
    EXPECT_LE(window.height(), WINDOW_MAX_HEIGHT);
    SCREEN_WIDTH = screen.width();
    SCREEN_HEIGHT = screen.height();
}

TEST_F(TMasterStatusTest, TheNH3RowAppearsForSeedersApplyingNH3AndTurnsGreenOnceAcknowledged)
{
    StoreSeeder({{}}, {});
    SetParam(6565, 3);
    SetParam(6564, 4);
    SetParam(6571, 1);
    const struct
    {
        const char *name;
        int type;
        int kind;
        int channelType;
        bool shown;
    } cases[] = {{"seeder applying NH3", 3, 4, 8, true},
                 {"seeder without NH3", 3, 4, 2, false},
                 {"NH3 on another implement kind", 3, 1, 8, false},
                 {"NH3 with another controller", 0, 4, 8, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetParam(6565, c.type);
        SetParam(6564, c.kind);
        SetParam(6816, c.channelType);
        TMasterStatus window(nullptr);
        window.ShowWindow(false);
        EXPECT_EQ(window.IsIndicatorShown(9), c.shown);
        if (c.shown) {
            EXPECT_EQ(window.GetIndicatorColour(9), Red);
        }
    }
    SetParam(6565, 3);
    SetParam(6564, 4);
    SetParam(6816, 8);
    TMasterStatus &window = Open();
    m_Controller.SetPending();
    window.OnRefresh();
    EXPECT_EQ(window.GetIndicatorColour(9), Green);
}

// A seeder that drives its down force shows whether the implement assigned the drive:
// drive 0 is a drive like any other, only none (negative) is not set.
TEST_F(TMasterStatusTest, TheDownForceRowIsGreenForAnyAssignedDriveDriveZeroIncluded)
{
    constexpr int DownForceRow = 10;
    StoreSeeder({{}}, {});
    TBaseECUDeviceLogic *device = m_FeatureManager.GetDeviceLogic();
    ASSERT_NE(device, nullptr);
    SetParam(9588, true);
    TMasterStatus &window = Open();
    const struct
    {
        int drive;
        int colour;
    } cases[] = {{0, Green}, {3, Green}, {-1, Red}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.drive);
        device->SetDriveAssignment(1, c.drive);
        window.OnRefresh();
        ASSERT_TRUE(window.IsIndicatorShown(DownForceRow));
        EXPECT_EQ(window.GetIndicatorColour(DownForceRow), c.colour);
    }
    // Another function's drive is not the down force's.
    device->SetDriveAssignment(1, -1);
    device->SetDriveAssignment(0, 0);
    window.OnRefresh();
    EXPECT_EQ(window.GetIndicatorColour(DownForceRow), Red);

    SetParam(9588, false);
    window.OnRefresh();
    EXPECT_FALSE(window.IsIndicatorShown(DownForceRow)) << "without the down-force drive";
}

// With a valid GPS clock the missing job is the fault; with task data the task row waits
// for the job, then for the task.
TEST_F(TMasterStatusTest, WithAValidGpsClockTheJobAndTaskRowsTurnRedUntilMet)
{
    struct SReferenceCleared
    {
        ~SReferenceCleared() { TGPSInfoProxy().ClearReferenceData(); }
    } cleared;
    TRegionSettingsProxy::SetUTCTimeAndDate(QDateTime::currentDateTimeUtc().time(),
                                            QDateTime::currentDateTimeUtc().date(), true);
    TGPSReferenceData reference;
    reference.GGACount = 1;
    TGPSInfoProxy().SetReferenceData(reference);
    ASSERT_TRUE(m_Controller.IsGPSTimeValid());

    m_Features.SetEnabledSet({61});
    TMasterStatus &window = Open();
    ASSERT_TRUE(window.IsIndicatorShown(11));
    EXPECT_EQ(window.GetIndicatorColour(0), Green);
    EXPECT_EQ(window.GetIndicatorColour(1), Red);
    EXPECT_EQ(window.GetIndicatorColour(11), Grey);

    TSystemSettingsProxy().SetActiveJobFolder(QStringLiteral("/jobs/Spraying"));
    m_Controller.m_jobActive = true;
    window.OnRefresh();
    EXPECT_EQ(window.GetIndicatorColour(1), Green);
    EXPECT_EQ(window.GetIndicatorColour(11), Red) << "no task runs without a task controller";

    TGPSInfoProxy().ClearReferenceData();
    m_Controller.m_jobActive = false;
    window.OnRefresh();
    EXPECT_EQ(window.GetIndicatorColour(0), Grey);
    EXPECT_EQ(window.GetIndicatorColour(1), Grey);
}
