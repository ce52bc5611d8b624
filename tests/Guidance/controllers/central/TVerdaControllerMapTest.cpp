#include "ControllerConsole.h"

#include "TBinarySerializer.h"
#include "TMapViewSettings.h"
#include "TSceneCoordinator.h"
#include "TViewManager.h"

#include <QBuffer>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>

namespace {

// A map view's rendering thread that notes which of the controller's requests it ran
// and on which thread.
class TNotingSceneCoordinator : public TSceneCoordinator
{
    Q_OBJECT

public:
    TNotingSceneCoordinator() : TSceneCoordinator(QStringLiteral("SceneCoordinator"), 0, false, nullptr, nullptr) {}

    QStringList Requests() const
    {
        QMutexLocker locker(&m_mutex);
        return m_requests;
    }
    bool RanOnOwnThread() const
    {
        QMutexLocker locker(&m_mutex);
        return m_ownThread;
    }

public slots:
    void UpdateMap() { Note("UpdateMap"); }
    void UpdateSwathInfoLayer() { Note("UpdateSwathInfoLayer"); }
    void UpdateFlagPoints() { Note("UpdateFlagPoints"); }
    void UpdateMapColors() { Note("UpdateMapColors"); }
    void UpdateVehicleLayer() { Note("UpdateVehicleLayer"); }
    void ClearVRCMap() { Note("ClearVRCMap"); }

private:
    void Note(const char *request)
    {
        QMutexLocker locker(&m_mutex);
        m_requests.append(QLatin1String(request));
        m_ownThread = m_ownThread && QThread::currentThread() == thread();
    }

    mutable QMutex m_mutex;
    QStringList m_requests;
    bool m_ownThread = true;
};

} // namespace

class TVerdaControllerMap : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // Built without starting its threads, so that the map view can be replaced.
        TVerdaController &controller = Build({0}, {}, 4);
        delete controller.m_sceneCoordinators.value(0);
        m_Scene = new TNotingSceneCoordinator;
        controller.m_sceneCoordinators[0] = m_Scene;
        m_Scene->start(QThread::LowPriority);
    }

    void TearDown() override
    {
        m_Scene->Stop();
        m_Scene->wait();
        ControllerConsole::TearDown();
    }

    bool Received(const QStringList &requests)
    {
        return TestSupport::WaitUntil([this, &requests] { return m_Scene->Requests() == requests; });
    }

    TNotingSceneCoordinator *m_Scene = nullptr;
};

TEST_F(TVerdaControllerMap, RequestsRunOnTheViewsOwnThread)
{
    TVerdaController &controller = *m_Controller;
    EXPECT_EQ(controller.GetSceneCoordinator(1), nullptr);
    EXPECT_EQ(controller.m_sceneCoordinators.size(), 1);
    controller.RequestMapUpdate();
    controller.UpdateSwaths();
    controller.OnActiveFlagPointsChanged();
    controller.UpdateMapColors();
    controller.UpdateVehicleLayer();
    controller.ClearVRCMap();
    EXPECT_TRUE(Received({"UpdateMap", "UpdateSwathInfoLayer", "UpdateFlagPoints", "UpdateMapColors",
                          "UpdateVehicleLayer", "ClearVRCMap"}));
    EXPECT_TRUE(m_Scene->RanOnOwnThread());
    // Without a prescription-map thread nothing is unloaded.
    QSignalSpy unloads(&controller, &TVerdaController::UnLoadAllVRCChannels);
    controller.UnloadPrescriptions();
    EXPECT_TRUE(unloads.isEmpty());
}

TEST_F(TVerdaControllerMap, SizesAndOffsetsAreWrittenAndTheirViewUpdated)
{
    TVerdaController &controller = *m_Controller;
    controller.SetMapViewSize(1, 320, 240);
    EXPECT_EQ(m_Config.GetParam(EParamID(12853)).toInt(), 320);
    EXPECT_EQ(m_Config.GetParam(EParamID(12855)).toInt(), 240);
    controller.SetMapViewSize(0, 640, 480);
    EXPECT_EQ(m_Config.GetParam(EParamID(12852)).toInt(), 640);
    controller.RequestMapUpdateWithOptions(40, true);
    EXPECT_EQ(m_Config.GetParam(EParamID(12833)).toInt(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(12834)).toInt(), 40);
    // Only the main map had a size change or an offset: one update each.
    EXPECT_TRUE(Received({"UpdateMap", "UpdateMap"}));
}

TEST_F(TVerdaControllerMap, AViewsSettingsMoveToAnotherViewThroughTheRecord)
{
    TVerdaController &controller = *m_Controller;
    TMapViewSettings mini = controller.m_viewManager->GetViewSettings(1);
    mini.SetViewMode(2);
    mini.SetZoomMode0(2.0f);
    mini.SetZoomMode2(3.0f);
    mini.SetLayerIndex(4);
    mini.SetLayerFlags(0x13);
    m_Config.SetParam(EParamID(12842), true, false);
    m_Config.SetParam(EParamID(12869), 52.25, false);

    QBuffer record;
    record.open(QIODevice::ReadWrite);
    TBinarySerializer writer(&record);
    EXPECT_TRUE(controller.StoreViewSettings(writer, 1));
    m_Config.SetParam(EParamID(12842), false, false);
    m_Config.SetParam(EParamID(12869), 0.0, false);

    record.seek(0);
    TBinarySerializer reader(&record);
    ASSERT_TRUE(controller.ApplyViewSettings(reader, 0));
    const TMapViewSettings main = controller.m_viewManager->GetViewSettings(0);
    EXPECT_EQ(main.GetViewMode(), mini.GetViewMode());
    EXPECT_EQ(main.GetZoomMode0(), mini.GetZoomMode0());
    EXPECT_EQ(main.GetZoomMode2(), mini.GetZoomMode2());
    EXPECT_EQ(main.GetLayerIndex(), 4);
    EXPECT_EQ(main.GetLayerFlags(), 0x13);
    EXPECT_TRUE(m_Config.GetParam(EParamID(12842)).toBool());
    EXPECT_EQ(m_Config.GetParam(EParamID(12869)).toDouble(), 52.25);
}

TEST_F(TVerdaControllerMap, AnEmptyRecordChangesNothing)
{
    TVerdaController &controller = *m_Controller;
    const int mode = controller.m_viewManager->GetViewSettings(0).GetViewMode();
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    TBinarySerializer reader(&empty);
    EXPECT_FALSE(controller.ApplyViewSettings(reader, 0));
    EXPECT_EQ(controller.m_viewManager->GetViewSettings(0).GetViewMode(), mode);
    EXPECT_FALSE(m_Config.HasParam(EParamID(12841)));
    EXPECT_TRUE(m_Scene->Requests().isEmpty());
}

#include "TVerdaControllerMapTest.moc"
