#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"

#include "TConfigManager.h"

#include <gtest/gtest.h>

namespace {

class TBaseECULogicTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override { ConfigManager = nullptr; }

    TConfigManager m_Config;
};

} // namespace

TEST_F(TBaseECULogicTest, TheSwitchesStandOnUntilTheECUSideSetsThem)
{
    m_Config.SetParam(EParamID(48 + 2), 5, false);
    TBaseECULogic boom(2);
    EXPECT_EQ(boom.GetRequestedSectionStates(), TBoomSectionState(5, true));

    TBoomSectionState switches(5, true);
    switches.Set(1, false);
    boom.SetRequestedSectionStates(switches);
    m_Config.SetParam(EParamID(48 + 2), 7, false);
    EXPECT_EQ(boom.GetRequestedSectionStates(), switches);
}

// The console's switches request the sections mapped to them, a section without a
// mapping (or mapped beyond the switches) its own switch; whichever side set its states
// last gives the requests.
TEST_F(TBaseECULogicTest, TheConsolesSwitchesRequestTheirMappedSectionsUntilTheECUSideSetsItsOwn)
{
    m_Config.SetParam(EParamID(48 + 1), 5, false);
    m_Config.SetParamIndexed(EParamID(2833), 1, 0, 0, false);
    m_Config.SetParamIndexed(EParamID(2833), 1, 1, 0, false);
    m_Config.SetParamIndexed(EParamID(2833), 1, 2, 1, false);
    m_Config.SetParamIndexed(EParamID(2833), 1, 3, 7, false);
    TBaseECULogic boom(1);
    TBoomSectionState switches(4, true);
    switches.Set(0, false);
    boom.SetSectionState(switches);
    TBoomSectionState sections(5, true);
    sections.Set(0, false);
    sections.Set(1, false);
    // Section 4 has no mapping and no switch of its own.
    sections.Set(4, false);
    EXPECT_EQ(boom.GetRequestedSectionStates(), sections);
    EXPECT_EQ(boom.GetSectionState(), switches);

    const TBoomSectionState ecu(5, false);
    boom.SetRequestedSectionStates(ecu);
    EXPECT_EQ(boom.GetRequestedSectionStates(), ecu);
    EXPECT_EQ(boom.GetSectionState(), switches);
    boom.SetSectionState(switches);
    EXPECT_EQ(boom.GetRequestedSectionStates(), sections);
}

TEST_F(TBaseECULogicTest, UnderAutomaticControlTheSectionsFollowTheScheduleOtherwiseTheSwitches)
{
    m_Config.SetParam(EParamID(48), 4, false);
    TBaseECULogic boom(0);
    TBoomSectionState scheduled(4, false);
    scheduled.Set(3, true);

    boom.SetGPSAvailable(true);
    boom.SetAutoControlActive(false);
    boom.SetScheduledSectionStates(scheduled);
    EXPECT_EQ(boom.GetSectionStates(), TBoomSectionState(4, true));

    boom.SetAutoControlActive(true);
    EXPECT_EQ(boom.GetSectionStates(), scheduled);
    EXPECT_TRUE(boom.IsGPSAvailable());
}

TEST_F(TBaseECULogicTest, APrescribedRateIsTheNextRequestedRateAndIsAppliedWhileASectionIsOn)
{
    TBaseECURateLogic channel(3);
    channel.SetPrescribedRate(120.0f, 2);
    SChannelStatus status = channel.GetChannelStatus(0);
    EXPECT_FLOAT_EQ(status.RequestedRate, 120.0f);
    EXPECT_FLOAT_EQ(status.AppliedRate, 0.0f);
    EXPECT_NE(status.Status, -1.0f);

    TBoomSectionState sections(6, false);
    sections.Set(2, true);
    channel.SetChannelSectionStates(sections, 0);
    channel.SetTankContents(850.0f);
    status = channel.GetChannelStatus(0);
    EXPECT_FLOAT_EQ(status.AppliedRate, 120.0f);
    EXPECT_FLOAT_EQ(status.TankContents, 850.0f);
    EXPECT_EQ(channel.GetPrescriptionMode(), 2);

    EXPECT_FALSE(channel.IsPrescriptionLocked());
    channel.SetPrescriptionLocked(true);
    EXPECT_TRUE(channel.IsPrescriptionLocked());
}

TEST_F(TBaseECULogicTest, TheSeederAnswersWhetherRequestsFollowTheMasterSwitch)
{
    TBaseECUSeederDeviceLogic seeder;
    bool gated = false;
    seeder.QueryMasterSwitchGating(&gated);
    EXPECT_TRUE(gated);
    seeder.SetMasterSwitchGating(false);
    gated = true;
    seeder.QueryMasterSwitchGating(&gated);
    EXPECT_FALSE(gated);
}

TEST_F(TBaseECULogicTest, WhileTheConsoleCannotApplyTheMasterStaysOffAndAsksForTheStatusOnce)
{
    TBaseECUDeviceLogic device;
    device.SetNotReady(true);
    device.SetMasterSwitchOn(true);
    EXPECT_FALSE(device.IsMasterSwitchOn());
    EXPECT_TRUE(device.TakeMasterStatusRequest());
    EXPECT_FALSE(device.TakeMasterStatusRequest());

    // A switch-off withdraws a request not yet answered.
    device.SetMasterSwitchOn(true);
    device.SetMasterSwitchOn(false);
    EXPECT_FALSE(device.TakeMasterStatusRequest());

    device.SetNotReady(false);
    device.SetMasterSwitchOn(true);
    EXPECT_TRUE(device.IsMasterSwitchOn());
    EXPECT_FALSE(device.TakeMasterStatusRequest());
}

TEST_F(TBaseECULogicTest, TheImplementIsReadyOnceActiveWithUsableControl)
{
    TBaseECUDeviceLogic device;
    EXPECT_FALSE(device.IsReady());
    device.SetActive(true);
    EXPECT_FALSE(device.IsReady());
    device.SetControlInterfacesValid(true);
    EXPECT_TRUE(device.IsReady());
    device.SetDeviceControlValid(false);
    EXPECT_FALSE(device.IsReady());
}
