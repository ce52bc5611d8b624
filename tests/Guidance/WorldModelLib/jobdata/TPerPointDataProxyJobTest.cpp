#include "FeatureQueries.h"
#include "PpdTestFile.h"
#include "RecordingStorage.h"
#include "TPerPointDataJob.h"
#include "TPerPointDataProxyJob.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TWorldModel.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QReadWriteLock>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace per_point_data_proxy_job_test {

using PpdTestFile::Decode;
using PpdTestFile::MakePoint;
using PpdTestFile::MakeSetup;
using PpdTestFile::Points;

namespace {

// Two job folders on a drive of the test's own; the world model's store is left closed
// and without a file after each test.
class TPerPointDataProxyJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        ASSERT_TRUE(QDir(m_Drive.path()).mkpath("Jobs/Wheat"));
        ASSERT_TRUE(QDir(m_Drive.path()).mkpath("Jobs/Barley"));
        ActivateJob("Wheat");
        SetAppFeatures(&m_Features);
    }

    void TearDown() override
    {
        SetAppFeatures(nullptr);
        TPerPointDataProxyJob().Close(true);
        TSystemSettingsProxy().SetActiveJobFolder(QString());
    }

    void ActivateJob(const QString &name) { TSystemSettingsProxy().SetActiveJobFolder(JobFolder(name)); }
    QString JobFolder(const QString &name) const { return m_Drive.filePath("Jobs/" + name); }
    QString JobFile(const QString &name) const
    {
        return JobFolder(name) + "/" + name + "_PPD" + TSystemSettings::PbzExtension;
    }

    // One epoch of the central controller's per-point update.
    static void RecordEpoch(TPerPointDataProxy &proxy, const SJobPerPointData &point)
    {
        if (!proxy.IsOpen())
            proxy.WriteInitialSetup(MakeSetup());
        if (proxy.IsOpen())
            proxy.AddPoint(point);
    }

    static SJobPerPointData PointAt(int n)
    {
        SJobPerPointData point = MakePoint();
        point.time = point.time.addSecs(n);
        point.speed += static_cast<float>(n);
        return point;
    }

    QTemporaryDir m_Drive;
    // The software version the files record comes from the console's brand.
    TBrandSpecifics m_Brand {0, TBrandSpecifics::BrandGeneric, 0};
    TAppFeatures m_Features {nullptr, &m_Brand, nullptr};
};

} // namespace

TEST_F(TPerPointDataProxyJobTest, ActiveJobPathFollowsTheNameRule)
{
    EXPECT_EQ(TSystemSettingsProxy().GetActivePerPointDataJobPath(), JobFile("Wheat"));
    TSystemSettingsProxy().SetActiveJobFolder(JobFolder("Barley") + "/");
    EXPECT_EQ(TSystemSettingsProxy().GetActivePerPointDataJobPath(), JobFile("Barley"));
    TSystemSettingsProxy().SetActiveJobFolder(QString());
    EXPECT_TRUE(TSystemSettingsProxy().GetActivePerPointDataJobPath().isEmpty());
}

TEST_F(TPerPointDataProxyJobTest, RecordsTheActiveJobEpochByEpoch)
{
    TPerPointDataProxyJob proxy;
    EXPECT_FALSE(proxy.IsOpen());
    ASSERT_TRUE(proxy.Open());
    EXPECT_FALSE(proxy.IsOpen()) << "open, but no set-up taken yet";
    for (int n = 0; n < 5; ++n)
        RecordEpoch(proxy, PointAt(n));
    EXPECT_TRUE(proxy.IsOpen());
    proxy.Close(true);
    EXPECT_FALSE(proxy.IsOpen());

    const PpdTestFile::SFile file = Decode(JobFile("Wheat"));
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.elements.size(), 1);
    EXPECT_TRUE(file.elements[0].has_initial_setup());
    EXPECT_EQ(Points(file).size(), 5);
}

TEST_F(TPerPointDataProxyJobTest, OpenTakesTheJobActiveAtThatMoment)
{
    TPerPointDataProxyJob proxy;
    proxy.Open();
    RecordEpoch(proxy, PointAt(0));
    proxy.Close(true);

    ActivateJob("Barley");
    proxy.Open();
    RecordEpoch(proxy, PointAt(1));
    proxy.Close(true);

    EXPECT_EQ(Points(Decode(JobFile("Wheat"))).size(), 1);
    const PpdTestFile::SFile barley = Decode(JobFile("Barley"));
    ASSERT_TRUE(barley.valid);
    ASSERT_EQ(Points(barley).size(), 1);
    EXPECT_EQ(Points(barley)[0].gps_data().speed_meters_per_second(), PointAt(1).speed);
}

TEST_F(TPerPointDataProxyJobTest, CloseKeepsOrForgetsTheFile)
{
    TPerPointDataProxyJob proxy;
    proxy.Open();
    RecordEpoch(proxy, PointAt(0));
    proxy.Close(false);
    EXPECT_FALSE(proxy.IsOpen());
    // Kept: the next period goes on in the same file without another Open.
    RecordEpoch(proxy, PointAt(1));
    proxy.Close(true);
    const PpdTestFile::SFile file = Decode(JobFile("Wheat"));
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(file.elements.size(), 2);

    // Forgotten: a set-up and points taken now have nowhere to go.
    const QByteArray before = TestSupport::ReadFile(JobFile("Wheat"));
    RecordEpoch(proxy, PointAt(2));
    proxy.Close(true);
    EXPECT_EQ(TestSupport::ReadFile(JobFile("Wheat")), before);
    EXPECT_FALSE(RecordingStorage::IsFailing()) << "nowhere to write is taken for a failing store";
}

TEST_F(TPerPointDataProxyJobTest, AStoreOnTheStackReadsAnotherJobWithoutWriting)
{
    TPerPointDataProxyJob proxy;
    proxy.Open();
    RecordEpoch(proxy, PointAt(0));
    proxy.Close(false);
    const QByteArray before = TestSupport::ReadFile(JobFile("Wheat"));

    ActivateJob("Barley");
    {
        TPerPointDataJob store;
        store.SetPath(JobFile("Wheat"));
        ASSERT_TRUE(store.Open());
        store.WriteInitialSetup(MakeSetup());
        store.AddPoint(PointAt(1));
        // Destroyed without Close: what is pending is dropped.
    }
    EXPECT_EQ(TestSupport::ReadFile(JobFile("Wheat")), before);
    EXPECT_FALSE(QFile::exists(JobFile("Barley")));

    // SetPath wins over the active job.
    TPerPointDataJob store;
    store.SetPath(JobFile("Wheat"));
    store.Open();
    store.WriteInitialSetup(MakeSetup());
    store.AddPoint(PointAt(2));
    store.Close(false);
    EXPECT_EQ(Decode(JobFile("Wheat")).elements.size(), 2);
    EXPECT_FALSE(QFile::exists(JobFile("Barley")));
}

TEST_F(TPerPointDataProxyJobTest, AReadHoldsOffWritersButNotOtherReaders)
{
    TPerPointDataProxyJob proxy;
    proxy.Open();
    RecordEpoch(proxy, PointAt(0));

    QReadWriteLock &lock = proxy.GetLock();
    EXPECT_EQ(&lock, &TPerPointDataProxyJob().GetLock());
    lock.lockForRead();

    std::atomic<bool> asked {false};
    std::thread reader([&] {
        TPerPointDataProxyJob other;
        other.IsOpen();
        asked = true;
    });
    reader.join();
    EXPECT_TRUE(asked) << "IsOpen shares the lock";

    std::atomic<bool> added {false};
    std::thread writer([&] {
        TPerPointDataProxyJob other;
        other.AddPoint(PointAt(1));
        added = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(added) << "AddPoint waits for the read to end";
    lock.unlock();
    writer.join();
    EXPECT_TRUE(added);

    proxy.Close(false);
    EXPECT_EQ(Points(Decode(JobFile("Wheat"))).size(), 2);
}

TEST_F(TPerPointDataProxyJobTest, JobResetStartsTheFileAfresh)
{
    TPerPointDataProxyJob proxy;
    proxy.Open();
    for (int n = 0; n < 3; ++n)
        RecordEpoch(proxy, PointAt(n));
    proxy.Close(false);
    ASSERT_TRUE(QFile::exists(JobFile("Wheat")));

    EXPECT_TRUE(proxy.DeleteFiles());
    EXPECT_FALSE(QFile::exists(JobFile("Wheat")));
    EXPECT_FALSE(proxy.IsOpen());
    RecordEpoch(proxy, PointAt(3));
    proxy.Close(true);
    const PpdTestFile::SFile file = Decode(JobFile("Wheat"));
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(Points(file).size(), 1);
    EXPECT_EQ(Points(file)[0].gps_data().speed_meters_per_second(), PointAt(3).speed);
}

TEST(TWorldModelTest, OneCancelRequestStopsOneLoad)
{
    TWorldModel::m_PPDLoadCancelled = true;
    EXPECT_TRUE(TWorldModel::IsPPDLoadCancelled());
    EXPECT_FALSE(TWorldModel::IsPPDLoadCancelled());

    TWorldModel::m_PPDLoadCancelled = true;
    WorldModel.ResetPPDLoad();
    EXPECT_FALSE(TWorldModel::IsPPDLoadCancelled());
}

} // namespace per_point_data_proxy_job_test
