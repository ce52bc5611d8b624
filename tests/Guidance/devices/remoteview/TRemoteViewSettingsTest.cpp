/*
 * Checks how the manager reads, changes and reports the console's backlight, touch, sound,
 * brightness and pictures. The manager reaches the loudspeaker through the main screen and the
 * brightness controller through the central controller, both global pointers that the fixtures set
 * before making it and clear after destroying it. InitialiseDeviceState reads the starting values,
 * and later changes come back as signals that the tests count. The first fixture has no console
 * behind its controller, while the second runs a console service on a private bus and so can
 * really switch the backlight.
 */
#include "ConsoleSystemService.h"
#include "PrivateBus.h"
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

// GoogleTest names a suite after its fixture class, so this must stay spelt like the class further
// down.
constexpr char BacklightSuite[] = "RemoteViewBacklightTest";
const QString Backlight = QStringLiteral("display/backlight");
// The value is inverted: true means the backlight is suspended, false that it is on.
const QString BacklightPower = QStringLiteral("display/backlight/power");

// The program reaches the system bus through one connection, made on first use: the
// private bus stands for it before any test of the executable touches it.
::testing::Environment *const Environment =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QLatin1String(BacklightSuite)}));

// The console's settings as one application (uid 1) reads and changes them: the main
// screen's loudspeaker, the central controller's brightness controller.
class RemoteViewSettingsTest : public RemoteViewFixture
{
protected:
    // The globals are set first, so that the manager finds the screen and the controller from the
    // moment it is made.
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
    // The manager is destroyed while the globals still point at live objects. They are then
    // cleared, because the objects are members of this fixture and would leave dangling pointers
    // for the next test.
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
    // Taking the entry out empties the spy, so the next count starts from zero again.
    EXPECT_EQ(options.takeFirst(), Options(true, true, true));

    m_Manager->SetDeviceOptions(true, false, true);
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.takeFirst(), Options(true, false, true));
    EXPECT_FALSE(m_Manager->IsTouchScreenEnabled());
    m_Manager->SetDeviceOptions(true, false, true);
    // Setting the values that already hold raises no signal.
    EXPECT_EQ(options.count(), 0);

    // Sound off mutes the loudspeaker; the controller, which reaches no console here,
    // refuses the backlight switch, and the sound change is told all the same.
    m_Manager->SetDeviceOptions(false, true, false);
    ASSERT_EQ(options.count(), 1);
    // Touch comes back on and sound goes off in a single signal, while the backlight stays true.
    EXPECT_EQ(options.takeFirst(), Options(true, true, false));
    EXPECT_TRUE(m_Sound.IsMuted());
}

TEST_F(RemoteViewSettingsTest, AMuteChangeElsewhereIsReportedWithinASecond)
{
    m_Manager->InitialiseDeviceState();
    // The spy is made after the initial report, so it counts only what the mute change causes.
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
    // The controller's level is a fraction and is cut, not rounded, to a whole number: 73.9
    // becomes 73.
    EXPECT_EQ(m_Manager->GetBrightness(), int(m_Brightness.brightness()));
    emit m_Brightness.brightnessChanged(73.9);
    EXPECT_EQ(m_Manager->GetBrightness(), 73);
    // One report came from InitialiseDeviceState and one from the controller's signal.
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
    // PNG keeps colours exactly, so the pixel can be compared for equality.
    EXPECT_EQ(m_Screen.GetNavigationButtonIcon(0).pixel(5, 5), qRgb(200, 10, 10));
    // A path of no file restores the standard icon; the path is kept all the same.
    const QString missing = m_Root.filePath(QStringLiteral("none.png"));
    m_Manager->SetAboutIcon(missing);
    EXPECT_EQ(m_Manager->GetAboutIcon(), missing);
    const QImage standard = m_Screen.GetNavigationButtonIcon(0);
    // The standard icon may be empty here; what matters is that the red picture has gone.
    EXPECT_TRUE(standard.isNull() || standard.pixel(5, 5) != qRgb(200, 10, 10));

    m_Manager->SetSplashScreen(QStringLiteral("/media/usb/splash.png"));
    EXPECT_EQ(m_Manager->GetSplashScreen(), QStringLiteral("/media/usb/splash.png"));
}

namespace {

// The manager with the central controller's brightness controller on a console whose
// backlight is on at level 50.
class RemoteViewBacklightTest : public RemoteViewFixture
{
protected:
    // The console gets its values before the controller is made, so the controller meets a lit
    // backlight at level 50 from the start.
    void SetUp() override
    {
        RemoteViewFixture::SetUp();
        ASSERT_FALSE(SystemBusEnvironment::Address().isEmpty());
        m_Console = std::make_unique<ConsoleSystemService>(SystemBusEnvironment::Address());
        ASSERT_TRUE(m_Console->IsValid());
        m_Console->SetDeviceValue(Backlight, 50.0);
        m_Console->SetDeviceValue(BacklightPower, false);
        m_Brightness = std::make_unique<TBrightnessController>();
        m_Controller.m_brightnessController = m_Brightness.get();
        VerdaControllerPtr = &m_Controller;
        m_Manager = std::make_unique<TRemoteViewManager>(nullptr, nullptr, nullptr);
    }
    // Goes backwards through the setup: the manager, the pointers, the controller and last the
    // console it talks to. GoogleTest runs this even after a failed assertion in SetUp, and
    // resetting a pointer still empty does nothing.
    void TearDown() override
    {
        m_Manager.reset();
        m_Controller.m_brightnessController = nullptr;
        VerdaControllerPtr = nullptr;
        m_Brightness.reset();
        m_Console.reset();
        RemoteViewFixture::TearDown();
    }
    static QList<QVariant> Options(bool backlight, bool touch, bool sound) { return {backlight, touch, sound}; }
    // Counts how often the console was asked for one method on the backlight's power device; each
    // comparison adds 0 or 1.
    int CallsOf(const char *member) const
    {
        int calls = 0;
        for (const auto &call : m_Console->DeviceCalls(BacklightPower))
            calls += call.first == QLatin1String(member);
        return calls;
    }

    std::unique_ptr<ConsoleSystemService> m_Console;
    std::unique_ptr<TBrightnessController> m_Brightness;
    TVerdaController m_Controller;
    std::unique_ptr<TRemoteViewManager> m_Manager;
};

} // namespace

TEST_F(RemoteViewBacklightTest, TheBacklightSwitchGoesThroughTheControllerAndComesBack)
{
    m_Manager->InitialiseDeviceState();
    ASSERT_TRUE(m_Manager->IsBacklightEnabled());
    QSignalSpy options(m_Manager.get(), &TRemoteViewManager::DeviceOptionsChanged);
    // Backlight and touch change together while sound is passed back as it stands, so a separate
    // report for touch would show up as a second signal.
    m_Manager->SetDeviceOptions(false, false, m_Manager->IsSoundEnabled());
    EXPECT_EQ(CallsOf("suspend"), 1);
    // The wait accepts more than one signal, so that a doubled report fails the next check instead
    // of running into the time limit.
    ASSERT_TRUE(WaitUntil([&] { return options.count() >= 1; }));
    EXPECT_EQ(options.count(), 1) << "the controller's report tells all three";
    EXPECT_EQ(options.at(0), Options(false, false, m_Manager->IsSoundEnabled()));
    EXPECT_FALSE(m_Manager->IsBacklightEnabled());
    EXPECT_TRUE(m_Console->DeviceValue(BacklightPower).toBool()) << "the console's backlight is suspended";

    // The console's own switch is reported the same way.
    m_Brightness->SetBacklightEnabled(true);
    EXPECT_EQ(CallsOf("resume"), 1);
    ASSERT_EQ(options.count(), 2);
    EXPECT_TRUE(options.at(1).at(0).toBool());
}

// The console's value changes after the controller was made in SetUp, so the manager must not rely
// on the state of that moment.
TEST_F(RemoteViewBacklightTest, ABacklightTheConsoleKeepsOffIsReadAtStart)
{
    m_Console->SetDeviceValue(BacklightPower, true);
    m_Manager->InitialiseDeviceState();
    EXPECT_FALSE(m_Manager->IsBacklightEnabled());
}

TEST_F(RemoteViewBacklightTest, BrightnessSetByAnApplicationIsTheControllersManualLevel)
{
    m_Manager->InitialiseDeviceState();
    QSignalSpy brightness(m_Manager.get(), &TRemoteViewManager::BrightnessChanged);
    m_Manager->SetBrightness(37);
    EXPECT_EQ(m_Brightness->GetMode(), TBrightnessController::Manual);
    // The level starts at 50 and may pass through others on its way, so the test waits for 37 and
    // looks only at the last signal.
    ASSERT_TRUE(WaitUntil([&] { return m_Manager->GetBrightness() == 37; }));
    ASSERT_FALSE(brightness.isEmpty());
    EXPECT_EQ(brightness.last().at(0).toInt(), 37);
    // The console's level is a floating-point number and is compared by its whole part.
    EXPECT_EQ(int(m_Console->DeviceValue(Backlight).toDouble()), 37);
}
