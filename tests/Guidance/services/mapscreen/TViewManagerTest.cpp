/*
 * Checks the view manager, which maps each map view to a parameter set and keeps the stored layers
 * and selections fitting the loaded job, implement and features. The fixtures put their own store
 * and job behind the global pointers and clear them afterwards. Tests of the corrections write raw
 * parameters, trigger an event through the controller or the feature list, and read the parameters
 * back. Swap tests register the manager with the controller first, because the static swap works
 * on the manager found there.
 */
#include "TViewManager.h"

#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QThread>
#include <QWriteLocker>

#include <atomic>

#include <gtest/gtest.h>

namespace {

// The store must be reachable through the global before a test builds a manager, since the
// constructor already reads the mapping and may correct layers. That is why managers are locals of
// the tests and not members here.
class ViewManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override { ConfigManager = nullptr; }

    int Stored(int id) const { return m_Config.GetParam(EParamID(id)).toInt(); }

    // As the controller connects the view manager it creates to its job and implement news.
    void FollowController(TViewManager &manager)
    {
        QObject::connect(&m_Controller, &TVerdaController::JobLoaded, &manager, &TViewManager::OnJobLoaded);
        QObject::connect(&m_Controller, &TVerdaController::ImplementRestored, &manager,
                         &TViewManager::OnImplementRestored);
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
};

// A job information object and a central controller whose signals the view manager
// follows.
class ViewManagerLayerTest : public ViewManagerTest
{
protected:
    // The job is added after the base fixture is set up and removed before the base is torn down.
    void SetUp() override
    {
        ViewManagerTest::SetUp();
        JobInfoPtr = &m_JobInfo;
    }

    void TearDown() override
    {
        JobInfoPtr = nullptr;
        ViewManagerTest::TearDown();
    }

    // The write lock ends with this method, so it is no longer held when a test emits the signal
    // that makes the manager look at the job.
    void SetJobLogNumber(int number)
    {
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetJobLogNumber(number);
    }

    TJobInfo m_JobInfo;
};

// A base layer that the job cannot fill is removed, and 0x10 steps in if none is left, while
// overlay bits stay. With format 0, 0x41 loses 0x40, keeps 0x1 and gains 0x10, which makes 0x11.
// Format 1 is already enough for 0x40, but 0x20 is still dropped at format 2.
TEST_F(ViewManagerLayerTest, ALoadedJobKeepsOnlyTheBaseLayersItHoldsDataFor)
{
    const struct
    {
        int logNumber;
        int receiverType;
        int flags;
        int result;
    } cases[] = {
        // No per-point data: the applied rate and the GPS quality go, coverage shows.
        {0, 2, 0x41, 0x11},
        {0, 5, 0x20 | 0x4, 0x14},
        // The GPS quality needs format 3 and a steering receiver with its own GPS.
        {2, 5, 0x24, 0x14},
        {11, 4, 0x21, 0x11},
        {11, 2, 0x21, 0x21},
        {11, 5, 0x20, 0x20},
        {1, 5, 0x40, 0x40},
        // Two base layers at once become coverage with the overlays.
        {11, 2, 0x34, 0x14},
        {0, 2, 0x200 | 0x1000, 0x200 | 0x1000},
        {0, 2, 0x0, 0x10},
    };
    TViewManager manager(nullptr);
    FollowController(manager);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.logNumber << " receiver " << c.receiverType << " bits 0x"
                                        << std::hex << c.flags);
        SetJobLogNumber(c.logNumber);
        m_Config.SetParam(EParamID(12570), c.receiverType, false);
        // Both sets get the same bits because loading a job corrects both, whichever view uses
        // them.
        m_Config.SetParam(EParamID(12856), c.flags, false);
        m_Config.SetParam(EParamID(12857), c.flags, false);
        // Sender and receiver live in the same thread, so the connected slot has finished when the
        // emit returns and the store can be checked at once.
        emit m_Controller.JobLoaded(false);
        EXPECT_EQ(Stored(12856), c.result);
        EXPECT_EQ(Stored(12857), c.result);
    }
}

// The base bits are 0x10, 0x20, 0x40, 0x100 and 0x200, together 0x370. Exactly one of them is left
// as it is; none or several become 0x10. In the longest row all five are set: they shrink to 0x10
// and the overlay bits 0x7C0F survive, giving 0x7C1F.
TEST_F(ViewManagerLayerTest, EnsuringASingleBaseLayer)
{
    const struct
    {
        int flags;
        int result;
    } cases[] = {{0x34, 0x14}, {0x4, 0x14}, {0x41, 0x41}, {0x200 | 0x100, 0x10}, {0x7C0F | 0x370, 0x7C1F}, {0x108, 0x108}};
    TViewManager manager(nullptr);
    for (const auto &c : cases) {
        m_Config.SetParam(EParamID(12857), c.flags, false);
        manager.EnsureSingleLayer(1);
        EXPECT_EQ(Stored(12857), c.result) << std::hex << c.flags;
    }
}

// An implement with rate channels 0 and 2 (of three) and two booms.
class TTwoChannelFeatureManager : public TFeatureManager
{
public:
    TTwoChannelFeatureManager() : TFeatureManager(nullptr, nullptr, nullptr, nullptr) {}
    // Leaving out channel 1 makes a gap, so a check that merely compares a channel with the
    // highest number or the count would let channel 1 pass.
    QList<int> GetRateChannels(bool) override { return {0, 2}; }
};

TEST_F(ViewManagerLayerTest, ARestoredImplementMovesMissingBoomsAndChannelsToTheFirst)
{
    TTwoChannelFeatureManager features;
    m_Controller.m_featureManager = &features;
    // Two booms make 0 and 1 valid, so boom 2 in the second case is the first one out of range.
    m_Config.SetParam(EParamID(6572), 2, false);
    TViewManager manager(nullptr);
    FollowController(manager);
    const struct
    {
        int boom, channel, overlay;
        int restoredBoom, restoredChannel, restoredOverlay;
    } cases[] = {
        {1, 2, 0, 1, 2, 0},
        {2, 1, 2, 0, 0, 2},
        // No prescription overlay is not a channel of the implement either.
        {0, 0, -1, 0, 0, 0},
        {5, 8, 3, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // The last argument switches the view mapping off, so this handle addresses set 1
        // directly. All three values are written again for each case because the previous one may
        // have reset them.
        TMapViewSettings set1(&manager, 1, false);
        set1.SetLayerSelection(c.boom);
        set1.SetLayerIndex(c.channel);
        set1.SetOverlay(c.overlay);
        emit m_Controller.ImplementRestored();
        EXPECT_EQ(set1.GetLayerSelection(), c.restoredBoom);
        EXPECT_EQ(set1.GetLayerIndex(), c.restoredChannel);
        EXPECT_EQ(set1.GetOverlay(), c.restoredOverlay);
    }
    // The feature manager is a local of this test and the controller outlives it, so the pointer
    // is taken back here.
    m_Controller.m_featureManager = nullptr;
}

// Only a set showing the 0x200 layer is changed: 0x204 loses that bit, keeps 0x4 and gains 0x10,
// which makes 0x14. The other set shows 0x20 and does not depend on the sensor.
TEST_F(ViewManagerLayerTest, WithoutTheCropSensorTheNRateLayerGivesWayToCoverage)
{
    TAppFeatures features;
    features.SetEnabled(EFeature(96), true);
    m_Config.SetParam(EParamID(12856), 0x200 | 0x4, false);
    m_Config.SetParam(EParamID(12857), 0x20, false);
    // The layers are stored before the manager is built because its constructor checks them
    // against the features.
    TViewManager manager(&features);
    // Enabled at start: the layer stays.
    EXPECT_EQ(Stored(12856), 0x204);

    // Another feature changing leaves it alone.
    features.SetEnabled(EFeature(11), true);
    EXPECT_EQ(Stored(12856), 0x204);

    // Switching the sensor off: coverage with the overlays; the other set is unchanged.
    features.SetEnabled(EFeature(96), false);
    EXPECT_EQ(Stored(12856), 0x14);
    EXPECT_EQ(Stored(12857), 0x20);

    // A view manager built while the sensor is off corrects the stored layers at once.
    m_Config.SetParam(EParamID(12857), 0x201, false);
    TViewManager restarted(&features);
    EXPECT_EQ(Stored(12857), 0x11);
}

TEST_F(ViewManagerLayerTest, FlagPointsAreSwitchedOnInBothSets)
{
    TViewManager manager(nullptr);
    manager.SwapViews(0, 1);
    m_Config.SetParam(EParamID(12856), 0x10, false);
    m_Config.SetParam(EParamID(12857), 0x21, false);
    // The bit is added to what each set holds, so their different base layers remain: 0x10 becomes
    // 0x14 and 0x21 becomes 0x25.
    manager.AddLayerFlagsToAllViews(0x4);
    EXPECT_EQ(Stored(12856), 0x14);
    EXPECT_EQ(Stored(12857), 0x25);
}

// The two sets hold different zooms and selections, so each value read tells which set it came
// from. A swap changes only the mapping and never copies settings between the sets.
TEST_F(ViewManagerTest, SwappingViewsExchangesTheirParameterSetsAndKeepsTheSwap)
{
    TViewManager manager(nullptr);
    // SwapViews is static and takes no manager, so the one under test has to be registered with
    // the controller.
    m_Controller.m_viewManager = &manager;
    m_Config.SetParam(EParamID(12844), 2.5, false);
    m_Config.SetParam(EParamID(12845), 7.5, false);
    m_Config.SetParam(EParamID(12862), 0, false);
    m_Config.SetParam(EParamID(12863), 4, false);
    const TMapViewSettings mainMap = manager.GetViewSettings(0);
    EXPECT_EQ(mainMap.ResolvedIndex(), 0);
    EXPECT_FLOAT_EQ(mainMap.GetZoomMode0(), 2.5f);

    TViewManager::SwapViews(0, 1);
    EXPECT_EQ(manager.MapViewIndex(0), 1);
    EXPECT_EQ(manager.MapViewIndex(1), 0);
    // The handle taken before the swap follows it.
    EXPECT_FLOAT_EQ(mainMap.GetZoomMode0(), 7.5f);
    EXPECT_EQ(mainMap.GetLayerSelection(), 4);
    EXPECT_EQ(manager.GetViewSettings(1).GetLayerSelection(), 0);
    // The mapping itself is stored, with the set of view 0 in 12872 and that of view 1 in 12873.
    EXPECT_EQ(Stored(12872), 1);
    EXPECT_EQ(Stored(12873), 0);
    // A new manager, as after a restart, reads the swap back.
    EXPECT_EQ(TViewManager(nullptr).MapViewIndex(0), 1);

    // A swap is its own inverse, so the second one restores the mapping and its stored copy.
    TViewManager::SwapViews(0, 1);
    EXPECT_EQ(manager.MapViewIndex(0), 0);
    EXPECT_EQ(manager.MapViewIndex(1), 1);
    EXPECT_EQ(Stored(12872), 0);
    EXPECT_EQ(Stored(12873), 1);
    EXPECT_FLOAT_EQ(mainMap.GetZoomMode0(), 2.5f);
}

TEST_F(ViewManagerTest, ASwapIsKeptInTheStoreOverARestart)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    const QString store = drive.filePath(QStringLiteral("Parameters.ini"));
    {
        // This block ends the first store and its manager before the file is read again, so the
        // swap can reach the second manager only through the file.
        TConfigManager config;
        config.SetStoreFile(store);
        config.Restore();
        ConfigManager = &config;
        TViewManager manager(nullptr);
        m_Controller.m_viewManager = &manager;
        TViewManager::SwapViews(0, 1);
        // The manager is destroyed at the end of the block while the controller lives on, so it is
        // detached first.
        m_Controller.m_viewManager = nullptr;
    }
    TConfigManager restarted;
    restarted.SetStoreFile(store);
    restarted.Restore();
    ConfigManager = &restarted;
    const TViewManager manager(nullptr);
    EXPECT_EQ(manager.MapViewIndex(0), 1);
    EXPECT_EQ(manager.MapViewIndex(1), 0);
    // The restarted store is a local, so the global goes back to the fixture's store before the
    // test ends.
    ConfigManager = &m_Config;
}

// The reader shares nothing with the test but the manager, its handle and three atomics. A zoom
// other than 2.5 or 7.5 would mean that it saw a mapping halfway through a swap.
TEST_F(ViewManagerTest, ARenderingThreadReadsOneWholeSetWhileTheViewsAreSwapped)
{
    TViewManager manager(nullptr);
    m_Controller.m_viewManager = &manager;
    m_Config.SetParam(EParamID(12844), 2.5, false);
    m_Config.SetParam(EParamID(12845), 7.5, false);
    const TMapViewSettings mainMap = manager.GetViewSettings(0);
    std::atomic<bool> stop {false};
    std::atomic<int> reads {0};
    std::atomic<int> strayReads {0};
    std::unique_ptr<QThread> reader(QThread::create([&] {
        while (!stop) {
            // The zoom is read once into a local, since a second read for the other comparison
            // could come from the other set.
            const float zoom = mainMap.GetZoomMode0();
            if (zoom != 2.5f && zoom != 7.5f)
                ++strayReads;
            ++reads;
        }
    }));
    reader->start();
    // Swapping starts only after a first read, so the swaps overlap a reader that is really
    // running.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return reads > 0; }));
    // Swap in pairs while the reader reads on.
    const int readsBefore = reads;
    // The loop runs at least 100 pairs and continues until the reader has done 1000 more reads.
    // The cap of 100000 pairs keeps a stalled reader from holding the test forever. Complete pairs
    // leave the mapping where it began.
    for (int pair = 0; pair < 100000 && (pair < 100 || reads < readsBefore + 1000); ++pair) {
        TViewManager::SwapViews(0, 1);
        TViewManager::SwapViews(0, 1);
    }
    stop = true;
    // After the wait the counters are final, and the reader no longer uses the handle or the
    // manager when they are destroyed.
    reader->wait();
    EXPECT_GE(reads, readsBefore + 1000);
    EXPECT_EQ(strayReads, 0);
    EXPECT_EQ(manager.MapViewIndex(0), 0);
    m_Controller.m_viewManager = nullptr;
}

TEST_F(ViewManagerTest, AFreshConsoleKeepsTheViewsApart)
{
    const TViewManager manager(nullptr);
    EXPECT_EQ(manager.MapViewIndex(0), 0);
    EXPECT_EQ(manager.MapViewIndex(1), 1);
    // A view without an entry reads its own set.
    EXPECT_EQ(manager.MapViewIndex(5), 5);
}

TEST_F(ViewManagerTest, UnmappedHandlesIgnoreTheSwap)
{
    TViewManager manager(nullptr);
    // Only the entry of view 0 is changed, which is enough to tell a handle that uses the mapping
    // from one that does not.
    manager.SetIndexMapping(0, 1);
    EXPECT_EQ(TMapViewSettings(&manager, 0, false).ResolvedIndex(), 0);
    EXPECT_EQ(TMapViewSettings(&manager, 0, true).ResolvedIndex(), 1);
}

// No manager is registered with the controller here, so the swap must return without storing a
// mapping that a later start would read back.
TEST_F(ViewManagerTest, SwappingWithoutAViewManagerChangesNothing)
{
    TViewManager::SwapViews(0, 1);
    EXPECT_FALSE(m_Config.HasParam(EParamID(12872)));
    EXPECT_FALSE(m_Config.HasParam(EParamID(12873)));
}

// A view nothing has been recorded for counts as not shown, and each view keeps its own state.
TEST_F(ViewManagerTest, RecordsWhichViewsAreShown)
{
    TViewManager manager(nullptr);
    EXPECT_FALSE(manager.IsViewVisible(0));
    manager.SetViewVisible(0, true);
    manager.SetViewVisible(1, false);
    EXPECT_TRUE(manager.IsViewVisible(0));
    EXPECT_FALSE(manager.IsViewVisible(1));
    manager.SetViewVisible(0, false);
    EXPECT_FALSE(manager.IsViewVisible(0));
}

} // namespace
