#include "TBrightnessController.h"
#include "TRemoteViewFixture.h"
#include "TRemoteViewManager.h"
#include "TScreen.h"
#include "TSoundOutput.h"
#include "TVerdaController.h"

#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QSignalSpy>

#include <memory>

namespace {

using TestSupport::WaitUntil;

// The console's settings as one application (uid 1) reads and changes them: the main
// screen's loudspeaker, the central controller's brightness controller.
class RemoteViewSettingsTest : public RemoteViewFixture
{
protected:
    void SetUp() override
    {
        RemoteViewFixture::SetUp();
        m_Screen.SetSoundOutput(&m_Sound);
        MainScreen = &m_Screen;
        m_Controller.m_brightnessController = &m_Brightness;
        VerdaControllerPtr = &m_Controller;
        WriteProfile("1.ini", {false, true, false});
        m_Features = std::make_unique<TBrandedFeatures>(std::set<int> {});
        m_Manager = std::make_unique<TRemoteViewManager>(nullptr, nullptr, m_Features.get());
    }
    void TearDown() override
    {
        m_Manager.reset();
        m_Controller.m_brightnessController = nullptr;
        VerdaControllerPtr = nullptr;
        MainScreen = nullptr;
        m_Screen.SetSoundOutput(nullptr);
        RemoteViewFixture::TearDown();
    }
    static QList<QVariant> Options(bool backlight, bool touch, bool sound) { return {backlight, touch, sound}; }

    TSoundOutput m_Sound;
    TScreen m_Screen;
    TBrightnessController m_Brightness;
    TVerdaController m_Controller;
    std::unique_ptr<TBrandedFeatures> m_Features;
    std::unique_ptr<TRemoteViewManager> m_Manager;
};

} // namespace

TEST_F(RemoteViewSettingsTest, TouchAndSoundChangesAreReportedOnceEach)
{
    QSignalSpy options(m_Manager.get(), &TRemoteViewManager::DeviceOptionsChanged);
    // Sound reads as off until the loudspeaker has been read.
    EXPECT_FALSE(m_Manager->IsSoundEnabled());
    m_Manager->InitialiseDeviceState();
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.takeFirst(), Options(true, true, true));

    m_Manager->SetDeviceOptions(true, false, true);
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.takeFirst(), Options(true, false, true));
    EXPECT_FALSE(m_Manager->IsTouchScreenEnabled());
    m_Manager->SetDeviceOptions(true, false, true);
    EXPECT_EQ(options.count(), 0);

    // Sound off mutes the loudspeaker; the backlight has no switch to go through yet.
    m_Manager->SetDeviceOptions(false, true, false);
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.takeFirst(), Options(true, true, false));
    EXPECT_TRUE(m_Sound.IsMuted());
}

TEST_F(RemoteViewSettingsTest, AMuteChangeElsewhereIsReportedWithinASecond)
{
    m_Manager->InitialiseDeviceState();
    QSignalSpy options(m_Manager.get(), &TRemoteViewManager::DeviceOptionsChanged);
    m_Sound.SetMuted(true);
    ASSERT_TRUE(WaitUntil([&] { return options.count() == 1; }));
    EXPECT_EQ(options.at(0), Options(true, true, false));
    // An unchanged mute switch says nothing at the next poll.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Manager.get(), "OnSoundMuteChanged"));
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(m_Manager->GetSoundPoll().interval(), 1000);
}

TEST_F(RemoteViewSettingsTest, BrightnessIsReportedInWholePercent)
{
    QSignalSpy brightness(m_Manager.get(), &TRemoteViewManager::BrightnessChanged);
    m_Manager->InitialiseDeviceState();
    EXPECT_EQ(m_Manager->GetBrightness(), int(m_Brightness.brightness()));
    emit m_Brightness.brightnessChanged(73.9);
    EXPECT_EQ(m_Manager->GetBrightness(), 73);
    ASSERT_EQ(brightness.count(), 2);
    EXPECT_EQ(brightness.at(1).at(0).toInt(), 73);
}

TEST_F(RemoteViewSettingsTest, AboutIconAndSplashScreenAreStoredAndTheIconShown)
{
    const QString path = m_Root.filePath(QStringLiteral("about.png"));
    QImage picture(12, 12, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    ASSERT_TRUE(picture.save(path));

    m_Manager->SetAboutIcon(path);
    EXPECT_EQ(m_Manager->GetAboutIcon(), path);
    EXPECT_EQ(m_Screen.GetNavigationButtonIcon(0).pixel(5, 5), qRgb(200, 10, 10));
    // A path of no file restores the standard icon; the path is kept all the same.
    const QString missing = m_Root.filePath(QStringLiteral("none.png"));
    m_Manager->SetAboutIcon(missing);
    EXPECT_EQ(m_Manager->GetAboutIcon(), missing);
    const QImage standard = m_Screen.GetNavigationButtonIcon(0);
    EXPECT_TRUE(standard.isNull() || standard.pixel(5, 5) != qRgb(200, 10, 10));

    m_Manager->SetSplashScreen(QStringLiteral("/media/usb/splash.png"));
    EXPECT_EQ(m_Manager->GetSplashScreen(), QStringLiteral("/media/usb/splash.png"));
}
