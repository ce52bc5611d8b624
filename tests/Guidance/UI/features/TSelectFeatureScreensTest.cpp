/*
 * Checks which rows each of the four feature screens shows and what takes a row away: features not
 * on offer, stored parameters, a setting in Console.ini, or a control locked for the user level.
 * The cases put that state in place, make the screen and compare the rows in view, since a screen
 * reads the state as it is made or, for the Kinlets, as it is shown. Choosing an area counter mode
 * is also tested on a live page, where the dependent row must follow at once.
 */
#include "SelectFeatureConsole.h"

#include "TSelectFeatureConsole.h"
#include "TSelectFeatureGuidance.h"
#include "TSelectFeatureImplement.h"
#include "TSelectFeatureKinlets.h"

#include <QFile>

namespace select_feature_screens_test {

namespace {

using R = TSelectFeature;

class TSelectFeatureScreensTest : public SelectFeatureConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Console({});
    }

    // The rows the page shows.
    QList<int> Shown()
    {
        QList<int> rows;
        // Goes through every row number, whether or not it belongs to the page, so the result is
        // in ascending order and the expected lists must be too.
        for (int row = 0; row < R::RowCount; ++row) {
            if (Row(row).Shown)
                rows << row;
        }
        return rows;
    }
};

} // namespace

TEST_F(TSelectFeatureScreensTest, EachScreenShowsItsOwnRowsUnderItsTitle)
{
    // Feature 58 is not in this set, because the hot spot would take the wireless network row
    // away, as the second part shows.
    const std::set<int> all = {11, 12, 13, 14, 15, 18, 23, 26, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                               43, 44, 56, 59, 60, 61, 64, 74, 80, 81, 82, 83, 86, 92, 96, 97, 100};
    // Area counter mode 1 brings the reset row into view, and receiver 1 with auto steer off does
    // the same for reverse detection. With other values those rows would be missing from the lists
    // below.
    m_Config.SetParam(EParamID(12622), 1, false);
    m_Config.SetParam(EParamID(12570), 1, false);
    m_Config.SetParam(EParamID(12910), false, false);
    // Features 74 and 92 are switched on, which keeps the Work To Zero and Smart Refill rows in
    // view at any user level.
    Console(all, {74, 92});
    Make<TSelectFeatureConsole>(m_Levels.get());
    EXPECT_EQ(Page().windowTitle(), QStringLiteral("Console Features"));
    // Taken together, the four lists hold each number from 0 to 41 exactly once: 11, 10, 11 and 10
    // rows. A row added to one screen must not turn up on another.
    EXPECT_EQ(Shown(), (QList<int> {1, 21, 23, 24, 28, 29, 30, 31, 32, 33, 35}));
    Make<TSelectFeatureGuidance>();
    EXPECT_EQ(Page().windowTitle(), QStringLiteral("Guidance Features"));
    EXPECT_EQ(Shown(), (QList<int> {0, 2, 3, 22, 26, 36, 37, 38, 39, 40}));
    Make<TSelectFeatureImplement>(m_Levels.get());
    EXPECT_EQ(Page().windowTitle(), QStringLiteral("Implement Features"));
    EXPECT_EQ(Shown(), (QList<int> {4, 5, 6, 7, 8, 9, 10, 25, 27, 34, 41}));
    Make<TSelectFeatureKinlets>();
    // The Kinlet screen reads its rows when it is shown.
    Page().show();
    EXPECT_EQ(Page().windowTitle(), QStringLiteral("Kinlet Features"));
    EXPECT_EQ(Shown(), (QList<int> {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));

    // Features not on offer take their rows away.
    Console({32, 41, 58, 59, 12, 80});
    Make<TSelectFeatureKinlets>();
    Page().show();
    EXPECT_EQ(Shown(), (QList<int> {11, 20}));
    Make<TSelectFeatureConsole>(m_Levels.get());
    // The hot spot hides the wireless network row; only THESSOR is offered of the services.
    EXPECT_EQ(Shown(), (QList<int> {31, 32}));
    // Options 1 and 2 are Cropvane and THESSOR. The one not on offer is marked unavailable and not
    // removed, so the numbers of the others do not shift.
    EXPECT_FALSE(Row(R::CloudServicesRow).OptionsAvailable.value(1));
    EXPECT_TRUE(Row(R::CloudServicesRow).OptionsAvailable.value(2));
    Make<TSelectFeatureGuidance>();
    EXPECT_EQ(Shown(), (QList<int> {0, 2, 3, 36}));
}

TEST_F(TSelectFeatureScreensTest, AConsoleThatUpgradesAtBootHasNoUpgradeRow)
{
    for (bool boot : {false, true}) {
        // Opening for writing empties the file, so each pass leaves only its own setting. It has
        // to be closed before the page is made, or the text might not be on disk yet.
        QFile console(m_Drive.filePath(QStringLiteral("Console.ini")));
        ASSERT_TRUE(console.open(QIODevice::WriteOnly));
        console.write(boot ? "[Console]\nBootUpgrading=true\n" : "[Console]\nBootUpgrading=false\n");
        console.close();
        Make<TSelectFeatureConsole>(m_Levels.get());
        EXPECT_EQ(Row(R::ConsoleSoftwareUpgradeRow).Shown, !boot);
    }
}

TEST_F(TSelectFeatureScreensTest, ReverseDetectionGivesWayToAutoSteerAndItsReceivers)
{
    const struct
    {
        bool autoSteer;
        int receiver;
        // Either condition alone hides the row: auto steer being on, or receiver 2 or 5, the two
        // that auto steer works with. Receiver 1 shows the row with auto steer off and hides it
        // with auto steer on.
        bool shown;
    } cases[] = {{false, 1, true}, {true, 1, false}, {false, 2, false}, {false, 5, false}, {false, 3, true}};
    for (const auto &c : cases) {
        m_Config.SetParam(EParamID(12910), c.autoSteer, false);
        m_Config.SetParam(EParamID(12570), c.receiver, false);
        Make<TSelectFeatureGuidance>();
        EXPECT_EQ(Row(R::ReverseDetectionRow).Shown, c.shown) << c.autoSteer << " " << c.receiver;
    }
}

TEST_F(TSelectFeatureScreensTest, JobAssistIsWithdrawnWhileTaskDataIsOn)
{
    Console({29, 30, 61}, {61});
    Make<TSelectFeatureGuidance>();
    // Both modes are on offer, so Job Assist is at 1 and Quick Start at 2. Task data changes only
    // whether 1 can be chosen, not the positions.
    ASSERT_EQ(Page().GetJobAssistIndex(), 1);
    EXPECT_FALSE(Row(R::JobHelperModeRow).OptionsAvailable.value(1));
    EXPECT_TRUE(Row(R::JobHelperModeRow).OptionsAvailable.value(2));
    // Feature 61 is still on offer but no longer enabled; only its being on withdraws Job Assist.
    Console({29, 30, 61});
    Make<TSelectFeatureGuidance>();
    EXPECT_TRUE(Row(R::JobHelperModeRow).OptionsAvailable.value(1));
}

TEST_F(TSelectFeatureScreensTest, AreaCounterModesDecideTheResetRow)
{
    Console({64});
    for (int mode : {0, 1, 2, 3}) {
        m_Config.SetParam(EParamID(12622), mode, false);
        Make<TSelectFeatureImplement>(m_Levels.get());
        // Modes 1 and 3 are the two that store counters per job; 0 is off and 2 stores them per
        // implement, so there is nothing for the row to reset.
        EXPECT_EQ(Row(R::ResetJobAreaCountersRow).Shown, mode == 1 || mode == 3) << mode;
    }
    // Choosing a mode shows or hides the row at once.
    Edit(R::AreaCountersRow, 2);
    // The loop ended in mode 3 with the reset row in view, so mode 2 really has a row to hide.
    EXPECT_EQ(m_Config.GetParam(EParamID(12622)).toInt(), 2);
    EXPECT_FALSE(Row(R::ResetJobAreaCountersRow).Shown);
    Edit(R::AreaCountersRow, 1);
    EXPECT_TRUE(Row(R::ResetJobAreaCountersRow).Shown);
    Edit(R::ResetJobAreaCountersRow, 2);
    EXPECT_EQ(m_Config.GetParam(EParamID(12623)).toInt(), 2);
}

TEST_F(TSelectFeatureScreensTest, TheUserLevelDecidesTheRowsOfSwitchedOffFeatures)
{
    const struct
    {
        int control;
        int row;
        // A row with no feature behind it has -1. It cannot be switched on, so the lock alone
        // decides about it.
        int feature;
        bool console;
    } cases[] = {
        {150, R::SmartRefillRow, 92, false},
        {151, R::WorkToZeroRow, 74, false},
        {171, R::LockSetupMenuRow, -1, false},
        {152, R::WeatherStationRow, 100, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        for (bool on : {false, true}) {
            Console({92, 74, 100}, on && c.feature > 0 ? std::set<int> {c.feature} : std::set<int> {});
            // No port is chosen for the weather station, since a chosen port would keep its row in
            // view whatever the level.
            m_Config.SetParam(EParamID(16446), 0, false);
            for (bool locked : {false, true}) {
                m_Levels->SetControlLocked(EControl(c.control), locked);
                if (c.console)
                    Make<TSelectFeatureConsole>(m_Levels.get());
                else
                    Make<TSelectFeatureImplement>(m_Levels.get());
                // A feature that is on stays in view for every level.
                const bool expected = !locked || (on && c.feature > 0 && !c.console);
                // With its feature on, a locked Smart Refill row still shows. The weather station
                // row does not, although feature 100 is on, because it goes by its port.
                EXPECT_EQ(Row(c.row).Shown, expected) << on << locked;
            }
        }
    }
    // Once a port is chosen the weather station stays in view.
    m_Config.SetParam(EParamID(16446), 2, false);
    m_Levels->SetControlLocked(EControl(152), true);
    Make<TSelectFeatureConsole>(m_Levels.get());
    EXPECT_TRUE(Row(R::WeatherStationRow).Shown);
}

} // namespace select_feature_screens_test
