#include "TRemoteDataManager.h"
#include "TYaraSensor.h"
#include "TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(TYaraSensorTest, DescribesItselfAsOneRateValue)
{
    TYaraSensor sensor;
    EXPECT_EQ(sensor.GetSensorKind(), 1);
    EXPECT_EQ(sensor.GetName(), QStringLiteral("Yara N-Sensor"));
    EXPECT_TRUE(sensor.IsOnline());
    EXPECT_EQ(sensor.GetValueCount(), 1);
    EXPECT_EQ(sensor.GetValueNames(0), QStringLiteral("yara_n_sensor_application_rate"));
    EXPECT_EQ(sensor.GetValueUnitCode(0), 0);
    EXPECT_EQ(sensor.GetValue(0), 0.0f);
}

// The rate a remote client sets on the data service reaches the sensor living in a
// worker thread, and reads back from yet another thread as the same float.
TEST(TYaraSensorTest, TheRemoteRateReachesTheSensorInItsWorkerThread)
{
    QThread worker;
    worker.start();
    auto *sensor = new TYaraSensor;
    sensor->moveToThread(&worker);
    TRemoteDataManager data;
    QObject::connect(&data, &TRemoteDataManager::RemoteDataSetApplicationRate, sensor,
                     &TYaraSensor::SetApplicationRate);

    data.SetApplicationRate(123.456789);
    std::atomic<float> seen{0.0f};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop && seen.load() != float(123.456789)) {
            seen = sensor->GetValue(0);
            std::this_thread::yield();
        }
    });
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return seen.load() == float(123.456789); }));
    stop = true;
    reader.join();

    // Only the first value holds the rate.
    for (int index : {1, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(sensor->GetValue(index), 0.0f);
        EXPECT_TRUE(sensor->GetValueNames(index).isEmpty());
    }
    QMetaObject::invokeMethod(sensor, &QObject::deleteLater);
    worker.quit();
    EXPECT_TRUE(worker.wait(30000));
}

} // namespace
