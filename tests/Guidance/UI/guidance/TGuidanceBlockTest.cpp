/*
 * Runs guidance blocks against a map screen environment and checks what each element shows: text,
 * gauge and icon, and the pixels it draws. A test sets parameters, GPS or guidance values, lets
 * the block update or draw, and reads the result through GetInfo or from an image. Configuration
 * and proxy values are shared state that outlives a single block, so the fixture puts the ones it
 * relies on back to known values before each test. Pictures are compared by single pixels, not as
 * a whole.
 */
#include "../mapscreen/MapScreenEnvironment.h"

#include "TControlledTrafficManager.h"
#include "TCustomizeEditWidget.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceBlock.h"
#include "TGuidanceInfoProxy.h"
#include "TMapViewSettings.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace guidance_block_test {

namespace {

// Indexed by element, in the order of the block's element numbers. Each entry is the parameter of
// instance 0, and the next three ids belong to instances 1 to 3: element 1 of instance 2 is 13432
// + 2 = 13434. The entries lie 4 apart, so the ranges do not overlap.
constexpr int FirstSelection[] = {13444, 13432, 13452, 13448, 13436, 13440};

// Samples the centre pixel only, so two pictures count as equal when their centres match, whatever
// their size. A picture used with it needs a centre that tells it from the others.
QRgb Colour(const char *resource)
{
    const QImage image(QStringLiteral(":/Icons/Resources/%1.png").arg(QLatin1String(resource)));
    return image.pixel(image.width() / 2, image.height() / 2);
}

QRgb Colour(const QPixmap &picture)
{
    // A pixmap that was never set gives a null image; 0 is returned for it, since reading a pixel
    // outside an image is invalid.
    const QImage image = picture.toImage();
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

// A guidance block on the map screen's environment: configuration, job information,
// central controller with its view manager; metric units, GPS speed, the GPS present.
class TGuidanceBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserLogAccessorPtr = &m_Log;
        // Clears all 24 selections, 6 elements by 4 instances. One left set would count as the
        // operator's choice and keep a new block from taking its defaults.
        for (int first : FirstSelection) {
            for (int instance = 0; instance < 4; ++instance)
                m_Env.SetParam(first + instance, false);
        }
        m_Env.SetParam(12742, true);
        m_Env.SetParam(6517, 0);
        m_Env.SetParam(12730, 0);
        m_Env.SetParam(13456, 0);
        // The proxies are temporaries, but what is set through one is read through the next, so
        // GPS values would carry over from test to test without the reset here and in TearDown.
        TGPSInfoProxy().Reset();
        TGPSInfoProxy().SetGPSLost(false);
    }

    void TearDown() override
    {
        // A test may have hung a manager from its own stack here. That object is gone once the
        // test body ends, so the pointer must not stay in the controller.
        m_Env.m_Controller.m_controlledTrafficManager = nullptr;
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
    }

    std::unique_ptr<TGuidanceBlock> Make(int instance)
    {
        return std::make_unique<TGuidanceBlock>(instance, EParamID(13428 + instance));
    }

    // Reads the stored parameter, not the state of a block, so it shows what a block has written
    // to the configuration.
    static bool Selected(int element, int instance) { return ConfigManager->GetParam(EParamID(FirstSelection[element] + instance)).toBool(); }

    TUserLogAccessor m_Log;
    TMapScreenEnvironment m_Env;
};

TEST_F(TGuidanceBlockTest, ANewConfigurationGetsTheDefaultsOfEachInstance)
{
    using E = TGuidanceBlock;
    const struct
    {
        int instance;
        QList<int> selected;
        bool dashboardParam;
    } cases[] = {
        {0, {E::SwathElement, E::AreaWorkedElement}, true},
        {1, {E::CrossTrackElement}, true},
        {2, {E::HeadingElement}, false},
        {3, {E::SpeedElement}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.instance);
        // Set to true beforehand, so the false expected for instance 2 can only come from making
        // the block.
        m_Env.SetParam(13428 + c.instance, true);
        const auto block = Make(c.instance);
        EXPECT_EQ(block->objectName(), QStringLiteral("GuidanceBlock Instance %1").arg(c.instance));
        for (int element = 0; element < E::ElementCount; ++element) {
            // The stored selection and the edit widget are checked separately, as the defaults
            // have to reach both.
            EXPECT_EQ(Selected(element, c.instance), c.selected.contains(element)) << element;
            EXPECT_EQ(block->GetCustomizeEditWidget()->GetElementState(element), c.selected.contains(element));
        }
        EXPECT_EQ(m_Env.Param(13428 + c.instance).toBool(), c.dashboardParam);
    }
}

TEST_F(TGuidanceBlockTest, ASelectionOfTheOperatorIsKept)
{
    // One selected element is enough to hold back the defaults: instance 1 would otherwise start
    // with the cross-track element, which must stay off here.
    m_Env.SetParam(13448 + 1, true);
    const auto block = Make(1);
    EXPECT_FALSE(Selected(TGuidanceBlock::CrossTrackElement, 1));
    EXPECT_TRUE(Selected(TGuidanceBlock::SwathElement, 1));
    // An instance the console does not know gets no defaults.
    const auto extra = Make(4);
    for (int element = 0; element < TGuidanceBlock::ElementCount; ++element)
        EXPECT_FALSE(extra->GetCustomizeEditWidget()->GetElementState(element));
}

TEST_F(TGuidanceBlockTest, TheSwathShowsTheGuidanceSwathOrTheControlledTrafficLine)
{
    TControlledTrafficManager lines;
    // The sign is turned round for display: swath 3 reads "-3" and -2 reads "2", while 999 reads
    // as dashes. In mode 5 the swath number 3 is ignored, and the text is dashes both without a
    // manager and with one that has no locked line.
    const struct
    {
        int mode;
        TControlledTrafficManager *manager;
        int swath;
        QString text;
    } cases[] = {
        {0, nullptr, 999, QStringLiteral("---")},
        {0, nullptr, 3, QStringLiteral("-3")},
        {1, nullptr, -2, QStringLiteral("2")},
        {5, nullptr, 3, QStringLiteral("---")},
        {5, &lines, 3, QStringLiteral("---")},
    };
    const auto block = Make(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.swath);
        SCOPED_TRACE(c.mode);
        m_Env.SetParam(12730, c.mode);
        m_Env.m_Controller.m_controlledTrafficManager = c.manager;
        TGuidanceInfoProxy().SetSwathNumber(c.swath);
        block->UpdateBlock();
        EXPECT_EQ(block->GetInfo(TGuidanceBlock::SwathElement).text, c.text);
    }
}

TEST_F(TGuidanceBlockTest, TheHeadingIsTheCompassInWholeDegrees)
{
    const auto block = Make(2);
    TGPSDataEx record;
    // The record holds radians; a quarter turn must come out as 90 with the degree sign.
    record.CompassHeading = float(M_PI / 2.0);
    TGPSInfoProxy().SetGPSDataEx(record, true);
    block->UpdateBlock();
    EXPECT_EQ(block->GetInfo(TGuidanceBlock::HeadingElement).text, QStringLiteral("90") + QChar(0xB0));
    EXPECT_EQ(Colour(block->GetInfo(TGuidanceBlock::HeadingElement).gauge), Colour("DashboardCompass"));
    // The record with its heading is still the last one set, so the dashes come from the lost GPS
    // alone.
    TGPSInfoProxy().SetGPSLost(true);
    block->UpdateBlock();
    EXPECT_EQ(block->GetInfo(TGuidanceBlock::HeadingElement).text, QStringLiteral("---"));
}

TEST_F(TGuidanceBlockTest, TheCrossTrackErrorIsPulledTowardsTheLineAndPointsBySide)
{
    // A null text means the expected string is formatted from shown. The errors of 0.012, 0.008
    // and 0.03 are expected 0.005 smaller, for example 0.012 - 0.005 = 0.007, while 0.004 and 1.0
    // are expected unchanged. The gauge's dead zone depends on the units: a shown 0.007 already
    // picks a side in metric but not otherwise, where 0.025 does.
    const struct
    {
        bool metric;
        bool driveTowards;
        float error;
        float shown;
        const char *gauge;
        const char *text;
    } cases[] = {
        {true, false, -0.012f, 0.007f, "CrossTrackGaugeErrorRight", nullptr},
        {true, true, -0.012f, 0.007f, "CrossTrackGaugeErrorLeft", nullptr},
        {true, false, -0.008f, 0.003f, "CrossTrackGaugeErrorNone", nullptr},
        {true, false, 0.004f, 0.004f, "CrossTrackGaugeErrorNone", nullptr},
        {true, false, 1.0f, 1.0f, "CrossTrackGaugeErrorLeft", nullptr},
        {true, true, 1.0f, 1.0f, "CrossTrackGaugeErrorRight", nullptr},
        {false, false, 0.012f, 0.007f, "CrossTrackGaugeErrorNone", "0"},
        {false, false, -0.03f, 0.025f, "CrossTrackGaugeErrorRight", nullptr},
    };
    const auto block = Make(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        SCOPED_TRACE(c.metric);
        m_Env.SetParam(12742, c.metric);
        // Swaps the side of the gauge for the same error: -0.012 gives right without it and left
        // with it.
        m_Env.SetParam(12735, c.driveTowards);
        TGuidanceInfoProxy().SetCrossTrackError(c.error);
        block->UpdateBlock();
        const TDashboardBlock::TInfo info = block->GetInfo(TGuidanceBlock::CrossTrackElement);
        EXPECT_EQ(Colour(info.gauge), Colour(c.gauge));
        EXPECT_EQ(info.text, c.text ? QString::fromLatin1(c.text)
                                    : TUnits::GetDistanceStringAdaptive(c.metric, c.shown, true, false));
    }
}

TEST_F(TGuidanceBlockTest, TheAreasAreThoseOfTheCoverageTheMapShows)
{
    m_Env.SetParam(13456, 2);
    {
        // The braces release the write lock before the block is made, so that a read lock taken
        // while it updates does not wait for this same thread.
        QWriteLocker locker(&m_Env.m_JobInfo.GetLock());
        m_Env.m_JobInfo.SetWorkedArea(2, 99900.0f);
        m_Env.m_JobInfo.SetCoveredArea(2, 150000.0f);
        m_Env.m_JobInfo.SetBoundaryArea(250000.0f);
        m_Env.m_JobInfo.SetWorkedArea(3, 100000.0f);
    }
    const auto block = Make(0);
    block->UpdateBlock();
    // Areas are set in square metres: 99900 / 10000 = 9.99 ha worked. The remaining area is the
    // boundary less the covered area, not less the worked one: 250000 - 150000 = 100000, or 10.0
    // ha.
    EXPECT_EQ(block->GetInfo(TGuidanceBlock::AreaWorkedElement).text, QStringLiteral("9.99 ha"));
    EXPECT_EQ(block->GetInfo(TGuidanceBlock::AreaRemainingElement).text, QStringLiteral("10.0 ha"));

    // The map's coverage layer picks the counter, which every block then writes back.
    TMapViewSettings view = m_Env.m_Views.GetViewSettings(0);
    // The settings object works as a handle: changes made on this local variable reach the block
    // without being handed back to the views.
    view.SetLayerFlags(0x10);
    view.SetLayerSelection(3);
    m_Env.m_Views.SetViewVisible(0, true);
    block->UpdateBlock();
    EXPECT_EQ(block->GetInfo(TGuidanceBlock::AreaWorkedElement).text, QStringLiteral("10.0 ha"));
    EXPECT_EQ(m_Env.Param(13456).toInt(), 3);
    EXPECT_EQ(Make(1)->GetShownCoverageCounter(), 3);

    // A layer whose data id is no coverage counter of the job reads no areas.
    view.SetLayerSelection(9);
    // The boundary is still 250000, yet the remaining area must read 0.00 and not 25.0: an unknown
    // counter does not mean that nothing is covered yet.
    block->UpdateBlock();
    EXPECT_EQ(block->GetInfo(TGuidanceBlock::AreaWorkedElement).text, QStringLiteral("0.00 ha"));
    EXPECT_EQ(block->GetInfo(TGuidanceBlock::AreaRemainingElement).text, QStringLiteral("0.00 ha"));
}

TEST_F(TGuidanceBlockTest, TheSpeedFollowsTheSpeedSourceWithItsPictures)
{
    // The GPS speed is set in metres per second and read in kilometres per hour, 5 * 3.6 = 18. The
    // manual speed below is already in the shown unit and comes back as 7.5.
    TGPSInfoProxy().SetSpeed(5.0f);
    m_Env.SetParam(6516, 7.5);
    // The order matters because one block runs through all rows. Source 7 must follow source 3,
    // whose pictures it is expected to keep, and starting with 2 rather than the fixture's 0 makes
    // the first row a real change.
    const struct
    {
        int source;
        float speed;
        const char *gauge;
        const char *icon;
    } cases[] = {
        {2, 0.0f, "DashboardSpeedGaugeECU", "DashboardSpeedECU"},
        {0, 18.0f, "DashboardSpeedGauge", "DashboardSpeed"},
        {1, 0.0f, "DashboardSpeedGaugeWheelSensor", "DashboardSpeedWheelSensor"},
        {3, 7.5f, "DashboardSpeedGaugeManual", "DashboardSpeedManual"},
        // An unknown source reads no speed and keeps the pictures.
        {7, 0.0f, "DashboardSpeedGaugeManual", "DashboardSpeedManual"},
    };
    const auto block = Make(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        // UpdateBlock is not called in this loop, so GetSpeed and GetInfo have to pick up the new
        // source themselves.
        m_Env.SetParam(6517, c.source);
        EXPECT_NEAR(block->GetSpeed(), c.speed, 1e-4);
        const TDashboardBlock::TInfo info = block->GetInfo(TGuidanceBlock::SpeedElement);
        EXPECT_EQ(Colour(info.gauge), Colour(c.gauge));
        EXPECT_EQ(Colour(info.icon), Colour(c.icon));
        EXPECT_EQ(info.smallIcon.size(), QSize(16, 16));
    }
}

// Draws one element's picture the way the dashboard does, on a black ground.
QImage Drawn(TGuidanceBlock &block, int index, const QPixmap &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined contents; without the fill, pixels the block leaves alone could
    // have any colour.
    image.fill(Qt::black);
    QPainter painter(&image);
    block.drawIcon(&painter, QRect(0, 0, size, size), picture, index);
    return image;
}

TEST_F(TGuidanceBlockTest, TheNeedleShowsTheSpeedOnTheGaugesThatHaveRoomForIt)
{
    const auto block = Make(3);
    const QPixmap gauge = block->GetInfo(TGuidanceBlock::SpeedElement).gauge;
    // The needle's picture is drawn in its upper half only.
    const QRgb needle = QImage(QStringLiteral(":/Icons/Resources/DashboardSpeedGaugeNeedle.png")).pixel(43, 10);
    // With the manual source, parameter 6516 sets the needle directly.
    m_Env.SetParam(6517, 3);
    // Each row names a point on the needle and one opposite the centre that must be free of it, so
    // a bar through the middle would fail. In the 86 pixel picture the centre is 43, and at speed
    // 0 the needle passes (20, 66), 23 to the left and 23 down. Speeds 36 and 40 share their
    // points: the needle stops at full scale.
    const struct
    {
        double speed;
        int size;
        QPoint needlePixel;
        QPoint gaugePixel;
    } cases[] = {
        // Full scale points right; at 0 the needle points down to the left.
        {40.0, 86, {75, 43}, {10, 43}},
        {36.0, 86, {75, 43}, {10, 43}},
        {0.0, 86, {20, 66}, {66, 20}},
        {40.0, 34, {30, 17}, {4, 17}},
        {40.0, 16, {14, 8}, {2, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.speed);
        m_Env.SetParam(6516, c.speed);
        const QImage image = Drawn(*block, TGuidanceBlock::SpeedElement, gauge, c.size);
        EXPECT_EQ(image.pixel(c.needlePixel), needle);
        EXPECT_NE(image.pixel(c.gaugePixel), needle);
    }
    // The last case left the speed at 40, which points the needle right along the middle row, 10.
    // Row 5 is scanned over the full width and must not have its colour.
    const QImage low = Drawn(*block, TGuidanceBlock::SpeedElement, gauge, 20);
    for (int x = 0; x < 20; ++x)
        EXPECT_NE(low.pixel(x, 5), needle) << x;
}

TEST_F(TGuidanceBlockTest, TheCompassHasItsNorthMarkOnlyAboveIconSize)
{
    const auto block = Make(2);
    const QPixmap dial = block->GetInfo(TGuidanceBlock::HeadingElement).gauge;
    const QRgb north = Colour("DashboardCompassNorth");
    // The mark appears between sizes 34 and 35. Pixel (17, 17) is the centre of both, as 35 / 2
    // rounds down, and it matches the centre pixel that Colour takes from the mark's own picture.
    EXPECT_NE(Drawn(*block, TGuidanceBlock::HeadingElement, dial, 34).pixel(17, 17), north);
    EXPECT_EQ(Drawn(*block, TGuidanceBlock::HeadingElement, dial, 35).pixel(17, 17), north);
}

TEST_F(TGuidanceBlockTest, TheArrowsShowTheSideToSteerTo)
{
    const struct
    {
        float error;
        bool driveTowards;
        const char *arrow;
        bool atLeft;
    } cases[] = {
        {-0.5f, false, "CrossTrackErrorRight", false},
        {-0.5f, true, "CrossTrackErrorLeftt", true},
        {0.5f, false, "CrossTrackErrorLeftt", true},
    };
    // Two elements are selected so that the cross-track element shares the block with another; its
    // top edge is therefore asked for below instead of being taken as 0.
    m_Env.SetParam(13444 + 1, true);
    m_Env.SetParam(13432 + 1, true);
    const auto block = Make(1);
    ASSERT_GT(block->GetSections(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        m_Env.SetParam(12735, c.driveTowards);
        TGuidanceInfoProxy().SetCrossTrackError(c.error);
        block->UpdateBlock();
        // grab renders the widget off screen, so the block need not be shown.
        const QImage image = block->grab().toImage();
        const int top = block->GetBoundsForIndex(TGuidanceBlock::CrossTrackElement).top();
        const QImage arrow(QStringLiteral(":/Icons/Resources/%1.png").arg(QLatin1String(c.arrow)));
        // Samples 5 pixels in from the edge where the arrow is expected, so an arrow on the wrong
        // side is not found.
        const int x = c.atLeft ? 5 : block->width() - 5;
        EXPECT_EQ(image.pixel(x, top + 5), arrow.pixel(5, 5));
    }
}

TEST_F(TGuidanceBlockTest, TheBlockIsNamedAfterItsFirstShownElement)
{
    const auto block = Make(1);
    TCustomizeEditWidget *elements = block->GetCustomizeEditWidget();
    // Cross track is on by default for instance 1. Adding speed leaves the name alone; speed gives
    // the name only once cross track is off.
    elements->SetElementState(TGuidanceBlock::SpeedElement, true);
    EXPECT_EQ(block->GetBlockName(), QStringLiteral("Cross Track Error"));
    // The arrows stand in for the cross-track icons.
    EXPECT_TRUE(block->GetInfo(TGuidanceBlock::CrossTrackElement).icon.isNull());
    elements->SetElementState(TGuidanceBlock::CrossTrackElement, false);
    EXPECT_EQ(block->GetBlockName(), QStringLiteral("Speed"));
}

} // namespace

} // namespace guidance_block_test
