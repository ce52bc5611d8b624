/*
 * Checks the three questions the controller answers before work starts: whether the implement is
 * calibrated, whether its control interfaces are ready and whether the fans turn fast enough. The
 * fixture builds a real controller and then swaps its feature manager for a fake, so each answer
 * depends on the numbered parameters in m_Config and on the interfaces a test creates. A test sets
 * parameters, prepares channels, booms or sensors through Fake(), and then asks the controller.
 * Missing interfaces are looked up as null, which is itself one of the situations tested.
 */
#include "ControllerConsole.h"

#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TBaseECUWheelSensor.h"
#include "TFeatureManager.h"

#include <functional>
#include <map>

namespace {

// Interfaces that count how often they are asked whether they are ready.
class TCountedBoom : public TBaseECULogic
{
public:
    using TBaseECULogic::TBaseECULogic;
    bool IsReady() const override
    {
        // The answer still comes from the base class, so counting does not alter the result. The
        // counter is mutable because IsReady is const.
        ++m_asked;
        return TBaseECULogic::IsReady();
    }
    mutable int m_asked = 0;
};

class TCountedChannel : public TBaseECURateLogic
{
public:
    using TBaseECURateLogic::TBaseECURateLogic;
    bool IsReady() const override
    {
        ++m_asked;
        return TBaseECURateLogic::IsReady();
    }
    mutable int m_asked = 0;
};

// The implement's interfaces as the test sets them up: a channel or boom exists once the
// test asks for it; the wheel sensor and the seeder logic only when the test adds them.
class TFakeFeatureManager : public TFeatureManager
{
public:
    explicit TFakeFeatureManager(TConfigManager *config)
        : TFeatureManager(config, nullptr, nullptr, nullptr)
    {
    }

    // The lookup never creates anything: an index the test has not asked for through Boom or
    // Channel gives null, which stands for an implement without that interface.
    TBaseECULogic *GetECULogic(int boom) override { return Find(m_booms, boom); }
    TBaseECURateLogic *GetRateLogic(int channel) override { return Find(m_channels, channel); }
    TBaseECUWheelSensor *GetWheelSensor() override { return m_wheelSensor.get(); }
    TBaseECUSeederDeviceLogic *GetSeederDeviceLogic() override { return m_seeder.get(); }
    int GetRateChannelCount() override { return m_rateChannelCount; }

    // Creates the boom on first use and returns the same one afterwards. The fake keeps ownership,
    // and the reference stays valid while others are added, until the fake is replaced.
    TCountedBoom &Boom(int boom)
    {
        auto &slot = m_booms[boom];
        if (!slot)
            slot = std::make_unique<TCountedBoom>(boom);
        return *slot;
    }
    TCountedChannel &Channel(int channel)
    {
        auto &slot = m_channels[channel];
        if (!slot)
            slot = std::make_unique<TCountedChannel>(channel);
        return *slot;
    }

    std::unique_ptr<TBaseECUWheelSensor> m_wheelSensor;
    std::unique_ptr<TBaseECUSeederDeviceLogic> m_seeder;
    // Set by hand and not derived from m_channels, so a test can have a channel 8 or 9 while the
    // count says 1 or 0.
    int m_rateChannelCount = 0;

private:
    template <typename T>
    static T *Find(std::map<int, std::unique_ptr<T>> &items, int index)
    {
        const auto found = items.find(index);
        return found != items.end() ? found->second.get() : nullptr;
    }

    std::map<int, std::unique_ptr<TCountedBoom>> m_booms;
    std::map<int, std::unique_ptr<TCountedChannel>> m_channels;
};

using TParams = std::map<int, QVariant>;

} // namespace

class TVerdaControllerImplementChecks : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(EParamID(6572), 0, false);
        TVerdaController &controller = Build({0});
        // The swap comes after Build, so the controller starts up with its own manager. That
        // pointer is kept because the controller must have it back before it is torn down.
        m_Own = controller.m_featureManager;
        m_Fake = std::make_unique<TFakeFeatureManager>(&m_Config);
        controller.m_featureManager = m_Fake.get();
    }

    void TearDown() override
    {
        // The order matters: the controller gets its own manager back, the base teardown runs, and
        // only then is the fake freed. The check covers a SetUp that ended before a controller
        // existed.
        if (m_Controller)
            m_Controller->m_featureManager = m_Own;
        ControllerConsole::TearDown();
        m_Fake.reset();
    }

    // Parameters not named here keep their values, so a test can change one setting between two
    // questions and leave the rest in place.
    void Set(const TParams &params)
    {
        for (const auto &param : params)
            m_Config.SetParam(EParamID(param.first), param.second, false);
    }

    // The parameters read as unset again, and the implement has no interfaces.
    void Forget(const TParams &params)
    {
        for (const auto &param : params)
            m_Config.SetParam(EParamID(param.first), QVariant(), false);
        // The assignment destroys the old fake while the controller still points to it, so the
        // next line has to follow before the controller is used again. References obtained earlier
        // from Fake(), Boom() or Channel() are invalid from here on.
        m_Fake = std::make_unique<TFakeFeatureManager>(&m_Config);
        m_Controller->m_featureManager = m_Fake.get();
    }

    TVerdaController &Controller() { return *m_Controller; }
    TFakeFeatureManager &Fake() { return *m_Fake; }

    TFeatureManager *m_Own = nullptr;
    std::unique_ptr<TFakeFeatureManager> m_Fake;
};

namespace {

// The implement kind and its controller; 6565 = 0 is the makers' section/rate ECU, whose
// sprayer and spreader rates the console's channels control.
const TParams Sprayer {{6564, 0}, {6565, 0}};
const TParams Spreader {{6564, 1}, {6565, 0}};
const TParams Seeder {{6564, 4}, {6565, 3}};

// The base is taken by value, so the shared constants stay unchanged. Where both maps hold the
// same key, the value from the second one wins.
TParams With(TParams base, const TParams &more)
{
    for (const auto &param : more)
        base[param.first] = param.second;
    return base;
}

// One row of the calibration table: the parameters to set, a function that equips the fresh fake,
// and the expected answer. The text names the row in a failure report.
struct SCalibrationCase
{
    const char *what;
    TParams params;
    std::function<void(TFakeFeatureManager &)> interfaces;
    bool calibrated;
};

void NoInterfaces(TFakeFeatureManager &)
{
}

void WheelSensor(TFakeFeatureManager &fake)
{
    fake.m_wheelSensor = std::make_unique<TBaseECUWheelSensor>();
}

// An override on this single channel is enough for the whole implement: the rows using it expect a
// calibrated result although channel values or the wheel factor are lacking.
void OverriddenChannel0(TFakeFeatureManager &fake)
{
    fake.Channel(0).SetReadinessOverridden(true);
    fake.m_rateChannelCount = 1;
}

} // namespace

// Sprayers are judged by their channels, spreaders by their bins and seeders by their tanks, while
// planters fail and partner controllers pass without any values. For a spreader, a free channel 1
// makes the bin values irrelevant, but a held one does not. For a seeder, a disabled tank is
// skipped, whereas an enabled one beyond the tank count fails even with its first value set.
TEST_F(TVerdaControllerImplementChecks, CalibrationFollowsTheImplementKindAndItsValues)
{
    // Switches the wheel sensor on with a factor of zero. Sprayer rows fail on this only if a
    // sensor interface exists; the seeder row fails even without one.
    const TParams wheelSpeedUncalibrated {{6517, 1}, {6497, 0.0}};
    // Values per channel or bin lie side by side, and the groups are 9 apart: first values from
    // 7136, second from 7145, third from 7154, fourth from 7163. Bin 1 with four values thus needs
    // 7137, 7146, 7155 and 7164. In the row where the second channel fails, 7136 is set for
    // channel 0 but 7137 is not. With type 1 the selector decides how many are needed: 0 asks for
    // none, 2 for the first two, 3 for all three.
    const SCalibrationCase cases[] = {
        {"sprayer without tanks", With(Sprayer, {{6571, 0}}), NoInterfaces, true},
        {"sprayer without tanks, wheel sensor uncalibrated", With(Sprayer, With({{6571, 0}}, wheelSpeedUncalibrated)),
         WheelSensor, false},
        {"wheel factor asked only with a sensor interface", With(Sprayer, With({{6571, 0}}, wheelSpeedUncalibrated)),
         NoInterfaces, true},
        {"wheel sensor calibrated", With(Sprayer, {{6571, 0}, {6517, 1}, {6497, 1.5}}), WheelSensor, true},
        {"type 0 channel without its first value", With(Sprayer, {{6571, 1}, {6816, 0}}), NoInterfaces, false},
        {"type 0 channel with its first value", With(Sprayer, {{6571, 1}, {6816, 0}, {7136, 2.0}}), NoInterfaces,
         true},
        {"second channel fails", With(Sprayer, {{6571, 2}, {7136, 2.0}}), NoInterfaces, false},
        {"type 1 selector 3 without the third value",
         With(Sprayer, {{6571, 1}, {6816, 1}, {7352, 3}, {7136, 1}, {7145, 1}, {7154, 0}}), NoInterfaces, false},
        {"type 1 selector 3 with all three",
         With(Sprayer, {{6571, 1}, {6816, 1}, {7352, 3}, {7136, 1}, {7145, 1}, {7154, 1}}), NoInterfaces, true},
        {"type 1 selector 2 needs the second", With(Sprayer, {{6571, 1}, {6816, 1}, {7352, 2}, {7136, 1}}),
         NoInterfaces, false},
        {"type 1 selector 0 needs none", With(Sprayer, {{6571, 1}, {6816, 1}, {7352, 0}}), NoInterfaces, true},
        {"control mode 1 needs its value", With(Sprayer, {{6571, 1}, {7766, 1}, {7136, 1}}), NoInterfaces, false},
        {"control mode 3 with its value", With(Sprayer, {{6571, 1}, {7766, 3}, {7775, 4}, {7136, 1}}), NoInterfaces,
         true},
        {"control mode 5 asks nothing", With(Sprayer, {{6571, 1}, {7766, 5}, {7136, 1}}), NoInterfaces, true},
        {"an override passes uncalibrated channels", With(Sprayer, {{6571, 1}}), OverriddenChannel0, true},
        {"an override passes an uncalibrated wheel sensor", With(Sprayer, With({{6571, 1}}, wheelSpeedUncalibrated)),
         [](TFakeFeatureManager &fake) {
             // Both are needed here: without the sensor interface a sprayer's wheel factor is not
             // asked about, and the row would pass without the override doing anything.
             OverriddenChannel0(fake);
             WheelSensor(fake);
         },
         true},
        {"spreader: first values only", With(Spreader, {{12186, 2}, {7136, 1}, {7137, 1}}), NoInterfaces, true},
        {"spreader: a bin without its first value", With(Spreader, {{12186, 2}, {7136, 1}}), NoInterfaces, false},
        {"spreader four values: both settings zero",
         With(Spreader, {{12186, 1}, {12281, true}, {7136, 1}, {7145, 1}, {7154, 1}, {7163, 1}}), NoInterfaces,
         false},
        {"spreader four values: a fourth-only bin and a full bin",
         With(Spreader, {{12186, 2}, {12281, true}, {12351, 1}, {12352, true}, {7163, 1}, {7137, 1}, {7146, 1},
                         {7155, 1}, {7164, 1}}),
         NoInterfaces, true},
        {"spreader four values: a full bin lacking one",
         With(Spreader, {{12186, 1}, {12281, true}, {12347, 1}, {7136, 1}, {7145, 1}, {7154, 1}}), NoInterfaces,
         false},
        {"spreader: a free channel skips the bins", With(Spreader, {{12186, 2}, {6574, 1}}),
         [](TFakeFeatureManager &fake) { fake.Channel(1); }, true},
        {"spreader: a held channel leaves it to the bins", With(Spreader, {{12186, 2}, {6574, 1}}),
         [](TFakeFeatureManager &fake) { fake.Channel(1).SetStatus({false, false, true}); }, false},
        {"seeder: an enabled calibrated tank", With(Seeder, {{6834, true}, {9182, 1}, {7136, 3}}),
         [](TFakeFeatureManager &fake) { fake.m_rateChannelCount = 1; }, true},
        {"seeder: an enabled tank beyond the tank count", With(Seeder, {{6834, true}, {9182, 0}, {7136, 3}}),
         [](TFakeFeatureManager &fake) { fake.m_rateChannelCount = 1; }, false},
        {"seeder: a disabled uncalibrated tank", With(Seeder, {{6834, false}}),
         [](TFakeFeatureManager &fake) { fake.m_rateChannelCount = 1; }, true},
        {"seeder: type 7 needs its control-mode value",
         With(Seeder, {{6834, true}, {9182, 1}, {7136, 3}, {6816, 7}, {7766, 4}}),
         [](TFakeFeatureManager &fake) { fake.m_rateChannelCount = 1; }, false},
        {"seeder: the wheel factor without a sensor interface", With(Seeder, wheelSpeedUncalibrated), NoInterfaces,
         false},
        {"seeder: an override passes the wheel factor", With(Seeder, wheelSpeedUncalibrated), OverriddenChannel0,
         true},
        {"planter", {{6564, 3}, {6565, 0}}, NoInterfaces, false},
        {"other implement", {{6564, 2}, {6565, 0}}, NoInterfaces, false},
        {"a partner controller", {{6564, 2}, {6565, 5}}, NoInterfaces, true},
        {"a harvester", {{6564, 6}, {6565, 17}}, NoInterfaces, true},
    };
    for (const SCalibrationCase &test : cases) {
        SCOPED_TRACE(test.what);
        Set(test.params);
        test.interfaces(Fake());
        EXPECT_EQ(Controller().IsImplementCalibrated(), test.calibrated);
        // Unsetting this row's own keys is enough, because the interface functions change only the
        // fake. Without it, a value such as 7136 would leak into later rows that expect it to be
        // missing.
        Forget(test.params);
    }
}

// Channel 0 alone already makes the answer false, yet booms 0 and 2 must still be asked once, so
// the check may not stop at the first failure. Channel 1 and boom 1 are also not ready, but one is
// disabled and the other is of type 3.
TEST_F(TVerdaControllerImplementChecks, EveryInterfaceThatCountsIsAskedEvenAfterOneFailed)
{
    Set({{6565, 0}, {6571, 2}, {6834, true}, {6835, false}, {6572, 3}, {6433, 0}, {6434, 3}, {6435, 0}});
    Fake().Channel(0).SetReady(false);
    Fake().Channel(1).SetReady(false);
    // The call is made only to create the boom; otherwise the lookup would return null and there
    // would be nothing to count.
    Fake().Boom(0);
    Fake().Boom(1).SetReady(false);
    Fake().Boom(2);
    EXPECT_FALSE(Controller().AreControlInterfacesReady());
    EXPECT_EQ(Fake().Channel(0).m_asked, 1);
    EXPECT_EQ(Fake().Channel(1).m_asked, 0) << "a disabled tank is not asked";
    EXPECT_EQ(Fake().Boom(0).m_asked, 1);
    EXPECT_EQ(Fake().Boom(1).m_asked, 0) << "a boom of type 3 has no interface to ask";
    EXPECT_EQ(Fake().Boom(2).m_asked, 1);

    // Channel 1 and boom 1 are still not ready, so a true answer now proves that they are left
    // out.
    Fake().Channel(0).SetReady(true);
    EXPECT_TRUE(Controller().AreControlInterfacesReady()) << "the disabled tank and the type-3 boom do not count";
}

TEST_F(TVerdaControllerImplementChecks, TheSecondChannelGroupCountsWhenItIsAskedFor)
{
    // The first group is empty (6571 is 0), so channel 9 of the second group alone decides the
    // answer.
    Set({{6565, 3}, {6571, 0}, {9580, true}, {9588, true}, {9589, 2}});
    Fake().Channel(9).SetReady(false);
    EXPECT_FALSE(Controller().AreControlInterfacesReady());
    Set({{9588, false}});
    EXPECT_TRUE(Controller().AreControlInterfacesReady());
    // Controllers that the console does not drive itself are never held back.
    Set({{9588, true}, {6565, 2}});
    EXPECT_TRUE(Controller().AreControlInterfacesReady());
    // Only the first of the three questions reached channel 9. It stayed not ready throughout, so
    // the later true answers come from the group being switched off and from the other controller
    // kind.
    EXPECT_EQ(Fake().Channel(9).m_asked, 1);
}

TEST_F(TVerdaControllerImplementChecks, MonitoredFansMustTurnAtTheStartSpeed)
{
    // The start speed is 500 and there are two fans, of which only fan 1 is monitored. Fan 0
    // stands still throughout and must not matter.
    Set(With(Seeder, {{9631, 500.0}, {9183, 2}, {9448, false}, {9449, true}}));
    Fake().m_rateChannelCount = 1;
    Fake().m_seeder = std::make_unique<TBaseECUSeederDeviceLogic>();
    Fake().m_seeder->SetFanSpeed(0, 0.0);
    Fake().m_seeder->SetFanSpeed(1, 499.0);
    EXPECT_FALSE(Controller().IsFanSpeedSufficient());
    // The limit is inclusive: 499 is too slow, exactly 500 is enough.
    Fake().m_seeder->SetFanSpeed(1, 500.0);
    EXPECT_TRUE(Controller().IsFanSpeedSufficient()) << "fan 0 is not monitored";

    // The monitored fan is stopped again, so only the override can make the next answer true. It
    // counts although channel 8 lies beyond the rate channel count of 1.
    Fake().m_seeder->SetFanSpeed(1, 0.0);
    Fake().Channel(8).SetReadinessOverridden(true);
    EXPECT_TRUE(Controller().IsFanSpeedSufficient()) << "channel 8's override counts too";
    // The override is withdrawn so that it cannot explain the two answers that follow.
    Fake().Channel(8).SetReadinessOverridden(false);
    Set({{9631, 0.0}});
    EXPECT_TRUE(Controller().IsFanSpeedSufficient()) << "no start speed, nothing to wait for";
    // The start speed is put back, leaving the missing seeder logic as the only reason for a true
    // answer.
    Set({{9631, 500.0}});
    Fake().m_seeder.reset();
    EXPECT_TRUE(Controller().IsFanSpeedSufficient()) << "without seeder logic no fan is measured";
}
