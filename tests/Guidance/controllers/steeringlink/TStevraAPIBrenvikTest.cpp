#include "SteeringLinkFixture.h"

// The electric steering wheel's alarm keys and their user-log entry.
namespace {

using TStevraAPIBrenvikTest = SteeringLinkFixture;

TEST_F(TStevraAPIBrenvikTest, AnActiveAlarmIsLoggedWithTheTextOfItsKey)
{
    Build(5);
    TFakeStevraLink *fake = Fake();
    ASSERT_NE(fake, nullptr);
    const struct
    {
        QByteArray key;
        const char *message;
        const char *text;
    } cases[] = {
        {"none", "none", "Stevra Brenvik Error: None"},
        {QByteArray("14v_internal_voltage\0\0\0", 23), "14v_internal_voltage",
         "Stevra Brenvik Error: Main board voltage is too low"},
        // Keys compare byte by byte.
        {"14V_internal_voltage", "14V_internal_voltage", "Stevra Brenvik Error: "},
        {"over_current", "over_current", "Stevra Brenvik Error: Current exceeds threshold of 50A"},
    };
    fake->brenvikActive = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        fake->brenvikKey = c.key;
        QByteArray key;
        EXPECT_TRUE(m_Link->GetBrenvikAlarm(key));
        EXPECT_EQ(key, c.key);
        const SUserLogEntry entry = m_Log.GetEntries().last();
        EXPECT_EQ(entry.kind, 2);
        EXPECT_EQ(entry.flag, 2);
        EXPECT_EQ(entry.level, 1073);
        EXPECT_EQ(entry.message, c.message);
        EXPECT_EQ(entry.source, c.text);
    }

    const int entries = m_Log.GetEntries().size();
    fake->brenvikActive = false;
    QByteArray key;
    EXPECT_FALSE(m_Link->GetBrenvikAlarm(key));
    EXPECT_EQ(m_Log.GetEntries().size(), entries);
}

TEST(TStevraAPIBrenvikTextsTest, TheTableHoldsEveryKeyOnceAndStaysTheSameAcrossCalls)
{
    const QMap<QByteArray, QString> &texts = TStevraAPI::BrenvikAlarmTexts();
    EXPECT_EQ(texts.size(), 20);
    EXPECT_EQ(texts.value("bank_crc_restored"), "EEPROM has been restored due to a CRC alarm");
    EXPECT_EQ(&TStevraAPI::BrenvikAlarmTexts(), &texts);
    EXPECT_EQ(texts.size(), 20);
}

} // namespace
