#include "TCameraManager.h"

#include "CameraManagerFixture.h"
#include "FakeV4l2Device.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TMMIFunctionManager.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using TestSupport::WaitUntil;

namespace {

constexpr EParamID CameraNameParam = EParamID(14426);
constexpr EParamID ColourParam = EParamID(14441);
constexpr EParamID BoxVersionParam = EParamID(14442);

TEST(TCameraManagerTest, NamesCamerasFromOneAndGroupsThemFromZero)
{
    TCameraManager manager(nullptr, nullptr);
    EXPECT_EQ(manager.GetCameraName(0), QStringLiteral("Camera 1"));
    EXPECT_EQ(manager.GetCameraName(15), QStringLiteral("Camera 16"));
    EXPECT_EQ(TCameraManager::GetSettingsGroup(0), QStringLiteral("Camera\x07" "CAMERA_0"));
    EXPECT_EQ(TCameraManager::GetSettingsGroup(15), QStringLiteral("Camera\x07" "CAMERA_15"));
    EXPECT_FALSE(manager.IsCameraConnected(0));
}

QList<unsigned> Numbers(const QSignalSpy &spy)
{
    QList<unsigned> numbers;
    for (const QList<QVariant> &call : spy)
        numbers << call.at(0).toUInt();
    return numbers;
}

TEST_F(CameraManagerTest, NewCameraTakesTheLowestNumbersAndGetsThemBackWhenPluggedAgain)
{
    m_Config.SetParam(EParamID(14422), int(eNTSC), false);
    m_Manager->Initialise();
    QSignalSpy plugged(m_Manager.get(), &TCameraManager::CameraPlugged);
    QSignalSpy unplugged(m_Manager.get(), &TCameraManager::CameraUnplugged);
    m_Manager->OnCameraPlugged(100, 2);
    EXPECT_EQ(Numbers(plugged), QList<unsigned>({0, 1}));
    for (unsigned input : {0u, 1u}) {
        ASSERT_TRUE(QFileInfo::exists(File(100, input)));
        EXPECT_EQ(m_Config.GetParamFromFile(ColourParam, File(100, input)).toInt(), int(eNTSC));
        EXPECT_EQ(StoredNumber(100, input), input);
        EXPECT_EQ(m_Manager->GetCameraUid(input), 100ul);
        EXPECT_EQ(m_Manager->GetCameraInput(input), input);
        EXPECT_TRUE(m_Manager->IsCameraConnected(input));
        EXPECT_TRUE(Function(input).m_Enabled);
    }
    EXPECT_EQ(m_Manager->GetConnectedCameraCount(), 2);
    EXPECT_EQ(m_Manager->FindCameraNumber(100, 1), 1u);
    EXPECT_EQ(m_Manager->GetFirstCameraNumber(), 0u);
    EXPECT_EQ(m_Manager->GetFreeCameraNumber(), 2u);
    EXPECT_TRUE(m_Manager->IsCameraInputSelected(0));
    EXPECT_FALSE(m_Manager->IsCameraInputSelected(1));
    EXPECT_FALSE(m_Manager->IsCameraStarted(0));

    m_Manager->OnCameraUnplugged(100);
    EXPECT_EQ(Numbers(unplugged), QList<unsigned>({0, 1}));
    EXPECT_FALSE(Function(0).m_Enabled);
    EXPECT_FALSE(Function(1).m_Enabled);
    EXPECT_EQ(m_Manager->GetFirstCameraNumber(), TCameraManager::NoNumber);
    // A colour changed since keeps: the file is no longer new.
    m_Config.SetParamInFile(ColourParam, int(ePAL), File(100, 1));
    plugged.clear();
    m_Manager->OnCameraPlugged(100, 2);
    EXPECT_EQ(Numbers(plugged), QList<unsigned>({0, 1}));
    EXPECT_EQ(m_Config.GetParamFromFile(ColourParam, File(100, 1)).toInt(), int(ePAL));
}

TEST_F(CameraManagerTest, StoredNumbersHeldByAnotherCameraOrOutOfRangeGiveWayToTheLowestFree)
{
    StoreNumber(100, 0, 5);
    StoreNumber(101, 0, 5);
    StoreNumber(101, 1, 16);
    StoreNumber(102, 0, 7);
    StoreNumber(102, 1, 7);
    m_Manager->Initialise();
    QSignalSpy plugged(m_Manager.get(), &TCameraManager::CameraPlugged);
    m_Manager->OnCameraPlugged(100, 2);
    m_Manager->OnCameraPlugged(101, 2);
    m_Manager->OnCameraPlugged(102, 2);
    EXPECT_EQ(Numbers(plugged), QList<unsigned>({5, 0, 1, 2, 7, 7}));
    EXPECT_EQ(StoredNumber(101, 0), 1u) << "the file keeps the number given";
    EXPECT_EQ(StoredNumber(101, 1), 2u);
    // Both inputs of one camera took 7: the later one holds it.
    EXPECT_EQ(m_Manager->GetCameraInput(7), 1u);
    EXPECT_EQ(m_Manager->FindCameraNumber(102, 0), TCameraManager::NoNumber);
}

TEST_F(CameraManagerTest, SeventeenthInputFindsNoNumber)
{
    m_Manager->Initialise();
    for (unsigned long id = 100; id < 108; ++id)
        m_Manager->OnCameraPlugged(id, 2);
    ASSERT_EQ(m_Manager->GetConnectedCameraCount(), 16);
    QSignalSpy plugged(m_Manager.get(), &TCameraManager::CameraPlugged);
    QSignalSpy limit(m_Manager.get(), &TCameraManager::MaxCameraLimitExceeded);
    m_Manager->OnCameraPlugged(108, 1);
    EXPECT_EQ(limit.count(), 1);
    EXPECT_EQ(plugged.count(), 0);
    EXPECT_EQ(m_Manager->GetFreeCameraNumber(), TCameraManager::NoNumber);
}

TEST_F(CameraManagerTest, NumbersOutsideTheTableAndReportsOfNoCameraAnswerNothing)
{
    QSignalSpy plugged(m_Manager.get(), &TCameraManager::CameraPlugged);
    m_Manager->OnCameraPlugged(100, 2);
    EXPECT_EQ(plugged.count(), 0) << "not initialised";
    m_Manager->Initialise();
    m_Manager->OnCameraPlugged(TCameraInterface::NoCamera, 2);
    m_Manager->OnCameraPlugged(100, 0);
    EXPECT_EQ(plugged.count(), 0);
    for (unsigned n : {16u, 17u, 0xFFFFFFu}) {
        EXPECT_EQ(m_Manager->GetCameraUid(n), TCameraInterface::NoCamera);
        EXPECT_EQ(m_Manager->GetCameraInput(n), TCameraManager::NoInput);
        EXPECT_FALSE(m_Manager->IsCameraAssigned(n));
        EXPECT_FALSE(m_Manager->IsCameraConnected(n));
        EXPECT_FALSE(m_Manager->IsCameraStarted(n));
        EXPECT_FALSE(m_Manager->IsCameraInputSelected(n));
        EXPECT_FALSE(m_Manager->IsFeatureSupported(n, eColourEncoding));
        EXPECT_TRUE(m_Manager->GetCameraSettingsFile(n).isEmpty());
        m_Manager->SetFeatureInt(n, eInterfaceBoxVersion, 1);
        m_Manager->ApplyCameraSettings(n);
    }
}

TEST_F(CameraManagerTest, NamesComeFromTheCameraFileAndRenameTheHardKeyFunction)
{
    m_Manager->Initialise();
    m_Manager->OnCameraPlugged(100, 2);
    m_Manager->OnCameraPlugged(101, 2);
    EXPECT_EQ(m_Manager->GetCameraName(2), QStringLiteral("Camera 3"));
    ASSERT_TRUE(m_Config.SetParamInFile(CameraNameParam, QStringLiteral("Auger"), File(101, 0)));
    EXPECT_EQ(m_Manager->GetCameraName(2), QStringLiteral("3: Auger"));

    m_Manager->SetCameraName(2, QStringLiteral("Auger"));
    EXPECT_EQ(Function(2).m_Text, QStringLiteral("Camera\x07" "3: Auger"));
    EXPECT_EQ(Function(2).m_ShortText, QStringLiteral("3: Auger"));
    m_Manager->SetCameraName(2, QString());
    EXPECT_EQ(Function(2).m_ShortText, QStringLiteral("Camera 3"));
}

TEST_F(CameraManagerTest, CameraFeatureSwitchedOffEmptiesTheTableSilentlyAndOnReportsAnew)
{
    m_Config.SetParam(EParamID(14421), 0, false);
    m_Manager->Initialise();
    m_Manager->OnCameraPlugged(100, 2);
    QSignalSpy unplugged(m_Manager.get(), &TCameraManager::CameraUnplugged);

    emit m_Features.FeaturesEnabledChanged({EFeature(3)});
    EXPECT_TRUE(m_Manager->HasCameraInterface()) << "other features leave the cameras alone";
    m_Features.SetEnabledSet({});
    emit m_Features.FeaturesEnabledChanged({EFeature(26)});
    EXPECT_FALSE(m_Manager->HasCameraInterface());
    EXPECT_EQ(m_Manager->GetConnectedCameraCount(), 0);
    EXPECT_EQ(m_Manager->GetCameraUid(0), TCameraInterface::NoCamera);
    EXPECT_EQ(unplugged.count(), 0);

    m_Features.SetEnabledSet({26});
    emit m_Features.FeaturesEnabledChanged({EFeature(26)});
    ASSERT_TRUE(m_Manager->HasCameraInterface());
    m_Manager->OnCameraPlugged(100, 2);
    EXPECT_EQ(m_Manager->FindCameraNumber(100, 1), 1u);
}

TEST_F(CameraManagerTest, CaptureDeviceWithSwitchGetsFourNumbersSharingOneBoxVersion)
{
    FakeV4l2Device device;
    const QString hub = m_Root.path() + QStringLiteral("/sys/devices/pci0000:00/0000:00:1d.7/usb1/1-1");
    ASSERT_TRUE(QDir().mkpath(hub + QStringLiteral("/1-1.1/1-1.1:1.0/ttyUSB0")));
    ASSERT_TRUE(QDir().mkpath(hub + QStringLiteral("/1-1.2/1-1.2:1.0/video4linux/video0")));
    ASSERT_TRUE(TestSupport::WriteFile(m_Root.path() + QStringLiteral("/dev/video0"), QByteArray()));
    QSignalSpy plugged(m_Manager.get(), &TCameraManager::CameraPlugged);
    m_Manager->Initialise();
    ASSERT_TRUE(WaitUntil([&] { return plugged.count() == 4; }));
    EXPECT_EQ(Numbers(plugged), QList<unsigned>({0, 1, 2, 3}));
    for (unsigned input = 0; input < 4; ++input)
        EXPECT_TRUE(QFileInfo::exists(File(100, input)));
    ASSERT_TRUE(WaitUntil([&] { return device.Log().contains(QStringLiteral("open video0")); }));

    EXPECT_TRUE(m_Manager->IsFeatureSupported(1, eInterfaceBoxVersion));
    EXPECT_TRUE(m_Manager->IsFeatureSupported(1, eColourEncoding));
    EXPECT_FALSE(m_Manager->IsFeatureSupported(1, eGreyscale));
    device.ClearLog();
    m_Manager->SetFeatureInt(1, eInterfaceBoxVersion, 1);
    for (unsigned input = 0; input < 4; ++input)
        EXPECT_EQ(m_Config.GetParamFromFile(BoxVersionParam, File(100, input)).toInt(), 1) << input;
    m_Manager->SetFeatureInt(1, eColourEncoding, int(eNTSC));
    ASSERT_TRUE(WaitUntil([&] { return device.Log().contains(QStringLiteral("S_STD 0xb000")); }));

    QSignalSpy unplugged(m_Manager.get(), &TCameraManager::CameraUnplugged);
    ASSERT_TRUE(QFile::remove(m_Root.path() + QStringLiteral("/dev/video0")));
    ASSERT_TRUE(WaitUntil([&] { return unplugged.count() == 4; }));
    EXPECT_FALSE(device.IsOpen());
    m_Manager->ResetCameraTable();
}

} // namespace
