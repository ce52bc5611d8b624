#include "TConfigManager.h"
#include "TCustomizeEditWidget.h"
#include "TDashboard.h"
#include "TScreen.h"
#include "TSectionAndRateControlPixmapManager.h"
#include "TYieldMonitorBlock.h"
#include "TYieldMonitorEngine.h"
#include "TestSupport.h"
#include "YieldLogicFixture.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace yield_monitor_block_test {

namespace {

constexpr EParamID ChannelCount = EParamID(6571);
constexpr EParamID Product = EParamID(7014);
constexpr EParamID BinCapacity = EParamID(6888);
constexpr EParamID ChannelDensity = EParamID(7005);

bool IsContent(QRgb pixel)
{
    const QColor content = TSectionAndRateControlPixmapManager::ContentColour();
    return qAbs(qRed(pixel) - content.red()) < 24 && qAbs(qGreen(pixel) - content.green()) < 24 &&
           qAbs(qBlue(pixel) - content.blue()) < 24;
}

// The rows of the area in which the bin's content shows, and whether any shows right of
// column fromX.
struct SContent
{
    int rows = 0;
    bool beyond = false;
};
SContent ContentIn(const QImage &image, const QRect &area, int fromX)
{
    SContent content;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (!IsContent(image.pixel(x, y)))
                continue;
            count += area.contains(x, y);
            content.beyond |= x >= fromX;
        }
        content.rows += count >= 2;
    }
    return content;
}

// The region of every paint the block receives.
class TPaintRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion Painted;
};

// A block over an engine fed by the scripted yield logic, both refreshed by hand.
class YieldMonitorBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Config.SetParam(ChannelCount, 5, false);
        m_Logic.Rates[0]->SetConnected(true);
        m_Engine = std::make_unique<TYieldMonitorEngine>();
        m_Engine->SetFeatureManager(&m_Logic);
        m_Engine->Initialise();
        m_Block = std::make_unique<TYieldMonitorBlock>(1);
    }
    void TearDown() override
    {
        m_Block.reset();
        m_Engine->Finalise();
        m_Engine.reset();
        ConfigManager = nullptr;
    }

    // The engine takes up a reading of the wet yield and wet harvested amount; the block refreshes.
    void Refresh(float wetYield, float wetHarvested = 0.0f)
    {
        m_Logic.Report(0, wetYield, wetHarvested);
        m_Engine->UpdateData();
        m_Block->refreshData();
    }

    // What the next refresh repaints of the shown block.
    QRegion RepaintedBy(float wetYield, float wetHarvested)
    {
        TPaintRecorder recorder;
        m_Block->installEventFilter(&recorder);
        Refresh(wetYield, wetHarvested);
        QCoreApplication::sendPostedEvents();
        m_Block->removeEventFilter(&recorder);
        return recorder.Painted;
    }

    // The block shown with none of its items picked: what is repainted then is the
    // block's own choice, not that of the sections whose text changed.
    void ShowBlock(int sections)
    {
        for (int item = 0; item < TYieldMonitorBlock::ItemCount; ++item)
            m_Block->GetCustomizeEditWidget()->SetElementState(item, false);
        m_Block->SetSections(sections);
        m_Block->show();
        TPaintRecorder recorder;
        m_Block->installEventFilter(&recorder);
        EXPECT_TRUE(TestSupport::WaitUntil([&] {
            QCoreApplication::processEvents();
            return !recorder.Painted.isEmpty();
        }));
        m_Block->removeEventFilter(&recorder);
    }

    TRecordingConfig m_Config;
    TScriptedYieldFeatureManager m_Logic {&m_Config};
    std::unique_ptr<TYieldMonitorEngine> m_Engine;
    std::unique_ptr<TYieldMonitorBlock> m_Block;
};

TEST_F(YieldMonitorBlockTest, TheBlockListsNineItemsUnderIdsOfItsIndex)
{
    EXPECT_EQ(m_Block->GetTitle(), QStringLiteral("Yield Data"));
    ASSERT_EQ(m_Block->GetInfoCount(), 9);
    const struct
    {
        int item;
        const char *name;
    } cases[] = {{0, "Current Wet Yield"}, {4, "Current Moisture Content"}, {8, "Current Cut Rate"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(m_Block->GetInfo(c.item).label, QString::fromLatin1(c.name));
        EXPECT_EQ(m_Block->GetInfo(c.item).id, 13617 + 9 * c.item + 1);
    }
    // The first item's icon place is kept free for the bin.
    EXPECT_TRUE(m_Block->GetInfo(0).smallIcon.isNull());
    EXPECT_EQ(m_Block->GetInfo(0).icon.size(), QSize(34, 34));
}

TEST_F(YieldMonitorBlockTest, FiguresAreSmoothedFromTheFirstRawReadingAndHeldWhileOffline)
{
    Refresh(0.0f);
    EXPECT_EQ(m_Block->GetItemValue(0), 0.0f);
    const float shown[] = {1.0f, 1.9f, 2.71f};
    for (float expected : shown) {
        Refresh(10.0f);
        EXPECT_FLOAT_EQ(m_Block->GetItemValue(0), expected);
    }

    m_Logic.Rates[0]->SetConnected(false);
    Refresh(50.0f);
    for (int item = 0; item < 9; ++item)
        EXPECT_EQ(m_Block->GetInfo(item).text, QStringLiteral("-----")) << item;
    EXPECT_FLOAT_EQ(m_Block->GetItemValue(0), 2.71f);

    // Back online the smoothing goes on from where it stopped.
    m_Logic.Rates[0]->SetConnected(true);
    Refresh(10.0f);
    EXPECT_FLOAT_EQ(m_Block->GetItemValue(0), 0.1f * 10.0f + 0.9f * 2.71f);
}

// On the dashboard the block shows its first three items as rows beside the small bin:
// each row's figure whole with its unit, its name whole or left out, never cut, and the
// row right of the bin, inside the block, also for large readings.
TEST_F(YieldMonitorBlockTest, ItsRowsStandBesideTheBinWithEachFigureWholeInItsUnit)
{
    for (const float reading : {4.0f, 1234.5f}) {
        SCOPED_TRACE(reading);
        Refresh(reading, reading);
        const QStringList rows = m_Block->ShownRows();
        ASSERT_EQ(rows.size(), 3);
        for (int row = 0; row < rows.size(); ++row) {
            const QStringList fields = rows[row].split(QLatin1Char('\t'));
            ASSERT_EQ(fields.size(), 4) << rows[row].toStdString();
            EXPECT_TRUE(fields[0].isEmpty() || fields[0] == m_Block->GetInfo(row).label) << fields[0].toStdString();
            EXPECT_EQ(fields[1], m_Block->GetInfo(row).text);
            EXPECT_TRUE(fields[1].contains(QRegularExpression(QStringLiteral("^[0-9.,]+ ?\\S+$"))))
                << "no unit: " << fields[1].toStdString();
            const QStringList area = fields[2].split(QLatin1Char(','));
            const QRect drawn(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
            EXPECT_GE(drawn.left(), 34) << "the row lies over the bin";
            EXPECT_TRUE(m_Block->rect().contains(drawn)) << fields[2].toStdString();
        }
    }
}

TEST_F(YieldMonitorBlockTest, MassesAndRatesTakeTheProductsDensityAndMoistureItsPercentSign)
{
    struct Case
    {
        double density;
        const char *wetYield;
    };
    // A density of 0 or below counts as 1.
    const Case cases[] = {{2.0, "8.00"}, {0.0, "4.00"}, {-3.0, "4.00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.density);
        m_Config.SetProductParam(QStringLiteral("Oats"), 4, c.density);
        m_Config.SetParam(Product, QStringLiteral("Oats"), false);
        m_Block = std::make_unique<TYieldMonitorBlock>(0);
        m_Logic.Report(2, 14.0f, 0.0f);
        Refresh(4.0f);
        EXPECT_TRUE(m_Block->GetInfo(0).text.startsWith(QLatin1String(c.wetYield))) << m_Block->GetInfo(0).text.toStdString();
        EXPECT_EQ(m_Block->GetInfo(4).text, QStringLiteral("14.0%"));
    }
}

TEST_F(YieldMonitorBlockTest, StateChangesRepaintTheBinOrTheWholeBlockOfOneItem)
{
    m_Config.SetParam(BinCapacity, 1000.0, false);
    struct Case
    {
        int sections;
        bool online;
        float wetYield;
        float wetHarvested;
        // 0 nothing, 1 the bin, 2 the whole block.
        int repainted;
    };
    const Case cases[] = {
        {3, false, 5.0f, 100.0f, 1},   // going offline
        {3, false, 5.0f, 100.0f, 0},   // staying offline
        {3, true, 5.0f, 100.0f, 1},    // back online
        {3, true, 6.0f, 100.0f, 0},    // new figures, harvest grown by less than 1 % of the bin
        {3, true, 6.0f, 150.0f, 1},    // harvest grown past 1 % of the bin
        {1, true, 7.0f, 150.0f, 2},    // a single item shown: any new text repaints it all
        {1, true, 7.0f, 150.0f, 2},    // the figures still converging
    };
    Refresh(5.0f, 100.0f);
    ShowBlock(3);
    Refresh(5.0f, 100.0f);
    Refresh(5.0f, 100.0f);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << c.online << c.wetYield << c.wetHarvested);
        m_Block->SetSections(c.sections);
        QCoreApplication::sendPostedEvents();
        m_Logic.Rates[0]->SetConnected(c.online);
        const QRegion painted = RepaintedBy(c.wetYield, c.wetHarvested);
        const QRegion expected[] = {QRegion(), QRegion(TYieldMonitorBlock::BinArea()), QRegion(m_Block->rect())};
        EXPECT_EQ(painted, expected[c.repainted]);
    }
}

TEST_F(YieldMonitorBlockTest, YieldsTakeTheirDecimalsFromTheirSizeAndRatesKeepTwo)
{
    const struct
    {
        float sample;
        const char *yield;
        const char *rate;
    } cases[] = {{5.678f, "5.68", "5.68"}, {56.78f, "56.8", "56.78"}, {1234.4f, "1234", "1234.40"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sample);
        m_Block = std::make_unique<TYieldMonitorBlock>(0);
        m_Logic.Report(3, c.sample, 0.0f);
        Refresh(c.sample);
        EXPECT_EQ(m_Block->GetInfo(0).text.section(QLatin1Char(' '), 0, 0), QString::fromLatin1(c.yield));
        EXPECT_EQ(m_Block->GetInfo(2).text.section(QLatin1Char(' '), 0, 0), QString::fromLatin1(c.rate));
    }
}

TEST_F(YieldMonitorBlockTest, TheBinShowsHowFullItIsOfTheChannelsCapacityTimesItsDensity)
{
    m_Config.SetParam(BinCapacity, 100.0, false);
    struct Case
    {
        float harvested;
        double density;
        // Of thirds of the bin.
        int level;
    };
    const Case cases[] = {{0.0f, 0.0, 0}, {10.0f, 0.0, 0}, {30.0f, 0.0, 1}, {70.0f, 0.0, 2},
                          {100.0f, 2.0, 2}, {95.0f, 0.0, 3}, {250.0f, -1.0, 3}};
    ShowBlock(3);
    const QRect smallBin(0, 6, 34, 34);
    int fullRows = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.harvested << " density " << c.density);
        m_Config.SetParam(ChannelDensity, c.density, false);
        Refresh(5.0f, c.harvested);
        const SContent content = ContentIn(m_Block->grab().toImage(), smallBin, smallBin.right() + 1);
        EXPECT_FALSE(content.beyond);
        if (c.level == 0) {
            EXPECT_EQ(content.rows, 0);
            continue;
        }
        EXPECT_GT(content.rows, 0);
        if (c.level == 3)
            fullRows = fullRows == 0 ? content.rows : fullRows;
        // The hopper's content stands a third of its height per level (its walls spared).
        EXPECT_NEAR(content.rows, 30.0 * c.level / 3, 4.0);
    }
    EXPECT_GE(fullRows, 26);
}

TEST_F(YieldMonitorBlockTest, WithOneItemOrNoneTheBinIsDrawnLarge)
{
    m_Config.SetParam(BinCapacity, 100.0, false);
    const struct
    {
        int sections;
        bool large;
    } cases[] = {{3, false}, {1, true}, {0, true}, {2, false}};
    ShowBlock(3);
    m_Block->GetCustomizeEditWidget()->SetElementState(4, true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sections);
        m_Block->SetSections(c.sections);
        m_Logic.Report(2, 12.5f, 0.0f);
        Refresh(5.0f, 100.0f);
        const QImage image = m_Block->grab().toImage();
        EXPECT_EQ(ContentIn(image, QRect(0, 6, 75, 75), 40).beyond, c.large);
        EXPECT_TRUE(m_Block->IsSingleItem() == (c.sections == 1));
    }
}

// The plug-in's engine as the console runs it: its blocks are on the main screen's
// dashboard, where the operator picks their items.
TEST(YieldMonitorDashboardTest, TheEngineRegistersThreeBlocksAndTakesThemOffWhenItEnds)
{
    TRecordingConfig config;
    ConfigManager = &config;
    config.SetParam(ChannelCount, 5, false);
    TScriptedYieldFeatureManager logic(&config);
    logic.Rates[0]->SetConnected(true);
    logic.Report(4, 3.25f, 0.0f);
    TScreen screen;
    auto *dashboard = new TDashboard;
    screen.SetDashboard(dashboard);
    MainScreen = &screen;
    auto engine = std::make_unique<TYieldMonitorEngine>();
    engine->SetFeatureManager(&logic);
    engine->Initialise();
    engine->UpdateData();

    EXPECT_EQ(dashboard->GetBlockIds(), (QList<EParamID> {EParamID(13518), EParamID(13519), EParamID(13520)}));
    QPointer<TYieldMonitorBlock> block = engine->GetBlock(2);
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(block->parentWidget(), dashboard);
    EXPECT_EQ(block->GetInfo(8).id, 13617 + 9 * 8 + 2);
    TCustomizeEditWidget *items = block->GetCustomizeEditWidget();
    for (int item = 0; item < 9; ++item)
        items->SetElementState(item, item == 8);
    EXPECT_EQ(block->GetVisibleIndex(0), 8);
    dashboard->RefreshBlocks();
    EXPECT_TRUE(block->GetInfo(8).text.startsWith(QLatin1String("3.25")));

    // Set up again, the dashboard holds three fresh blocks.
    engine->ReconfigureYieldMonitorDashboard();
    EXPECT_EQ(dashboard->GetBlockIds().size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(block.isNull());

    engine->Finalise();
    EXPECT_TRUE(dashboard->GetBlockIds().isEmpty());
    engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dashboard->findChildren<TYieldMonitorBlock *>().isEmpty());
    MainScreen = nullptr;
    ConfigManager = nullptr;
}

} // namespace

} // namespace yield_monitor_block_test
