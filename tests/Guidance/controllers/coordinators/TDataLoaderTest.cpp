#include "CoordinatorMessage.h"
#include "CoordinatorTestSupport.h"
#include "SJobPerPointDataRead.h"
#include "TDataLoader.h"
#include "TFieldValueMap.h"
#include "TGeographicPoint.h"
#include "TQueue.h"
#include "TVerdaController.h"
#include "TWorldModel.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <thread>
#include <utility>
#include <vector>

namespace data_loader_test {

namespace {

const TGeographicPoint Origin(52.0, 5.0, 12.0);

// Readings along a track heading north, 11 m apart, so that no value falls on the
// previous one.
class TDataLoaderTest : public TCoordinatorEnvironment
{
protected:
    void Feed(TFieldValueMap &map, float reading, bool online = true)
    {
        SJobPerPointDataRead record;
        record.m_ImplementLatitude = Origin.latitude + 0.0001 * m_Records++;
        record.m_ImplementLongitude = Origin.longitude;
        record.m_IsSensorOnline = online;
        record.m_SensorValue = reading;
        TDataLoader::AddPerPointDataToJobBasedMaps(&record, &map, Origin);
    }

    static std::pair<float, float> Range(const TFieldValueMap &map)
    {
        return {map.GetMinimumValue(), map.GetMaximumValue()};
    }

    int m_Records = 0;
};

} // namespace

TEST_F(TDataLoaderTest, InvalidReadingsRepeatTheLastValueFiveTimesThenGiveZero)
{
    TFieldValueMap map;
    const float readings[] = {5, -1, -1, -1, -1, -1, -1, 7};
    // The map keeps the range of what it was given: 5 five more times, then 0, then 7.
    const std::pair<float, float> ranges[] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {0, 5}, {0, 7}};
    for (int i = 0; i < 8; ++i) {
        Feed(map, readings[i]);
        EXPECT_EQ(Range(map), ranges[i]) << "reading " << i;
    }
}

TEST_F(TDataLoaderTest, EachPassStartsWithNothingHeld)
{
    TFieldValueMap first;
    Feed(first, 7);
    TFieldValueMap second;
    Feed(second, -1);
    EXPECT_EQ(Range(second), std::make_pair(0.0f, 0.0f));
}

TEST_F(TDataLoaderTest, APassInAnotherThreadKeepsItsOwnHeldValue)
{
    TFieldValueMap loaded;
    Feed(loaded, 5);
    std::thread exporter([this] {
        TFieldValueMap exported;
        Feed(exported, 9);
        Feed(exported, -1);
        EXPECT_EQ(Range(exported), std::make_pair(9.0f, 9.0f));
    });
    exporter.join();
    Feed(loaded, -1);
    EXPECT_EQ(Range(loaded), std::make_pair(5.0f, 5.0f));
}

TEST_F(TDataLoaderTest, RecordsWithoutASensorValueAddNothing)
{
    TFieldValueMap map;
    Feed(map, 3, false);
    TDataLoader::AddPerPointDataToJobBasedMaps(nullptr, &map, Origin);
    SPerPointDataRead otherKind;
    TDataLoader::AddPerPointDataToJobBasedMaps(&otherKind, &map, Origin);
    EXPECT_GT(map.GetMinimumValue(), map.GetMaximumValue());
}

TEST_F(TDataLoaderTest, AMissingFileLeavesTheMapAsItWasAndValid)
{
    QTemporaryDir folder;
    TFieldValueMap map;
    Feed(map, 4);
    TDataLoader::LoadPerPointDataIntoMap(folder.filePath(QStringLiteral("Job_PPD.pbz")), &map, Origin);
    EXPECT_TRUE(map.IsValid());
    EXPECT_EQ(Range(map), std::make_pair(4.0f, 4.0f));
    TDataLoader::LoadPerPointDataIntoMap(folder.filePath(QStringLiteral("Job_PPD.pbz")), nullptr, Origin);
}

TEST_F(TDataLoaderTest, RebuildsTheJobMapsBetweenUnavailableAndAvailable)
{
    TVerdaController controller;
    std::vector<bool> notices;
    QObject::connect(&controller, &TVerdaController::PPDDataAvailable, &controller,
                     [&notices](bool available) { notices.push_back(available); });
    // What an earlier job left in the map goes.
    WorldModel.m_FieldValueMap.AddValue(Origin, TWorldPoint(0, 0), TWorldPoint(-1, 0), 8);

    TDataLoader loader;
    ASSERT_NE(loader.CreateQueue(), nullptr);
    loader.start(TDataLoader::ThreadPriority);
    ASSERT_EQ(PostQueueMessage(3, 11, loader.GetQueue(), nullptr, 0, TQueue::WaitForever), 0u);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices, (std::vector<bool> {false, true}));
    EXPECT_TRUE(WorldModel.m_FieldValueMap.IsValid());
    EXPECT_GT(WorldModel.m_FieldValueMap.GetMinimumValue(), WorldModel.m_FieldValueMap.GetMaximumValue());

    // Everything else goes to the base dispatch: the quit ends the thread.
    ASSERT_EQ(PostQueueMessage(0, 0, loader.GetQueue(), nullptr, 0, TQueue::WaitForever), 0u);
    EXPECT_TRUE(loader.wait(30000));
    RemoveQueue(loader.GetQueue());
    WorldModel.ClearFieldValueMap();
}

} // namespace data_loader_test
