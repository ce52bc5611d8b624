#include "SteeringLinkFixture.h"

// The texts of the receiver's correction link and the hand-over of its settings.
namespace {

using TStevraAPICorrectionTest = SteeringLinkFixture;

TEST_F(TStevraAPICorrectionTest, StatusAndTechnologyCodesHaveTextsOrTheirNumber)
{
    Build(3);
    const struct
    {
        int code;
        const char *text;
    } modem[] = {{0, "Not Connected"},        {14, "Invalid PIN"},
                 {15, "Monitoring network"},  {16, "[16]"},
                 {41, "Disconnecting from server"}, {50, "Disconnecting from server"},
                 {55, "NTRIP Connected - receiving data"}, {255, "Error"},
                 {-1, "[-1]"},                {56, "[56]"}};
    for (const auto &c : modem)
        EXPECT_EQ(m_Link->GetModemStatusText(c.code), c.text) << c.code;
    const struct
    {
        int code;
        const char *text;
    } technology[] = {{0, "None"}, {1, "GPRS"}, {6, "HSPA"}, {7, "[7]"}, {-3, "[-3]"}};
    for (const auto &c : technology)
        EXPECT_EQ(m_Link->GetNetworkTypeText(c.code), c.text) << c.code;
}

TEST_F(TStevraAPICorrectionTest, TheModemTypeEndsAtItsFirstNulAndIsUndeterminedWithoutALink)
{
    Build(3);
    EXPECT_EQ(m_Link->GetModemModel(), "undet");
    Build(5);
    Fake()->modemType = QByteArray("HL7588\0\0garbage", 15);
    EXPECT_EQ(m_Link->GetModemModel(), "HL7588");
    Fake()->modemType = "LE910";
    EXPECT_EQ(m_Link->GetModemModel(), "LE910");
}

TEST_F(TStevraAPICorrectionTest, SettingsWaitForAReadyIdentifiedReceiverOnlyForSource15)
{
    Build(5);
    TFakeStevraLink *fake = Fake();
    const struct
    {
        int source;
        bool ready;
        const char *identification;
        bool sent;
    } cases[] = {
        {15, false, "SABLE-5", false},
        {15, true, "", false},
        {15, true, "SABLE-5", true},
        {20, false, "", true},
        {3, false, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.ready << " " << c.identification);
        fake->appliedCorrectionSources.clear();
        fake->receiverReady = c.ready;
        fake->receiverIdentification = QString::fromLatin1(c.identification);
        TCorrectionSettings settings;
        settings.source = c.source;
        m_Link->SetupSBAS(settings);
        EXPECT_EQ(fake->appliedCorrectionSources, c.sent ? QVector<int>({c.source}) : QVector<int>());
    }
}

TEST_F(TStevraAPICorrectionTest, TheModemConfigurationIsHandedOnAsACopy)
{
    Build(3);
    TCorrectionModemConfig config;
    config.accessPoint = QStringLiteral("internet.example");
    m_Link->SetModemSettings(&config);

    Build(5);
    m_Link->SetModemSettings(&config);
    m_Link->SetModemSettings(nullptr);
    ASSERT_EQ(Fake()->modemConfigurations.size(), 1);
    EXPECT_EQ(Fake()->modemConfigurations[0].accessPoint, "internet.example");
}

} // namespace
