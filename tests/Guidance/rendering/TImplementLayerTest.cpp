#include "TImplementLayer.h"

#include "MapLayerEnvironment.h"
#include "SectionColors.h"
#include "TBaseECULogic.h"
#include "TFeatureManager.h"
#include "TScene.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace implement_layer_test {

namespace {

using States = std::vector<ESectionOperatingState>;

// A boom logic of an implement plug-in, reporting the section states its ECU sends.
class TReportingLogic : public TBaseECULogic
{
public:
    TReportingLogic() : TBaseECULogic(0) {}
    std::vector<ESectionOperatingState> GetSectionOperatingStates() const override { return states; }

    States states;
};

// The feature manager with the logic the implement's plug-in created for boom 0.
class TPluginFeatureManager : public TFeatureManager
{
public:
    explicit TPluginFeatureManager(TBaseECULogic *logic) : TFeatureManager(ConfigManager, nullptr, nullptr, nullptr)
    {
        m_ecuLogics[0] = logic;
    }
    ~TPluginFeatureManager() override { m_ecuLogics[0] = nullptr; }
};

// A 200 × 200 top view at ten pixels per metre over a white background, north up. The
// vehicle stands half a pixel off (0, -6) heading north, its rear hitch 2 m behind at
// screen row 60.5. One implement 3 m behind the hitch, at row 90.5, carries boom 0: 6 m
// wide and 1 m long, from screen column 70.5 to 130.5 and row 90.5 to 100.5.
class ImplementLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::pair<int, double> params[] = {
            {12923, 2}, {12920, 1}, {12918, 3}, {3, 1}, {1, 3}, {12, 6}, {24, 1},
        };
        for (const auto &param : params)
            m_Env.SetParam(param.first, param.second);
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer"));
        m_Layer.SetCrossHairsColor(QColor(0, 0, 255));
        m_Layer.SetAlpha(255.0f);
        m_Layer.SetSections({6.0f}, 0);
        m_Scene.SetViewMode(0);
        m_Scene.SetZoom(10.0f);
    }

    void TearDown() override { TSystemSettingsProxy().SetActiveImplement(QString()); }

    void Draw()
    {
        m_Env.PlaceVehicle(TWorldPoint(0.05f, -5.95f), TWorldPoint(0, -1));
        m_Layer.SetVehicleState(m_Env.state);
        m_Scene.SetBackgroundColor(QColor(255, 255, 255));
        m_Scene.BeginFrame();
        m_Scene.ClearFrame();
        m_Layer.Render();
    }

    QRgb Pixel(int x, int y) { return m_Scene.GetSurface()->GetBackBits()[y * 200 + x]; }

    bool Shows(int x, int y, const QColor &colour)
    {
        const QRgb pixel = Pixel(x, y);
        return std::abs(qRed(pixel) - colour.red()) <= 3 && std::abs(qGreen(pixel) - colour.green()) <= 3 &&
               std::abs(qBlue(pixel) - colour.blue()) <= 3;
    }

    int DrawnPixels()
    {
        int drawn = 0;
        for (int p = 0; p < 200 * 200; ++p)
            drawn += m_Scene.GetSurface()->GetBackBits()[p] != 0xFFFFFFFFu;
        return drawn;
    }

    TMapLayerEnvironment m_Env;
    TScene m_Scene {200, 200, false};
    TImplementLayer m_Layer {&m_Scene, 0, TLayer::ImplementLayer};
};

const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

TEST_F(ImplementLayerTest, DrawsNothingWithoutGPSTimeAnImplementOrImplements)
{
    Draw();
    ASSERT_GT(DrawnPixels(), 500);
    m_Env.SetGPSTimeValid(false);
    Draw();
    EXPECT_EQ(DrawnPixels(), 0);
    m_Env.SetGPSTimeValid(true);
    TSystemSettingsProxy().SetActiveImplement(TSystemSettings::DefaultImplementProfile);
    Draw();
    EXPECT_EQ(DrawnPixels(), 0);
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer"));
    m_Env.SetParam(3, 0);
    Draw();
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(ImplementLayerTest, TheBoomHangsBehindTheImplementWithItsHitchLineAndCrossHairs)
{
    Draw();
    EXPECT_TRUE(Shows(75, 95, SectionOffColor));
    EXPECT_TRUE(Shows(125, 99, SectionOffColor));
    EXPECT_TRUE(Shows(67, 95, White));
    EXPECT_TRUE(Shows(100, 103, White));
    // The hitch line from the vehicle's rear to the implement point.
    EXPECT_TRUE(Shows(100, 75, Black));
    EXPECT_TRUE(Shows(100, 58, White));
    // The crosshair over the implement point.
    EXPECT_TRUE(Shows(103, 90, QColor(0, 0, 255)));
}

TEST_F(ImplementLayerTest, AShortBoomIsDrawnHalfAMetreLongAndMovedForward)
{
    m_Env.SetParam(24, 0.2);
    Draw();
    // From 0.15 m ahead of the implement point, at row 89, to row 94.
    EXPECT_TRUE(Shows(80, 90, SectionOffColor));
    EXPECT_TRUE(Shows(80, 92, SectionOffColor));
    EXPECT_TRUE(Shows(80, 87, White));
    EXPECT_TRUE(Shows(80, 95, White));
}

TEST_F(ImplementLayerTest, SectionsTakeTheColourOfTheirState)
{
    TReportingLogic logic;
    TPluginFeatureManager features(&logic);
    m_Env.controller.m_featureManager = &features;
    // Ten sections of 0.6 m, six pixels each; the last one has no state.
    m_Layer.SetSections(QVector<float>(10, 0.6f), 0);
    const States nine = {SectionOperatingFlowing, SectionOperatingFlowing, SectionOperatingFlowing,
                         SectionOperatingFlowing, SectionOperatingFlowing, SectionOperatingNoFlow,
                         SectionOperatingNoFlow, SectionOperatingInhibited, SectionOperatingASCFlowDiffers};
    States twelve = nine;
    twelve.insert(twelve.end(), 3, SectionOperatingFlowing);
    const QColor expected[10] = {SectionFlowingColor, SectionFlowingColor,       SectionFlowingColor,
                                 SectionFlowingColor, SectionFlowingColor,       SectionNoFlowColor,
                                 SectionNoFlowColor,  SectionInhibitedColor,     SectionASCFlowDifferColor,
                                 SectionOffColor};
    for (const States &states : {nine, twelve}) {
        SCOPED_TRACE(states.size());
        logic.states = states;
        Draw();
        for (int section = 0; section < 10; ++section)
            EXPECT_TRUE(Shows(70 + 6 * section + 3, 95, section == 9 && states.size() > 9
                                                             ? SectionFlowingColor
                                                             : expected[section]))
                << section;
    }
    m_Env.controller.m_featureManager = nullptr;
    Draw();
    EXPECT_TRUE(Shows(73, 95, SectionOffColor));
}

TEST_F(ImplementLayerTest, FewSectionsAreOutlinedOneByOneWhenAsked)
{
    TReportingLogic logic;
    TPluginFeatureManager features(&logic);
    m_Env.controller.m_featureManager = &features;
    m_Env.SetParam(7096, true);
    struct Case
    {
        int sections;
        bool separate;
        bool outlined;
    };
    // The border between the first two sections lies at column 76.5 with ten, 71.5
    // with sixty.
    const Case cases[] = {{10, true, true}, {10, false, false}, {60, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << " sections, separate " << c.separate);
        m_Env.SetParam(7096, c.separate);
        m_Layer.SetSections(QVector<float>(c.sections, 6.0f / float(c.sections)), 0);
        logic.states = States(c.sections, SectionOperatingFlowing);
        Draw();
        const int border = c.sections == 10 ? 76 : 71;
        EXPECT_NE(Shows(border, 95, SectionFlowingColor), c.outlined);
    }
    m_Env.controller.m_featureManager = nullptr;
}

TEST_F(ImplementLayerTest, ABoomFarToOneSideIsJoinedByAnOffsetLink)
{
    // A 4 m boom 3 m to the right spans 1 m to 5 m: a link from the implement point
    // runs half a boom length back and across to the boom at row 95.5. At 2 m the boom
    // reaches the implement point and takes no link.
    m_Env.SetParam(12, 4.0);
    m_Env.SetParam(42, 3.0);
    Draw();
    EXPECT_TRUE(Shows(105, 95, Black));
    EXPECT_TRUE(Shows(115, 93, SectionOffColor));
    m_Env.SetParam(42, 2.0);
    Draw();
    EXPECT_TRUE(Shows(105, 95, SectionOffColor));
}

// Two implements: a cart 3 m behind the hitch with its wheels 1 m further back, the
// implement 3 m behind the cart. The cart is a grey box at least 2 m wide and 2 m long
// ahead of its point at row 100.5; the implement's hitch line starts at that point.
TEST_F(ImplementLayerTest, ACartBetweenIsAGreyBoxAndTheImplementHitchesToIt)
{
    m_Env.SetParam(2, 3.0);
    m_Env.SetParam(16384, 1.0);
    m_Env.SetParam(4, true);
    // More implements than the vehicle can pull draw the first two.
    for (int count : {2, 5}) {
        SCOPED_TRACE(count);
        m_Env.SetParam(3, count);
        Draw();
        EXPECT_TRUE(Shows(100, 90, QColor(128, 128, 128)));
        EXPECT_TRUE(Shows(92, 85, QColor(128, 128, 128)));
        EXPECT_TRUE(Shows(88, 85, White));
        // The cart's hitch line ends where its box begins; the implement's runs on.
        EXPECT_TRUE(Shows(100, 70, Black));
        EXPECT_TRUE(Shows(100, 115, Black));
        EXPECT_TRUE(Shows(75, 135, SectionOffColor));
    }
}

TEST_F(ImplementLayerTest, TheBoundaryOffsetWindowShowsTheOtherBooms)
{
    // Boom 1 lies 4 m further back.
    m_Env.SetParam(6572, 2);
    m_Env.SetParam(13, 6.0);
    m_Env.SetParam(25, 1.0);
    m_Env.SetParam(37, 4.0);
    Draw();
    EXPECT_TRUE(Shows(80, 135, White));
    m_Layer.SetShowBoundaryOffsetMarker(true);
    Draw();
    EXPECT_TRUE(Shows(80, 135, QColor(Qt::gray)));
    EXPECT_TRUE(Shows(80, 95, SectionOffColor));
}

} // namespace

} // namespace implement_layer_test
