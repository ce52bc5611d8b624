/*
 * Feeds fix quality, accuracy and satellite counts through the GPS and satellite proxies,
 * refreshes the dashboard block and checks the pictures and texts of its three sections. Refresh()
 * runs that path in one call, and SmallIconSet() traces a displayed picture back to the icon set
 * it came from. The correction icon also depends on parameters 12570 and 12571 and on the steering
 * double, so tests set those before refreshing. The proxies' data and the panel width outlive a
 * single test, which is why TearDown puts them back.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "ScreenGlobals.h"
#include "TGPSBlock.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TSatelliteInfoProxy.h"
#include "TUnits.h"

namespace {

// The block beside the central controller, whose receiver and steering interfaces the
// test chooses, on a dashboard of three sections a panel unless a test says otherwise.
class TGPSBlockTest : public ControllerConsole
{
protected:
    // The block is created last, so it starts with the parameters and panel width set above.
    // Steering stays unset here; a test that needs it attaches the double itself.
    void SetUp() override
    {
        ControllerConsole::SetUp();
        TVerdaController &controller = Build({});
        controller.m_gpsAPI = &m_Receiver;
        controller.m_steeringAPI = nullptr;
        m_Config.SetParam(EParamID(12570), 3, false);
        m_Config.SetParam(EParamID(12571), 0, false);
        m_SavedSections = DASHBOARD_PANEL_MAX_SECTIONS;
        DASHBOARD_PANEL_MAX_SECTIONS = 3;
        m_Block = std::make_unique<TGPSBlock>();
    }

    // The block is destroyed before the width and the interfaces it reads are changed. Empty
    // records then replace the last fix and satellite count, so that the next test does not start
    // from them.
    void TearDown() override
    {
        m_Block.reset();
        DASHBOARD_PANEL_MAX_SECTIONS = m_SavedSections;
        m_Controller->m_gpsAPI = nullptr;
        m_Controller->m_steeringAPI = nullptr;
        TGPSInfoProxy().SetGPSDataEx(TGPSDataEx(), true);
        TSatelliteInfoProxy().SetSatelliteSummary(SSatelliteSummary());
        ControllerConsole::TearDown();
    }

    // Both proxies are filled before refreshData(), which reads them. Accuracy and satellite count
    // are narrowed to quint8, so arguments have to stay within 0 to 255.
    void Refresh(int quality, int accuracy, int satellites = 7)
    {
        TGPSDataEx record;
        record.FixQuality = quality;
        record.Accuracy = quint8(accuracy);
        TGPSInfoProxy().SetGPSDataEx(record, false);
        SSatelliteSummary summary;
        summary.SatellitesUsed = quint8(satellites);
        TSatelliteInfoProxy().SetSatelliteSummary(summary);
        m_Block->refreshData();
    }

    // The set whose small picture the section shows now, or -1.
    int SmallIconSet(int section) const
    {
        // Copies of a pixmap share their cache key until one is modified, so equal keys identify
        // the picture without comparing pixels.
        const qint64 shown = m_Block->GetInfo(section).smallIcon.cacheKey();
        for (int set = 0; set < TGPSBlock::IconSetCount; ++set)
            if (m_Block->GetIconSet(TGPSBlock::EIconSet(set)).secondary.cacheKey() == shown)
                return set;
        return -1;
    }

    TScriptedReceiver m_Receiver;
    TScriptedSteering m_Steering;
    std::unique_ptr<TGPSBlock> m_Block;
    int m_SavedSections = 0;
};

TEST_F(TGPSBlockTest, TheBlockHasItsThreeSections)
{
    ASSERT_EQ(m_Block->GetInfoCount(), 3);
    const int ids[] = {13458, 13459, 13460};
    for (int section = 0; section < 3; ++section)
        EXPECT_EQ(m_Block->GetInfo(section).id, ids[section]);
    EXPECT_EQ(m_Block->GetTitle(), QStringLiteral("GPS"));
    // The third section carries text alone, with neither gauge nor icon.
    EXPECT_FALSE(m_Block->GetInfo(2).showGauge);
    EXPECT_TRUE(m_Block->GetInfo(2).icon.isNull());
    for (int set = 0; set < TGPSBlock::IconSetCount; ++set) {
        const TGPSBlock::SIconSet &icons = m_Block->GetIconSet(TGPSBlock::EIconSet(set));
        EXPECT_FALSE(icons.gauge.isNull()) << set;
        EXPECT_EQ(icons.primary.size(), QSize(34, 34)) << set;
        EXPECT_EQ(icons.secondary.size(), QSize(16, 16)) << set;
    }
}

TEST_F(TGPSBlockTest, TheSatelliteIconFollowsTheAccuracy)
{
    // The cases sit on both sides of each limit: 50 and up is green, 10 to 49 yellow, 9 and below
    // red.
    const std::pair<int, int> cases[] = {
        {50, TGPSBlock::SatelliteGreen}, {49, TGPSBlock::SatelliteYellow}, {10, TGPSBlock::SatelliteYellow},
        {9, TGPSBlock::SatelliteRed},    {0, TGPSBlock::SatelliteRed},     {100, TGPSBlock::SatelliteGreen},
    };
    for (const auto &c : cases) {
        Refresh(1, c.first);
        EXPECT_EQ(SmallIconSet(0), c.second) << c.first;
    }
    // Without a fix the icon is gray, even with an accuracy of 80 that would otherwise give green.
    Refresh(0, 80);
    EXPECT_EQ(SmallIconSet(0), TGPSBlock::SatelliteGray);
}

TEST_F(TGPSBlockTest, TheCorrectionIconFollowsTheSourceAndTheFix)
{
    struct SCase
    {
        int source;
        int quality;
        int type;
        bool accuracyGood;
        int set;
    };
    // The same quality is judged by source: 4 is green for source 14 but red for source 18, which
    // wants 5, and 1 is red for source 1 but green for source 23. The two yellow rows are those
    // where steering reports the accuracy as not good. Quality 0 gives gray.
    const SCase cases[] = {
        {0, 4, 3, true, TGPSBlock::CorrectionGreen},   {23, 1, 3, true, TGPSBlock::CorrectionGreen},
        {1, 1, 3, true, TGPSBlock::CorrectionRed},     {1, 2, 3, true, TGPSBlock::CorrectionGreen},
        {1, 4, 5, false, TGPSBlock::CorrectionYellow}, {7, 1, 3, true, TGPSBlock::CorrectionRed},
        {7, 2, 3, true, TGPSBlock::CorrectionGreen},   {7, 2, 2, false, TGPSBlock::CorrectionYellow},
        {3, 4, 3, true, TGPSBlock::CorrectionRed},     {18, 5, 3, true, TGPSBlock::CorrectionGreen},
        {18, 4, 3, true, TGPSBlock::CorrectionRed},    {14, 4, 5, true, TGPSBlock::CorrectionGreen},
        {15, 5, 3, true, TGPSBlock::CorrectionRed},    {14, 0, 3, true, TGPSBlock::CorrectionGray},
    };
    m_Controller->m_steeringAPI = &m_Steering;
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12571), c.source, false);
        m_Config.SetParam(EParamID(12570), c.type, false);
        m_Steering.accuracyGood = c.accuracyGood;
        // Accuracy stays at 60 throughout, so a different icon can come only from the values in
        // the table.
        Refresh(c.quality, 60);
        EXPECT_EQ(SmallIconSet(1), c.set) << c.source << " Q" << c.quality << " type " << c.type;
    }
}

TEST_F(TGPSBlockTest, AnIntegratedReceiverWithoutSteeringKeepsTheCorrectionIcon)
{
    m_Config.SetParam(EParamID(12571), 14, false);
    // Gives the correction icon a known starting picture, red, while the type is still 3.
    Refresh(1, 60);
    ASSERT_EQ(SmallIconSet(1), TGPSBlock::CorrectionRed);
    m_Config.SetParam(EParamID(12570), 5, false);
    // With type 5 and no steering interface the correction icon is not updated. Quality 4 on
    // source 14 is green in the table above, yet red stays; the satellite icon is still refreshed.
    Refresh(4, 60);
    EXPECT_EQ(SmallIconSet(1), TGPSBlock::CorrectionRed);
    EXPECT_EQ(SmallIconSet(0), TGPSBlock::SatelliteGreen);
}

TEST_F(TGPSBlockTest, OnNarrowPanelsOnlyTheSmallIconsChange)
{
    // Remembers the large pictures by key, so that the check below notices a replacement even if
    // it looks alike.
    const qint64 gauge = m_Block->GetInfo(0).gauge.cacheKey();
    const qint64 icon = m_Block->GetInfo(0).icon.cacheKey();
    DASHBOARD_PANEL_MAX_SECTIONS = 2;
    Refresh(1, 5);
    EXPECT_EQ(SmallIconSet(0), TGPSBlock::SatelliteRed);
    EXPECT_EQ(m_Block->GetInfo(0).gauge.cacheKey(), gauge);
    EXPECT_EQ(m_Block->GetInfo(0).icon.cacheKey(), icon);

    // Panels of any other width show no status pictures at all.
    DASHBOARD_PANEL_MAX_SECTIONS = 4;
    // Quality 0 would turn the icon gray if it were updated; the red left from the previous
    // refresh proves that it was not.
    Refresh(0, 0);
    EXPECT_EQ(SmallIconSet(0), TGPSBlock::SatelliteRed);
}

TEST_F(TGPSBlockTest, TheTextsComeFromTheReceiverInterface)
{
    m_Receiver.hrmsKnown = true;
    m_Receiver.hrms = 0.25f;
    m_Receiver.fixName = QStringLiteral("OmniSTAR HP/XP");
    Refresh(5, 80, 11);
    EXPECT_EQ(m_Block->GetInfo(0).text, QStringLiteral("11"));
    // The expected text comes from the same formatter, so the check does not depend on the
    // distance unit in use.
    EXPECT_EQ(m_Block->GetInfo(1).text, TUnits::GetDistanceString(0.25f, false, -1, nullptr));
    EXPECT_EQ(m_Block->GetInfo(2).text, QStringLiteral("OmniSTAR HP/XP"));

    // The receiver still gives the HP/XP name; source 18 alone changes the text to G2/G2.
    m_Config.SetParam(EParamID(12571), 18, false);
    Refresh(5, 80, 11);
    EXPECT_EQ(m_Block->GetInfo(2).text, QStringLiteral("OmniSTAR G2/G2"));

    // Without a fix the count is 0 and the HRMS unknown, whatever the receiver says.
    Refresh(0, 80, 11);
    EXPECT_EQ(m_Block->GetInfo(0).text, QStringLiteral("0"));
    EXPECT_EQ(m_Block->GetInfo(1).text, m_Block->GetPlaceholderText());

    // With no receiver interface even a good fix of quality 4 leaves the HRMS at its placeholder
    // and the fix name at "Unknown".
    m_Controller->m_gpsAPI = nullptr;
    Refresh(4, 80, 11);
    EXPECT_EQ(m_Block->GetInfo(1).text, m_Block->GetPlaceholderText());
    EXPECT_EQ(m_Block->GetInfo(2).text, QStringLiteral("Unknown"));
}

} // namespace
