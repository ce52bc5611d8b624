/*
 * Drives a steering tuning window through its rows and checks what reaches the configuration and
 * the steering link. The fixture seeds the configuration, creates the window and then starts
 * recording, so a test sees the writes of its own edits. Edits are made by emitting a row's
 * signal; the tests then compare recorded writes, the link's push count and the window's working
 * values. Showing the window loads stored values and picks the rows that fit the controller, and
 * cancelling writes back what changed since. A profile reload or a sensor type change in between
 * moves that baseline.
 */
#include "TStevraTuning.h"
#include "TuningConsole.h"

#include "TPropertySliderWidget.h"

namespace stevra_tuning_test {

namespace {

using Window = TStevraTuning;

// The tuning window beside an HMV-7 and a stored set of tuning values; writes are
// recorded for every parameter the window owns.
class TStevraTuningTest : public TuningConsole
{
protected:
    void SetUp() override
    {
        // The base comes first because it sets ConfigManager and creates the controller and the
        // user levels that the window is given below.
        TuningConsole::SetUp();
        const struct
        {
            int id;
            QVariant value;
        } stored[] = {{12913, 0},     {12958, false}, {12931, 1},   {12936, 35000}, {12937, 32000},
                      {12987, 60.0},  {12988, 40.0},  {12956, 20.0}, {15626, 8.0}, {12970, 70},
                      {12967, 0.25},  {12966, 25},    {12959, 80},  {12926, 1.0},  {12934, 40},
                      {12935, 300}};
        for (const auto &param : stored)
            m_Config.SetParam(EParamID(param.id), param.value, false);
        m_Window = new Window(&m_Background, m_Levels.get());
        m_Window->Setup();
        // Listening starts after seeding and Setup, so neither shows up as a write. 12913, 12958,
        // 12931, 12936 and 12937 are left out: the tests set some of them as conditions and never
        // expect the window to write them.
        Listen({12987, 12988, 12956, 15626, 12970, 12967, 12966, 12959, 12926, 12934, 12935});
    }

    void TearDown() override
    {
        // The window goes before the base tears down, while the controller and ConfigManager it
        // was built against still exist.
        delete m_Window;
        TuningConsole::TearDown();
    }

    void Show()
    {
        // Clearing after the showing keeps anything that ShowWindow itself writes or pushes out of
        // the counts a test checks.
        m_Window->ShowWindow();
        ClearRecords();
    }
    TPropertySliderWidget *Row(Window::ERow row) const { return m_Window->GetRow(row); }
    // isHidden() reports the row's own hidden state, so the answer does not depend on an ancestor
    // being visible, as isVisible() would.
    bool Shown(Window::ERow row) const { return !Row(row)->isHidden(); }

    Window *m_Window = nullptr;
};

TEST_F(TStevraTuningTest, TheRowsShowTheStoredValuesInTheirOwnUnits)
{
    Show();
    EXPECT_DOUBLE_EQ(Row(Window::MaxTurningAngleRow)->GetMinimum(), 1.0);
    EXPECT_DOUBLE_EQ(Row(Window::MaxTurningAngleRow)->GetMaximum(), 32.0);
    // Most rows show the stored number as it is, but the two deadbands are scaled by 20: 0.25 in
    // 12967 shows as 5 and 1.0 in 12926 shows as 20.
    const struct
    {
        Window::ERow row;
        float shown;
    } rows[] = {{Window::OnlineAggressivenessRow, 60}, {Window::ApproachAggressivenessRow, 40},
                {Window::MaxTurningAngleRow, 20},      {Window::SmoothingRadiusRow, 8},
                {Window::BrenvikSensitivityRow, 70},   {Window::BrenvikDeadbandRow, 5},
                {Window::BrenvikDisengageThresholdRow, 25}, {Window::DirectSpoolDeadbandRow, 20},
                {Window::DisengageThresholdRow, 40}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_FLOAT_EQ(Row(row.row)->GetCurrentValue(), row.shown);
    }
    EXPECT_EQ(Row(Window::OnlineAggressivenessRow)->objectName(), QStringLiteral("Online Aggressiveness"));
    EXPECT_EQ(Row(Window::SmoothingRadiusRow)->GetLabelIcon(),
              QStringLiteral("SmoothingRadius"));
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Steering Tuning"));
}

TEST_F(TStevraTuningTest, AChangeIsStoredInItsFormAndPushedOnce)
{
    Show();
    // Shown values are converted back on the way to storage. The deadbands are divided by 20, so
    // 100 becomes 5.0 and 50 becomes 2.5. Integer values differ by row: the sensitivity rounds
    // 37.5 to 38, while the disengage threshold is cut from 250.9 to 250.
    const struct
    {
        Window::ERow row;
        float value;
        int param;
        QVariant stored;
        int pushes;
    } cases[] = {
        {Window::BrenvikDeadbandRow, 100.0f, 12967, 5.0, 1},
        {Window::BrenvikSensitivityRow, 37.5f, 12970, 38, 1},
        {Window::BrenvikDisengageThresholdRow, 17.4f, 12966, 17, 1},
        {Window::OnlineAggressivenessRow, 65.0f, 12987, 65.0, 1},
        {Window::DirectSpoolDeadbandRow, 50.0f, 12926, 2.5, 1},
        {Window::DisengageThresholdRow, 250.9f, 12934, 250, 1},
        // The smoothing radius shapes the console's curves: written, not pushed.
        {Window::SmoothingRadiusRow, 12.0f, 15626, 12.0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.param);
        ClearRecords();
        // The smoothing radius is taken from ValueChanged, the other rows here from NewValue;
        // emitting the wrong signal would leave the write list empty.
        if (c.row == Window::SmoothingRadiusRow)
            emit Row(c.row)->ValueChanged(c.value);
        else
            emit Row(c.row)->NewValue(c.value);
        ASSERT_EQ(Writes().size(), 1);
        EXPECT_EQ(Writes().first().first, c.param);
        EXPECT_EQ(Writes().first().second, c.stored);
        EXPECT_EQ(m_Link.pushes, c.pushes);
    }
    // A value equal to the working one writes and pushes nothing, however it is typed.
    ClearRecords();
    // The loop above left the sensitivity at 38, and 38.2 rounds to that same 38. The comparison
    // therefore has to be made on the converted value, not on the typed one.
    emit Row(Window::BrenvikSensitivityRow)->NewValue(38.2f);
    emit Row(Window::ApproachAggressivenessRow)->NewValue(40.0f);
    EXPECT_TRUE(Writes().isEmpty());
    EXPECT_EQ(m_Link.pushes, 0);
}

TEST_F(TStevraTuningTest, TheDisengageThresholdFollowsTheSensorTypeAndHidesWithoutItsConditions)
{
    // Bit 5 is the swap flag: 34 is type 2, whose threshold is 12935 up to 500.
    m_Config.SetParam(EParamID(12931), 34, false);
    Show();
    EXPECT_TRUE(Shown(Window::DisengageThresholdRow));
    EXPECT_EQ(m_Window->GetDisengageThresholdParam(), 12935);
    EXPECT_DOUBLE_EQ(Row(Window::DisengageThresholdRow)->GetMaximum(), 500.0);
    EXPECT_FLOAT_EQ(Row(Window::DisengageThresholdRow)->GetCurrentValue(), 300.0f);
    m_Window->HideWindow();

    // Each case breaks one condition and sets the other three to values that allow the row, so the
    // hidden row can be put down to that condition. In the first case 32 is the swap flag alone,
    // which leaves type 0.
    const struct
    {
        const char *why;
        int model;
        QString name;
        bool locked;
        int type;
    } hidden[] = {
        {"sensor type 0", 0, "HMV-7", false, 32},
        {"another model", 2, "HMV-7", false, 1},
        {"another controller", 0, "RVC-70", false, 1},
        {"control 147 locked", 0, "HMV-7", true, 1},
    };
    for (const auto &c : hidden) {
        SCOPED_TRACE(c.why);
        m_Config.SetParam(EParamID(12913), c.model, false);
        m_Config.SetParam(EParamID(12931), c.type, false);
        m_Link.name = c.name;
        m_Levels->SetControlLocked(EControl(147), c.locked);
        Show();
        EXPECT_FALSE(Shown(Window::DisengageThresholdRow));
        // A hidden row must stay inert as well: a signal from it may not write to either threshold
        // parameter.
        emit Row(Window::DisengageThresholdRow)->NewValue(77.0f);
        EXPECT_TRUE(Writes().isEmpty());
        m_Window->HideWindow();
    }
    // No steering controller at all.
    m_Config.SetParam(EParamID(12913), 0, false);
    // Model, type and name already fit again after the last case, so with the lock released the
    // null controller is the one reason left for hiding the row.
    m_Levels->SetControlLocked(EControl(147), false);
    m_Controller->m_steeringAPI = nullptr;
    Show();
    EXPECT_FALSE(Shown(Window::DisengageThresholdRow));
}

TEST_F(TStevraTuningTest, TheControllerModelChoosesTheHardwareRows)
{
    // Model 1 gets the Brenvik rows and model 0 the direct spool rows, the latter only while 12958
    // is true. Model 2 gets neither group even with 12958 set.
    const struct
    {
        int model;
        bool directSpool;
        bool brenvik;
        bool spool;
    } cases[] = {{1, true, true, false}, {0, true, false, true}, {0, false, false, false}, {2, true, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.directSpool);
        m_Config.SetParam(EParamID(12913), c.model, false);
        m_Config.SetParam(EParamID(12958), c.directSpool, false);
        Show();
        for (Window::ERow row :
             {Window::BrenvikSensitivityRow, Window::BrenvikDeadbandRow, Window::BrenvikDisengageThresholdRow})
            EXPECT_EQ(Shown(row), c.brenvik) << row;
        for (Window::ERow row : {Window::DirectSpoolSensitivityRow, Window::DirectSpoolDeadbandRow})
            EXPECT_EQ(Shown(row), c.spool) << row;
        m_Window->HideWindow();
    }
}

TEST_F(TStevraTuningTest, CancelWritesBackWhatChangedAndPushesOnlyForSteeringValues)
{
    Show();
    emit Row(Window::SmoothingRadiusRow)->ValueChanged(12.0f);
    ClearRecords();
    m_Window->OnCancel();
    ASSERT_EQ(Writes().size(), 1);
    EXPECT_EQ(Writes().first(), qMakePair(15626, QVariant(8.0)));
    EXPECT_EQ(m_Link.pushes, 0);
    EXPECT_TRUE(m_Window->isHidden());

    Show();
    emit Row(Window::OnlineAggressivenessRow)->NewValue(90.0f);
    emit Row(Window::ApproachAggressivenessRow)->NewValue(10.0f);
    emit Row(Window::SmoothingRadiusRow)->ValueChanged(3.0f);
    emit Row(Window::DirectSpoolDeadbandRow)->NewValue(60.0f);
    ClearRecords();
    m_Window->OnCancel();
    // The write order is the window's own, not the order of the edits: 12988 comes before 12987
    // although it was changed second. Four restored values, three of them steering values, still
    // make a single push.
    const QVector<QPair<int, QVariant>> expected {{12988, 40.0}, {12987, 60.0}, {15626, 8.0}, {12926, 1.0}};
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(m_Link.pushes, 1);
}

TEST_F(TStevraTuningTest, ASensorTypeChangeWhileShownPutsTheOldThresholdBack)
{
    Show();
    emit Row(Window::DisengageThresholdRow)->NewValue(55.0f);
    ASSERT_EQ(Param(12934).toInt(), 55);
    m_Writes.writes.clear();
    // The setup page chooses "Voltage Threshold".
    m_Config.SetParam(EParamID(12931), 2, true);
    EXPECT_EQ(Param(12934).toInt(), 40);
    EXPECT_EQ(m_Window->GetDisengageThresholdParam(), 12935);
    EXPECT_DOUBLE_EQ(Row(Window::DisengageThresholdRow)->GetMaximum(), 500.0);

    // Cancel then restores only what changed after the switch.
    emit Row(Window::DisengageThresholdRow)->NewValue(450.0f);
    m_Writes.writes.clear();
    m_Window->OnCancel();
    const QVector<QPair<int, QVariant>> expected {{12935, 300}};
    EXPECT_EQ(Writes(), expected);

    // Hidden, the window no longer follows the type.
    m_Config.SetParam(EParamID(12931), 1, true);
    EXPECT_EQ(m_Window->GetDisengageThresholdParam(), 12935);
}

TEST_F(TStevraTuningTest, AReloadedProfileChangesWhatCancelRestoresButKeepsTheSmoothingRadius)
{
    Show();
    emit Row(Window::SmoothingRadiusRow)->ValueChanged(12.0f);
    m_Config.SetParam(EParamID(12987), 70.0, false);
    m_Config.SetParam(EParamID(15626), 2.0, false);
    emit m_Controller->VehicleProfileLoaded();
    EXPECT_DOUBLE_EQ(m_Window->GetWorkingValue(Window::OnlineAggressivenessRow), 70.0);
    // Neither the edit to 12 nor the profile's 2 counts here: the working radius is again the 8
    // that was stored at showing, whereas the aggressiveness takes the profile's 70.
    EXPECT_DOUBLE_EQ(m_Window->GetWorkingValue(Window::SmoothingRadiusRow), 8.0);
    // The rows show the reloaded values at the next showing only.
    EXPECT_FLOAT_EQ(Row(Window::OnlineAggressivenessRow)->GetCurrentValue(), 60.0f);
}

} // namespace

} // namespace stevra_tuning_test
