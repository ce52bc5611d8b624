#include "TPermanentToolBar.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TPushButton.h"
#include "TSteeringManager.h"
#include "TVerdaController.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace steering_engage_touch_test {

namespace {

// A controller that is ready and engages when told, counting what it was told.
class TReadySteering : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return false; }
    void Engage() override { ++engages; }
    bool IsControllerReady() const override { return true; }
    bool IsControllerConnected() const override { return true; }
    bool GetCalibrationStatus(int, bool *) const override { return true; }
    int engages = 0;
};

// The engage button on the toolbar, wired to a steering manager of the test's own (the
// process-wide one keeps the alarm manager of the first console it met), over a receiver
// whose fix returned a given time ago. The engage state is the guidance coordinator's:
// ready once the fix has held.
class TSteeringEngageTouchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(13009), true, false);
        m_Controller.m_features = &m_Features.features;
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_steeringLinked = true;
        TGuidanceInfoProxy().SetEngageAllowed(true);
        m_Manager = std::make_unique<TSteeringManager>();
        m_ToolBar = std::make_unique<TPermanentToolBar>(nullptr);
        QObject::disconnect(m_ToolBar.get(), nullptr, TSteeringManager::Instance(), nullptr);
        QObject::connect(m_ToolBar.get(), &TPermanentToolBar::SteeringEngageToggleRequest, m_Manager.get(),
                         &TSteeringManager::OnSteeringEngageToggleRequested);
        QObject::connect(m_ToolBar.get(), &TPermanentToolBar::SteeringEngageDoubleClickToggleRequest, m_Manager.get(),
                         &TSteeringManager::OnSteeringEngageDoubleClickToggleRequested);
        QObject::connect(m_ToolBar.get(), &TPermanentToolBar::SteeringEngageUnavailableRequest, m_Manager.get(),
                         &TSteeringManager::OnSteeringEngageUnavailableRequested);
    }

    void TearDown() override
    {
        m_ToolBar.reset();
        m_Manager.reset();
        m_Controller.m_steeringAPI = nullptr;
        TGuidanceInfoProxy().SetSteeringEngageInputs(false, false);
        TGPSInfoProxy().SetGPSLost(true);
        ConfigManager = nullptr;
    }

    // The fix has held so long; the guidance coordinator's next epoch and the toolbar's
    // next tick follow.
    void FixHeldFor(qint64 ms)
    {
        TGPSInfoProxy().SetGPSLost(false, ms);
        TGuidanceInfoProxy().SetSteeringEngageInputs(false, TGPSInfoProxy().IsFixSettled());
        m_ToolBar->OnUpdateEngageIcon();
    }

    TAlarm *UnableToEngage()
    {
        for (TAlarm *alarm : m_Controller.m_alarmManager->GetRegisteredAlarms())
            if (alarm->GetAlarmDisplayString() == QLatin1String("Steering Unable To Engage") && alarm->IsAlarmTriggered())
                return alarm;
        return nullptr;
    }

    bool Answered(int engagesBefore) { return UnableToEngage() != nullptr || m_Steering.engages > engagesBefore; }

    TPushButton *Button() { return m_ToolBar->GetButton(m_ToolBar->GetEngagePosition()); }

    TConfigManager m_Config;
    ScopedFixedFeatures m_Features {{}};
    TVerdaController m_Controller;
    TReadySteering m_Steering;
    std::unique_ptr<TSteeringManager> m_Manager;
    std::unique_ptr<TPermanentToolBar> m_ToolBar;
};

} // namespace

// A touch every tenth of a second from the moment the fix returns to two seconds after it:
// while the fix has not held, the button tells a single touch from a double one, and a
// single one is answered only once the double-click interval has passed; the fix settling
// meanwhile ends that. Either way each touch is answered: refused with the alarm and its
// reason before the fix has held, engaged after.
TEST_F(TSteeringEngageTouchTest, EveryTouchAfterAFixReturnsIsAnswered)
{
    const qint64 interval = QApplication::doubleClickInterval();
    for (int tenth = 0; tenth <= 20; ++tenth) {
        const qint64 at = 100 * tenth;
        SCOPED_TRACE("touched " + std::to_string(at) + " ms after the fix returned");
        m_Manager->DisableUnableToEngageAlarm();
        TGPSInfoProxy().SetGPSLost(true);
        FixHeldFor(at);
        ASSERT_NE(Button(), nullptr);
        const bool settled = at >= TGPSInfoProxy::FixSettleTime;
        const int engages = m_Steering.engages;

        Button()->click();
        if (!settled && at + interval > TGPSInfoProxy::FixSettleTime) {
            // The fix settles before the interval has passed.
            EXPECT_FALSE(Answered(engages)) << "a single touch is told from a double one first";
            FixHeldFor(TGPSInfoProxy::FixSettleTime);
        }
        QSignalSpy single(Button(), &TPushButton::DelayedSingleClicked);
        if (!Answered(engages))
            single.wait(int(interval) + 5000);
        FixHeldFor(std::max(at, TGPSInfoProxy::FixSettleTime));

        const TAlarm *refusal = UnableToEngage();
        EXPECT_TRUE(Answered(engages)) << "a touch that does nothing";
        if (settled) {
            EXPECT_EQ(m_Steering.engages, engages + 1);
            EXPECT_EQ(refusal, nullptr);
        } else {
            EXPECT_EQ(m_Steering.engages, engages) << "a touch made before the fix held engages later";
            ASSERT_NE(refusal, nullptr);
            EXPECT_FALSE(refusal->GetAlarmLongString().isEmpty()) << "refused without a reason";
            EXPECT_TRUE(refusal->GetAutoExpand()) << "the reason kept out of sight";
        }
    }
}

} // namespace steering_engage_touch_test
