#include "TASCSettingsLocation.h"

#include "TConfigManager.h"
#include "TParamWriteRecorder.h"

#include <gtest/gtest.h>

namespace {

class TASCSettingsLocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        for (int id = 12130; id <= 12160; ++id)
            m_Recorder.Listen(m_Config, EParamID(id));
    }
    void TearDown() override { ConfigManager = nullptr; }

    void Set(int id, int value) { m_Config.SetParam(EParamID(id), value, false); }

    TConfigManager m_Config;
    TParamWriteRecorder m_Recorder;
};

} // namespace

TEST_F(TASCSettingsLocationTest, CopiesTheTankBoomsAndTheSectionCountsIntoTheECUsParameters)
{
    Set(9182, 2);
    Set(6843, 0);
    Set(6844, 1);
    Set(6572, 3);
    Set(48, 8);
    Set(49, 10);
    Set(50, 8);
    Set(51, 12);

    TASCSettingsLocation(nullptr, nullptr).OnRefreshECUMessageOK();

    const QVector<QPair<int, QVariant>> expected = {{12130, 2}, {12131, 0}, {12132, 1},
                                                    {12140, 8}, {12141, 10}, {12142, 8}};
    EXPECT_EQ(m_Recorder.writes, expected);
    for (const auto &write : m_Recorder.writes)
        EXPECT_EQ(write.second.type(), QVariant::Int) << write.first;
}

TEST_F(TASCSettingsLocationTest, CountsBeyondTheConfigurationsLimitsAreCut)
{
    Set(9182, 12);
    Set(6572, 9);
    for (int i = 0; i < 12; ++i) {
        Set(6843 + i, i % 3);
        Set(48 + i, 20 + i);
    }

    TASCSettingsLocation(nullptr, nullptr).OnRefreshECUMessageOK();

    ASSERT_EQ(m_Recorder.writes.size(), 1 + 9 + 6);
    EXPECT_EQ(m_Recorder.writes.first(), qMakePair(12130, QVariant(12)));
    EXPECT_EQ(m_Recorder.writes.last(), qMakePair(12145, QVariant(25)));
    // The copy of boom 0 is written once, from the section count, not from tank 9.
    EXPECT_EQ(m_Config.GetParam(EParamID(12140)).toInt(), 20);
}

TEST_F(TASCSettingsLocationTest, WithoutTanksOnlyTheCountAndTheBoomsAreWritten)
{
    Set(9182, 0);
    Set(6572, 1);
    Set(48, 4);
    TASCSettingsLocation(nullptr, nullptr).OnRefreshECUMessageOK();
    const QVector<QPair<int, QVariant>> expected = {{12130, 0}, {12140, 4}};
    EXPECT_EQ(m_Recorder.writes, expected);
}
