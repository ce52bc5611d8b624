/*
 * Drives the controller's flag-point methods against the one point list held by the
 * TFlagPointManager instance. NewFlagPoint adds to that list and shows the layer in both map
 * views, StoreFlagPoints writes the list to the active field's file or the selected task's
 * partfield, and RestoreFlagPoints fills it again from the file. List and field path outlive a
 * single test, so the fixture resets them. The layer has to be hidden before a step that is
 * expected to show it.
 */
#include "ControllerConsole.h"

#include "LocalPlaneConversion.h"
#include "TFlagPointManager.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TISO_Manager.h"
#include "TMapViewSettings.h"
#include "TViewManager.h"
#include "Task.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

constexpr int FlagPointsLayer = TMapViewSettings::FlagPointsBit;

class TVerdaControllerFlagPoints : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The reference position is the origin for converting between geographic and local
        // coordinates; the first test needs it to turn a stored point back into local ones.
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        reference.Height = 10.0;
        TGPSInfoProxy().SetReferenceData(reference);
        // The list belongs to a shared instance, so points of an earlier test would otherwise be
        // counted here.
        Points().Clear();
    }

    void TearDown() override
    {
        // The path leads into this test's drive and must not stay active for the next test.
        TSystemSettingsProxy().SetActiveFieldPath(QString());
        ControllerConsole::TearDown();
    }

    // Hands out the manager's own list by reference, so clearing or adding here changes what the
    // controller stores.
    static TFlagPointsData &Points() { return TFlagPointManager::Instance()->m_FlagPoints; }

    // Both map views without the flag-point layer.
    static void HideFlagPointLayer(TVerdaController &controller)
    {
        for (int view = 0; view < 2; ++view) {
            // The settings are held in a local object, yet LayerShown, which fetches them anew, is
            // expected to see the change.
            TMapViewSettings settings = controller.GetViewManager()->GetViewSettings(view);
            settings.SetLayerFlags(settings.GetLayerFlags() & ~FlagPointsLayer);
        }
    }

    static bool LayerShown(TVerdaController &controller, int view)
    {
        return controller.GetViewManager()->GetViewSettings(view).GetLayerFlags() & FlagPointsLayer;
    }

    // Makes a field of that name active, with its field file in its own folder.
    QString ActivateField(const QString &name)
    {
        const QString folder = m_Drive.filePath(QStringLiteral("Fields/") + name);
        EXPECT_TRUE(QDir().mkpath(folder));
        // The field's name goes into the configuration and its path into the settings; both are
        // set so that they agree. North gives Fields/North/North.ini.
        m_Config.SetParam(EParamID(12715), name, false);
        TSystemSettingsProxy().SetActiveFieldPath(folder + QStringLiteral("/") + name + QStringLiteral(".ini"));
        // The flag-point file follows from the active field, so it is asked for only after the
        // path is set.
        return TSystemSettingsProxy().GetActiveFlagPointsFilePath();
    }
};

} // namespace

TEST_F(TVerdaControllerFlagPoints, ANewFlagPointLiesAtTheVehicleReferencePointAndShowsTheLayer)
{
    TVerdaController &controller = Build({0});
    m_Config.SetParam(EParamID(12924), 2.0, false);
    TGlobalVehImplementState vehicle;
    vehicle.UpdatePosition(TWorldPoint(30.0f, -40.0f), TWorldPoint(0.0f, -1.0f));
    HideFlagPointLayer(controller);

    const int id = controller.NewFlagPoint();
    const QList<TFlagPoint> points = Points().GetFlagPoints();
    ASSERT_EQ(points.size(), 1);
    const TFlagPoint &point = points.first();
    EXPECT_EQ(point.m_Id, id);
    EXPECT_EQ(point.m_Type, 0);
    EXPECT_TRUE(point.m_Name.isEmpty());
    EXPECT_TRUE(point.m_IsNew);
    // The point is expected at the reference point the vehicle state works out, not simply at the
    // 30, -40 passed in above.
    const TWorldPoint expected = vehicle.GetVehicleReferencePoint();
    // The point is stored as a geographic position; converting there and back is not exact, hence
    // the tolerance of 0.01.
    const TWorldPoint local = GeoToLocal(point.m_Position, TGPSInfoProxy().GetReferencePosition());
    EXPECT_NEAR(local.x, expected.x, 0.01);
    EXPECT_NEAR(local.y, expected.y, 0.01);
    EXPECT_TRUE(LayerShown(controller, 0));
    EXPECT_TRUE(LayerShown(controller, 1));
    EXPECT_EQ(LogMessages(QStringLiteral("New flag point")), QStringList({QString()}));
}

TEST_F(TVerdaControllerFlagPoints, WithoutAFieldNothingIsWrittenWithAFieldTheFileHoldsThePoints)
{
    TVerdaController &controller = Build({0});
    controller.NewFlagPoint();
    TVerdaController::StoreFlagPoints();
    EXPECT_TRUE(QDir(m_Drive.path()).entryList({QStringLiteral("FlagPoints.txt")}, QDir::Files).isEmpty());
    // The call is logged even though no file was written.
    EXPECT_EQ(LogMessages(QStringLiteral("Store flag points")), QStringList({QString()}));

    const QString file = ActivateField(QStringLiteral("North"));
    // The point made before the field was active is still in the list, so this second store writes
    // it.
    TVerdaController::StoreFlagPoints();
    ASSERT_TRUE(QFile::exists(file));

    // Restoring reads the same point back.
    Points().Clear();
    HideFlagPointLayer(controller);
    controller.RestoreFlagPoints();
    EXPECT_EQ(Points().GetFlagPoints().size(), 1);
    EXPECT_TRUE(LayerShown(controller, 0));
    EXPECT_TRUE(LayerShown(controller, 1));
    EXPECT_EQ(LogMessages(QStringLiteral("Restore flag points")), QStringList({QString()}));
}

TEST_F(TVerdaControllerFlagPoints, TheSelectedTasksPartfieldGetsThePointsAlsoWithoutAField)
{
    using namespace TC::Task_data::Elements::Client;
    TVerdaController &controller = Build({0});
    TISO_Manager *manager = controller.m_isoManager;
    ASSERT_NE(manager, nullptr);
    if (!manager->isRunning())
        manager->start();
    // The manager's inner object appears only some time after the start, and the task can be
    // selected only once it is there.
    ASSERT_TRUE(TestSupport::WaitUntil([manager] { return manager->GetIsoManager() != nullptr; }));
    Partfield field(QStringLiteral("North"));
    // A point of another kind stays; an earlier flag point is replaced.
    Point obstacle = field.create_point(true);
    // The type decides what a store replaces: type 6 is kept, while type 1 below is what flag
    // points are stored as.
    obstacle.type().set(6, true);
    Point old = field.create_point(true);
    old.type().set(1, true);
    const Task task(QStringLiteral("Spraying"), field);
    manager->SelectTask(task);

    const int id = controller.NewFlagPoint();
    Points().SetFlagPointName(id, QStringLiteral("Stone"));
    Points().AddFlagPoint(TGeographicPoint(52.001, 5.002, 0.0), 7, QStringLiteral("Rocks"));
    TVerdaController::StoreFlagPoints();
    EXPECT_TRUE(QDir(m_Drive.path()).entryList({QStringLiteral("FlagPoints.txt")}, QDir::Files).isEmpty());

    const Partfield stored = task.get_partfield();
    // Two points were there, the old flag point goes and two new ones come: 2 - 1 + 2 = 3, with
    // the kept point first.
    ASSERT_EQ(stored.num_points(), 3);
    EXPECT_TRUE(stored.get_point(0) == obstacle);
    // Reads an attribute's value and fails the test when it has none; the value-initialised result
    // keeps the comparison defined in that case.
    const auto value = [](const auto &attribute) {
        typename std::decay_t<decltype(attribute)>::ValueType out {};
        EXPECT_TRUE(attribute.get(out));
        return out;
    };
    const Point stone = stored.get_point(1);
    EXPECT_EQ(value(stone.type()), 1);
    EXPECT_EQ(value(stone.designator()), QStringLiteral("Stone"));
    // NewFlagPoint makes a point of type 0, which is stored without an icon, whereas the 7 given
    // to the second point comes back as its icon.
    EXPECT_FALSE(stone.icon_id().is_flag_set_included());
    const Point rock = stored.get_point(2);
    EXPECT_EQ(value(rock.designator()), QStringLiteral("Rocks"));
    // North holds the latitude and east the longitude, so a swap of the two would show here.
    EXPECT_DOUBLE_EQ(value(rock.north()), 52.001);
    EXPECT_DOUBLE_EQ(value(rock.east()), 5.002);
    EXPECT_EQ(value(rock.icon_id()), 7);
}

TEST_F(TVerdaControllerFlagPoints, RestoringAFieldWithoutFlagPointsLeavesTheLayersAsTheyWere)
{
    TVerdaController &controller = Build({0});
    controller.NewFlagPoint();
    ActivateField(QStringLiteral("Empty"));
    // Must follow NewFlagPoint, which has just shown the layer itself.
    HideFlagPointLayer(controller);
    controller.RestoreFlagPoints();
    // The point made before is gone: restoring replaces the list even when the field has nothing
    // to load.
    EXPECT_TRUE(Points().GetFlagPoints().isEmpty());
    EXPECT_FALSE(LayerShown(controller, 0));
    EXPECT_FALSE(LayerShown(controller, 1));
}
