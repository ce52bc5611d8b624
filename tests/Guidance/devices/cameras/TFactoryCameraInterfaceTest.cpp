#include "CameraTestSupport.h"
#include "FakeV4l2Device.h"
#include "TFactoryCameraInterface.h"
#include "TFixedFeatures.h"
#include "TV4l2CameraInterface.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TFactoryCameraInterface, HoldsTheCaptureInterfaceOnlyWithTheCameraFeature)
{
    TFixedFeatures without({});
    TFixedFeatures with({26});
    TFactoryCameraInterface none(&without);
    TFactoryCameraInterface capture(&with);
    EXPECT_TRUE(none.GetInterfaces().isEmpty());
    ASSERT_EQ(capture.GetInterfaces().size(), 1);
    EXPECT_NE(qobject_cast<TV4l2CameraInterface *>(capture.GetInterfaces().first()), nullptr);

    // Id 0 asks every interface, id 1 none; an unknown camera has no range.
    EXPECT_FALSE(none.CameraFeatureSupported(TCameraInterface::AllCameras, eColourEncoding));
    EXPECT_TRUE(capture.CameraFeatureSupported(TCameraInterface::AllCameras, eColourEncoding));
    EXPECT_FALSE(capture.CameraFeatureSupported(TCameraInterface::NoCamera, eColourEncoding));
    EXPECT_FALSE(capture.CameraFeatureSupported(100, eColourEncoding));
    int minimum = -1;
    int maximum = -1;
    capture.CameraFeatureRange(100, eColourEncoding, &minimum, &maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(0, 0));
}

TEST(TFactoryCameraInterface, RelaysAnnouncementsAndFramesAndRoutesToTheAnnouncingInterface)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/dev")));
    TestSupport::SystemRootGuard guard(root.path());
    FakeV4l2Device device;
    ASSERT_TRUE(TestSupport::WriteFile(root.path() + QStringLiteral("/dev/video3"), QByteArray()));
    TFixedFeatures features({26});
    auto factory = std::make_unique<TFactoryCameraInterface>(&features);
    CameraSignals seen(factory.get(), true);
    factory->start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !seen.plugged.isEmpty(); }));
    EXPECT_EQ(seen.plugged.first(), std::make_pair(103ul, 2u));

    EXPECT_TRUE(factory->CameraFeatureSupported(103, eColourEncoding));
    int minimum = -1;
    int maximum = -1;
    factory->CameraFeatureRange(103, eColourEncoding, &minimum, &maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(0, 1));
    factory->CameraSetup(103);
    factory->CameraStart(103, 1, 0, 0, 640, 480, 0.0f, eNTSC, false);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return device.Log().contains(QStringLiteral("STREAMON")); }));
    EXPECT_TRUE(device.Log().contains(QStringLiteral("S_STD 0xb000")));
    for (char value : {'a', 'b'}) {
        const int before = seen.frames.size();
        ASSERT_TRUE(device.PushFrame(FlatFrame(value)));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return seen.frames.size() == before + 1; }));
        EXPECT_EQ(seen.frames.last().bytes, FlatFrame(value));
    }

    factory->Stop();
    factory->wait();
    EXPECT_FALSE(device.IsOpen()) << "stopping the factory closes its cameras";
}

} // namespace
