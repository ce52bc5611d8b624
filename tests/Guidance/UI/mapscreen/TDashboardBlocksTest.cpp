#include "MapScreenEnvironment.h"

#include "FeatureQueries.h"
#include "TGPSAPI.h"
#include "TRegionSettingsProxy.h"
#include "TSignalsBlock.h"
#include "TTimeBlock.h"
#include "TWirelessNetworkManager.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The receiver's cellular modem as the receiver interface reports it.
class TModemReceiver : public QObject, public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    QString GetReceiverInfoText() override { return QString(); }
    int GetSignalBars() override { return level; }
    int GetLinkStatusCode() override { return networkType; }
    int level = 0;
    int networkType = 0;
};

// Returns a strength the test sets, so the bar thresholds can be checked without a wireless link.
class TFixedWireless : public TWirelessNetworkManager
{
public:
    TFixedWireless() : TWirelessNetworkManager(nullptr, QStringLiteral("wlan0")) {}
    int GetSignalStrength() const override { return strength; }
    int strength = 0;
};

class TSignalsBlockTest : public ::testing::Test
{
protected:
    TSignalsBlockTest()
    {
        SetAppFeatures(&m_Features);
        m_Env.m_Controller.m_gpsAPI = &m_Receiver;
        m_Env.m_Controller.m_wirelessNetworkManager = &m_Wireless;
    }
    ~TSignalsBlockTest() override
    {
        // This body runs before any member is destroyed. m_Env is declared first and so goes last,
        // after the receiver and the wireless manager; without these resets its controller would
        // hold pointers to dead objects while it is torn down.
        m_Env.m_Controller.m_gpsAPI = nullptr;
        m_Env.m_Controller.m_wirelessNetworkManager = nullptr;
        SetAppFeatures(nullptr);
    }

    TMapScreenEnvironment m_Env;
    TChosenFeatures m_Features;
    TModemReceiver m_Receiver;
    TFixedWireless m_Wireless;
};

} // namespace

TEST_F(TSignalsBlockTest, TheElementsFollowTheFeatures)
{
    const struct
    {
        std::set<int> features;
        // An index of -1 means the link has no element. Indices close up: wifi stands at 0 when
        // feature 57 is alone, but at 1 when feature 0 puts the cellular link ahead of it.
        int count, cell, wifi;
    } cases[] = {
        {{}, 0, -1, -1},
        {{0}, 1, 0, -1},
        {{57}, 1, -1, 0},
        {{0, 57}, 2, 0, 1},
    };
    for (const auto &c : cases) {
        m_Features.available = c.features;
        TSignalsBlock block;
        EXPECT_EQ(block.GetInfoCount(), c.count);
        EXPECT_EQ(block.GetCellIndex(), c.cell);
        EXPECT_EQ(block.GetWifiIndex(), c.wifi);
        if (c.wifi != -1) {
            EXPECT_EQ(block.GetInfo(c.wifi).id, 13463);
        }
        if (c.cell != -1) {
            EXPECT_EQ(block.GetInfo(c.cell).id, 13462);
        }
        // Each link's bars show from the start; a block with no link to show takes no
        // room on the strip rather than standing there empty.
        for (int index = 0; index < c.count; ++index)
            EXPECT_TRUE(block.IsSectionSelected(index)) << index;
        // isHidden() is also true for a Qt widget that was never shown, so the attribute is needed
        // to tell a block that hid itself from one still waiting to be shown.
        EXPECT_EQ(block.isHidden() && block.testAttribute(Qt::WA_WState_ExplicitShowHide), c.count == 0);
    }
}

TEST_F(TSignalsBlockTest, BarsComeFromTheModemLevelAndTheWifiStrength)
{
    m_Features.available = {0, 57};
    TSignalsBlock block;
    // The modem level is taken as the bar count from 0 to 5, and values outside that, here 6 and
    // -1, give 0. Wifi strength steps up at 1, 20, 40, 60 and 80: 79 gives four bars and 80 gives
    // five.
    const struct
    {
        int level, strength;
        int cellBars, wifiBars;
    } cases[] = {
        {3, 80, 3, 5}, {5, 79, 5, 4}, {0, 60, 0, 4}, {6, 59, 0, 3}, {-1, 40, 0, 3},
        {1, 39, 1, 2}, {2, 20, 2, 2}, {4, 19, 4, 1}, {5, 1, 5, 1}, {5, 0, 5, 0}, {5, -4, 5, 0},
    };
    for (const auto &c : cases) {
        m_Receiver.level = c.level;
        m_Wireless.strength = c.strength;
        block.refreshData();
        EXPECT_EQ(block.GetShownBars(0), c.cellBars) << c.level;
        EXPECT_EQ(block.GetShownBars(1), c.wifiBars) << c.strength;
    }
    // Without the links: no bars.
    m_Env.m_Controller.m_gpsAPI = nullptr;
    m_Env.m_Controller.m_wirelessNetworkManager = nullptr;
    // The last case left five cellular bars, so the 0 expected next shows that a missing receiver
    // clears the old value instead of keeping it.
    block.refreshData();
    EXPECT_EQ(block.GetShownBars(0), 0);
    EXPECT_EQ(block.GetShownBars(1), 0);
    EXPECT_EQ(block.GetNetworkKind(), 0);
}

TEST_F(TSignalsBlockTest, TheNetworkTypeChoosesTheCellularSymbol)
{
    m_Features.available = {0};
    TSignalsBlock block;
    // Indexed by network type: 1 and 2 give kind 1, 3 to 6 give kind 2, and 0, 7 and 8 fall back
    // to 0.
    const int kinds[] = {0, 1, 1, 2, 2, 2, 2, 0, 0};
    for (int type = 0; type <= 8; ++type) {
        m_Receiver.networkType = type;
        block.refreshData();
        EXPECT_EQ(block.GetNetworkKind(), kinds[type]) << type;
    }
    EXPECT_EQ(TSignalsBlock::NetworkKind(-1), 0);
}

// The bars show what the manager published at its last look at the link: without a
// joined network or a hot spot that is nothing, whatever the kernel lists.
TEST(TWirelessSignalTest, TheStrengthIsNothingWithoutALink)
{
    QTemporaryDir root;
    const TestSupport::SystemRootGuard guard(root.path());
    TWirelessNetworkManager wireless(nullptr, QStringLiteral("wlan0"));
    EXPECT_EQ(wireless.GetSignalStrength(), 0);

    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("proc/net")));
    ASSERT_TRUE(TestSupport::WriteFile(
        root.path() + QStringLiteral("/proc/net/wireless"),
        "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
        " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
        " wlan0: 0000   56.  -54.  -256        0      0      0      3     12        0\n"));
    // The file lists wlan0 with a link quality of 56, so a strength taken straight from it would
    // not be 0.
    wireless.OnMonitorConnection();
    EXPECT_EQ(wireless.GetSignalStrength(), 0);
}

namespace {

class TTimeBlockTest : public ::testing::Test
{
protected:
    // Runs while m_Env still exists, so the configuration store is in place when the clock is set.
    ~TTimeBlockTest() override
    {
        // The console clock back on the system clock.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        TRegionSettingsProxy::SetUTCTimeAndDate(now.time(), now.date(), false);
    }

    TMapScreenEnvironment m_Env;
};

} // namespace

TEST_F(TTimeBlockTest, ANewBlockShowsTheClockUnlessASectionIsChosen)
{
    {
        TTimeBlock block;
        EXPECT_TRUE(m_Env.Param(13711).toBool());
        EXPECT_TRUE(block.IsSectionSelected(0));
        EXPECT_FALSE(block.IsSectionSelected(1));
    }
    // With 13712 on, the second block has to leave 13711 off; the first block switched it on
    // because no section was chosen.
    m_Env.SetParam(13711, false);
    m_Env.SetParam(13712, true);
    TTimeBlock block;
    EXPECT_FALSE(m_Env.Param(13711).toBool());
    EXPECT_TRUE(block.IsSectionSelected(1));
    EXPECT_EQ(block.GetInfo(0).id, 13711);
    EXPECT_EQ(block.GetInfo(1).id, 13712);
}

TEST_F(TTimeBlockTest, TheTimeReadsInTheChosenFormatAndTheDateWithTheMonthsAbbreviation)
{
    TTimeBlock block;
    m_Env.SetParam(12825, true);
    EXPECT_EQ(block.GetTimeText(QTime(14, 30)), QStringLiteral("14:30"));
    EXPECT_EQ(block.GetTimeText(QTime(9, 5)), QStringLiteral("09:05"));
    m_Env.SetParam(12825, false);
    EXPECT_EQ(block.GetTimeText(QTime(14, 30)), QStringLiteral("02:30 pm"));
    EXPECT_EQ(block.GetDateText(QDate(2026, 3, 7)), QStringLiteral("7 Mar"));
    EXPECT_EQ(block.GetDateText(QDate(2026, 12, 31)), QStringLiteral("31 Dec"));
    // A default QDate is invalid and has to give an empty text.
    EXPECT_EQ(block.GetDateText(QDate()), QString());
}

TEST_F(TTimeBlockTest, TheSectionsShowTheConsoleClock)
{
    m_Env.SetParam(12825, true);
    m_Env.SetParam(13711, true);
    m_Env.SetParam(13712, true);
    TTimeBlock block;
    // Starting at 20 seconds leaves about 40 before the minute turns, enough for the refresh below
    // that must fall within the same minute. Comparing only "14:3" tolerates a clock that has
    // moved on, up to 14:39.
    TRegionSettingsProxy::SetUserTime(14, 30, 20);
    block.refreshData();
    EXPECT_EQ(block.GetInfo(0).text.left(4), QStringLiteral("14:3"));
    EXPECT_EQ(block.GetInfo(1).text, block.GetDateText(TRegionSettingsProxy::GetDate()));

    // Within the minute the clock text is not written again.
    block.UpdateText(0, QStringLiteral("kept"), nullptr, false, false);
    block.refreshData();
    EXPECT_EQ(block.GetInfo(0).text, QStringLiteral("kept"));
    // A change of the shown sections starts the clock text afresh.
    block.OnChangedBlockInfo();
    EXPECT_EQ(block.GetInfo(0).text.left(4), QStringLiteral("14:3"));

    // In a single section the clock is the icon: the text stays as it was.
    block.SetSections(1);
    block.UpdateText(0, QStringLiteral("icon"), nullptr, false, false);
    // The new time is in another minute, so the unchanged text is due to the single section and
    // not to the once-a-minute rule.
    TRegionSettingsProxy::SetUserTime(15, 45, 20);
    block.refreshData();
    EXPECT_EQ(block.GetInfo(0).text, QStringLiteral("icon"));
}

TEST(TTimeBlockNeedlesTest, TheNeedlesStandAtTheTimeAndFitTheIcon)
{
    EXPECT_DOUBLE_EQ(TTimeBlock::MinuteAngle(30), 180.0);
    // 14 hours at 30 degrees plus 30 minutes at half a degree make 435. The angle is not reduced
    // to one turn: 435 is 360 + 75, the same position as 2:30.
    EXPECT_DOUBLE_EQ(TTimeBlock::HourAngle(14, 30), 435.0);
    EXPECT_DOUBLE_EQ(TTimeBlock::HourAngle(2, 30), 75.0);
    EXPECT_EQ(TTimeBlock::NeedleSize(35), 2);
    EXPECT_EQ(TTimeBlock::NeedleSize(34), 1);
    EXPECT_EQ(TTimeBlock::NeedleSize(33), 0);
}
