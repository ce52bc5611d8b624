/*
 * Tests two map layers by drawing a frame and then looking at its result. For the boundary layer,
 * rings go through a shapefile into the controller and on to the layer, and picks are compared
 * with the expected texts. For the active region layer, limit and headland regions go straight
 * into the controller's cache, and single pixels tell whether the view is veiled. Parameters,
 * features and regions must be in place before the frame is drawn, since the pixels show the state
 * at that moment.
 */
#include "TBoundaryLayer.h"

#include "BoundaryHelpers.h"
#include "LayerFrame.h"
#include "MapLayerEnvironment.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TFieldBoundarySet.h"
#include "TFixedFeatures.h"
#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace boundary_layer_test {

namespace {

using TRing = std::vector<TWorldPoint>;

TRing Square(float x, float y, float size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// A 200 × 100 top view at one pixel per metre over a black map, the field origin at the
// screen point (100, 50), with the console's boundary controller.
class BoundaryLayerTest : public ::testing::Test
{
protected:
    void Frame(TLayer &layer) { RenderLayerFrame(m_Scene, layer); }

    // The back image is read row by row, so the factor 200 must match the width given to m_Scene:
    // pixel (190, 90) is entry 18190.
    QRgb Pixel(int x, int y) { return m_Scene.GetSurface()->GetBackBits()[y * 200 + x]; }
    // The veil, dark grey at three quarters over the black map.
    bool Veiled(int x, int y) { return qRed(Pixel(x, y)) > 30 && qRed(Pixel(x, y)) < 70; }

    // A field folder whose boundary shapefile holds the rings, loaded as the active set.
    void LoadField(const std::vector<std::pair<TRing, TFieldBoundaryAttributes>> &boundaries)
    {
        const QString folder = m_Drive.filePath(QStringLiteral("Field"));
        QDir().mkpath(folder + "/" + TSystemSettings::BoundariesFolder);
        TFieldBoundarySet set;
        // The rings are in metres, so the set needs a reference point to place them on the earth;
        // m_Env has already supplied one through its GPS reference.
        set.SetReferencePoint(TGPSInfoProxy().GetReferencePosition());
        for (const auto &boundary : boundaries)
            set.AddBoundaryFromRing(boundary.first, boundary.second);
        // A failed save leaves only this helper, not the calling test, and the field is then not
        // loaded. The caller's check on the number of ids stops the test in that case.
        ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(
            set, folder + "/" + TSystemSettings::BoundariesFolder + "/" + TSystemSettings::BoundariesFolder +
                TSystemSettings::ShpExtension));
        m_Controller.LoadField(folder);
    }

    // Members are built in this order and destroyed in reverse. m_Env comes first so that the
    // global configuration and the GPS reference exist for the others until they are gone, and
    // m_Features outlives the controller that holds its address.
    TMapLayerEnvironment m_Env;
    QTemporaryDir m_Drive;
    TFixedFeatures m_Features {{}, {14}};
    TBoundaryController m_Controller {&m_Features};
    TScene m_Scene {200, 100, false};
};

TFieldBoundaryAttributes Attributes(const QString &name, int treatment, const QString &category = QString())
{
    TFieldBoundaryAttributes attributes;
    attributes.m_Name = name;
    attributes.m_RegionType = treatment;
    attributes.m_Category = category;
    return attributes;
}

TEST_F(BoundaryLayerTest, APickTellsTheBoundarysNameItsKindOfRegionAndItsArea)
{
    // 20 m squares along the view's middle row; the pick point lies on each west edge.
    LoadField({
        {Square(-90, -10, 20), Attributes(QStringLiteral("North"), 0)},
        {Square(-50, -10, 20), Attributes(QStringLiteral("Pond"), 1)},
        {Square(-10, -10, 20), Attributes(QStringLiteral("Old"), 2)},
        {Square(30, -10, 20), Attributes(QStringLiteral("Strip"), 3, QStringLiteral("Wheat"))},
    });
    TBoundaryLayer layer(&m_Scene);
    const std::vector<int> ids = m_Controller.GetBoundaryIds();
    ASSERT_EQ(ids.size(), 4u);
    // Ids and rings are matched by position, so both lists must come from the controller in the
    // same order.
    layer.SetLineStrings(m_Controller.GetBoundaryRings(), true, std::vector<unsigned>(ids.begin(), ids.end()));
    Frame(layer);
    struct Case
    {
        int x;
        QVector<QString> texts;
    };
    // World x = -90 is screen x = 10, the first west edge, and the others follow 40 pixels apart.
    // Each square covers 20 m × 20 m = 400 m², which is 0.04 ha. Kinds 0, 1 and 2 give a fixed
    // text, while kind 3 shows the boundary's own category.
    const Case cases[] = {
        {10, {"North", "Work Region", "0.04 ha"}},
        {50, {"Pond", "Excluded Region", "0.04 ha"}},
        {90, {"Old", "Disabled", "0.04 ha"}},
        {130, {"Strip", "Wheat", "0.04 ha"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        TPickResult result;
        ASSERT_TRUE(layer.Pick(c.x, 50, 20.0f, result));
        EXPECT_EQ(result.texts, c.texts);
    }
    TPickResult result;
    // The squares' top edges are at y = 40, so this point is 35 pixels away, beyond the pick
    // radius of 20.
    EXPECT_FALSE(layer.Pick(100, 5, 20.0f, result)) << "nothing near";
}

TEST_F(BoundaryLayerTest, ARingTheSetNoLongerHoldsPicksWithNoNameAndNoArea)
{
    TBoundaryLayer layer(&m_Scene);
    // No field is loaded, so id 77 matches no boundary. The drawn ring covers 400 m², yet the pick
    // gives 0.00 ha: the area is looked up by id and not measured from the ring.
    layer.SetLineStrings({Square(-10, -10, 20)}, true, {77});
    Frame(layer);
    TPickResult result;
    ASSERT_TRUE(layer.Pick(90, 50, 20.0f, result));
    EXPECT_EQ(result.itemId, 77);
    EXPECT_EQ(result.texts, (QVector<QString> {QString(), "Work Region", "0.00 ha"}));
}

// The limit region is a 40 m square round the origin: screen (80, 30) to (120, 70).
class ActiveRegionLayerTest : public BoundaryLayerTest
{
protected:
    void SetUp() override
    {
        m_Env.SetParam(9131, 2);
        m_Env.SetParam(9130, false);
        m_Controller.GetInclusionRegionCache()->StoreLimitRegion({Square(-20, -20, 40)});
    }

    TBoundaryActiveRegionLayer m_Layer {&m_Scene};
};

TEST_F(ActiveRegionLayerTest, VeilsTheViewOutsideTheLimitRegionWhileTheLimitIsShown)
{
    struct Case
    {
        const char *name;
        int limitMode;
        bool limitOff;
        std::set<int> enabled;
        std::set<int> available;
        bool headland;
        bool veiled;
    };
    // Every case but the first and last breaks one condition for the veil. With feature 72
    // available, the limit region alone is not enough and a stored headland polygon is needed as
    // well.
    const Case cases[] = {
        {"limit in force", 2, false, {14}, {}, false, true},
        {"no limit mode", 0, false, {14}, {}, false, false},
        {"auto section control off", 2, false, {}, {}, false, false},
        {"limit switched off", 2, true, {14}, {}, false, false},
        {"limit feature without headland", 2, false, {14}, {72}, false, false},
        {"limit feature with headland", 2, false, {14}, {72}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Env.SetParam(9131, c.limitMode);
        m_Env.SetParam(9130, c.limitOff);
        m_Features.SetEnabledSet(c.enabled);
        m_Features.SetAvailable(c.available);
        // The same sets go to the controller's own features and to the application-wide ones, so
        // both agree within a case. This object lives for one pass of the loop.
        ScopedFixedFeatures application(c.available, c.enabled);
        // The empty list replaces whatever headland is stored, so no case depends on the one
        // before it.
        m_Controller.GetInclusionRegionCache()->StoreHeadlandPolygons(c.headland ? std::vector<TRing> {Square(-10, -10, 20)}
                                                                                 : std::vector<TRing> {});
        Frame(m_Layer);
        EXPECT_EQ(Veiled(10, 10), c.veiled);
        EXPECT_EQ(Veiled(190, 90), c.veiled);
        EXPECT_EQ(Pixel(100, 50), qRgb(0, 0, 0)) << "the region itself stays clear";
    }
}

TEST_F(ActiveRegionLayerTest, AnEmptyLimitRegionVeilsTheWholeView)
{
    // An empty region means that nowhere is inside the limit, not that there is no limit, so even
    // the centre is veiled.
    m_Controller.GetInclusionRegionCache()->StoreLimitRegion({});
    Frame(m_Layer);
    EXPECT_TRUE(Veiled(100, 50));
    EXPECT_TRUE(Veiled(10, 10));
}

// Frames drawn while the veil is switched off must not sink the region below the veil
// level, or the work region itself would be veiled once it is switched on again.
TEST_F(ActiveRegionLayerTest, TheRegionStaysClearAfterTheVeilWasSwitchedOffForAWhile)
{
    m_Env.SetParam(9130, true);
    for (int i = 0; i < 5; ++i)
        Frame(m_Layer);
    m_Env.SetParam(9130, false);
    for (int i = 0; i < 2; ++i) {
        Frame(m_Layer);
        EXPECT_EQ(Pixel(100, 50), qRgb(0, 0, 0)) << i;
        EXPECT_TRUE(Veiled(10, 10)) << i;
    }
}

TEST_F(ActiveRegionLayerTest, DrawsNothingWithoutABoundaryController)
{
    // SetUp has put the limit in force, so only the missing controller can keep the view clear
    // here. The global pointer is restored before the check, so the fixture is torn down with its
    // controller in place.
    TBoundaryController *saved = BoundaryControllerPtr;
    BoundaryControllerPtr = nullptr;
    Frame(m_Layer);
    BoundaryControllerPtr = saved;
    EXPECT_FALSE(Veiled(10, 10));
}

} // namespace

} // namespace boundary_layer_test
