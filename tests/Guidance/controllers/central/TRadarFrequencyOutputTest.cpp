#include "ConsoleSystemService.h"
#include "PrivateBus.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TRadarFrequencyOutput.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char SuiteName[] = "TRadarFrequencyOutputTest";
constexpr EFeature RadarOutputFeature = EFeature(22);

// The program reaches the system bus through one connection, made on first use, so the
// private bus has to stand for it before any test of the executable touches it.
::testing::Environment *const Environment =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QLatin1String(SuiteName)}));

// The output against the console's frequency-output service on a bus of the test's own.
class TRadarFrequencyOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SystemBusEnvironment::Address().isEmpty());
        m_Service = std::make_unique<ConsoleSystemService>(SystemBusEnvironment::Address());
        ASSERT_TRUE(m_Service->IsValid());
        m_Previous = ConfigManager;
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(12625), 1.5, false);
        m_Features.SetEnabled(RadarOutputFeature, true);
        m_Output = std::make_unique<TRadarFrequencyOutput>(&m_Features);
    }

    void TearDown() override
    {
        m_Output.reset();
        m_Service.reset();
        ConfigManager = m_Previous;
    }

    // Feeds the record until the output holds the expected value: a record that arrives
    // while the last call still waits for its reply is skipped, and the same record again
    // never sends a value twice.
    bool Feed(float speed, bool valid, int expected)
    {
        return TestSupport::WaitUntil([&] {
            m_Output->OnGPSSpeed(speed, valid);
            return m_Output->GetLastFrequency() == expected;
        });
    }

    ::testing::AssertionResult WaitForValues(const QList<uint> &values)
    {
        if (TestSupport::WaitUntil([&] { return m_Service->FrequencyValues() == values; }))
            return ::testing::AssertionSuccess();
        QStringList sent;
        for (const uint value : m_Service->FrequencyValues())
            sent.append(QString::number(value));
        return ::testing::AssertionFailure() << "sent: " << sent.join(QLatin1Char(' ')).toStdString();
    }

    TConfigManager m_Config;
    TConfigManager *m_Previous = nullptr;
    TAppFeatures m_Features;
    std::unique_ptr<ConsoleSystemService> m_Service;
    std::unique_ptr<TRadarFrequencyOutput> m_Output;
};

} // namespace

TEST_F(TRadarFrequencyOutputTest, NothingIsSentBeforeConnect)
{
    m_Output->OnGPSSpeed(2.5f, true);
    EXPECT_EQ(m_Output->GetLastFrequency(), -1);
    m_Output.reset();
    EXPECT_TRUE(m_Service->FrequencyValues().isEmpty());
}

TEST_F(TRadarFrequencyOutputTest, ConnectStartsAtZeroAndOnlyChangedRoundedValuesAreSent)
{
    m_Output->Connect();
    ASSERT_TRUE(WaitForValues({0}));
    // Factor 1.5 pulses per metre: 3.75 -> 4, 4.35 -> 4 (unchanged, not sent), 4.65 -> 5.
    EXPECT_TRUE(Feed(2.5f, true, 4));
    EXPECT_TRUE(Feed(2.9f, true, 4));
    EXPECT_TRUE(Feed(3.1f, true, 5));
    EXPECT_TRUE(WaitForValues({0, 4, 5}));
    EXPECT_EQ(m_Output->GetLastFrequency(), 5);
}

TEST_F(TRadarFrequencyOutputTest, InvalidRecordsAndTheFeatureOffSendZeroOnce)
{
    m_Output->Connect();
    EXPECT_TRUE(Feed(10.0f, true, 15));
    EXPECT_TRUE(Feed(10.0f, false, 0));
    EXPECT_TRUE(Feed(10.0f, false, 0));
    EXPECT_TRUE(Feed(10.0f, true, 15));
    m_Features.SetEnabled(RadarOutputFeature, false);
    EXPECT_TRUE(Feed(10.0f, true, 0));
    EXPECT_TRUE(WaitForValues({0, 15, 0, 15, 0}));
}

TEST_F(TRadarFrequencyOutputTest, ARecordWhileTheLastCallIsPendingIsSkipped)
{
    m_Output->Connect();
    ASSERT_TRUE(WaitForValues({0}));
    m_Service->HoldFrequencyReplies(true);
    ASSERT_TRUE(Feed(2.5f, true, 4));
    ASSERT_TRUE(WaitForValues({0, 4}));
    // Without the reply neither a new speed nor an invalid record is sent.
    m_Output->OnGPSSpeed(10.0f, true);
    m_Output->OnGPSSpeed(10.0f, false);
    EXPECT_EQ(m_Output->GetLastFrequency(), 4);
    m_Service->HoldFrequencyReplies(false);
    ASSERT_TRUE(Feed(10.0f, true, 15));
    EXPECT_TRUE(WaitForValues({0, 4, 15}));
}

TEST_F(TRadarFrequencyOutputTest, DestructionSetsZeroUnlessZeroWasSentLast)
{
    m_Output->Connect();
    ASSERT_TRUE(Feed(2.5f, true, 4));
    m_Output.reset();
    EXPECT_TRUE(WaitForValues({0, 4, 0}));

    m_Output = std::make_unique<TRadarFrequencyOutput>(&m_Features);
    m_Output->Connect();
    m_Output.reset();
    // The new output's zero at Connect, and nothing more at its end.
    EXPECT_TRUE(WaitForValues({0, 4, 0, 0}));
    EXPECT_FALSE(TestSupport::WaitUntil([&] { return m_Service->FrequencyValues().size() > 4; }, 300));
}
