/*
 * Checks when work to zero is available by setting implement parameters and lending a feature
 * manager to a local controller. IsAvailable takes no arguments and finds the controller by
 * itself, so constructing one is enough. Each test takes the borrowed manager back before the
 * controller is destroyed.
 */
#include "FeatureManagerFixture.h"

#include "TVerdaController.h"
#include "TWorkToZeroController.h"

namespace work_to_zero_controller_test {

using WorkToZero = FeatureManagerTest;

TEST_F(WorkToZero, NeedsTheControllerAndItsFeatureManager)
{
    Set({{6565, 0}, {6564, 0}, {6571, 1}});
    EXPECT_FALSE(TWorkToZeroController::IsAvailable());
    TVerdaController controller;
    // The parameters already qualify, so only the missing feature manager keeps this false.
    EXPECT_FALSE(TWorkToZeroController::IsAvailable());
    controller.m_featureManager = m_manager.get();
    EXPECT_TRUE(TWorkToZeroController::IsAvailable());
    controller.m_featureManager = nullptr;
}

TEST_F(WorkToZero, OneRateControlledSprayerTank)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, QVariant>> params;
        bool expected;
    };
    // Each refused case departs from the first in one value, so it shows that value alone to be
    // decisive.
    const std::vector<Case> cases = {
        {"Tarkel sprayer of one tank", {{6565, 0}, {6564, 0}, {6571, 1}}, true},
        {"two tanks", {{6565, 0}, {6564, 0}, {6571, 2}}, false},
        {"spreader", {{6565, 0}, {6564, 1}, {6571, 1}}, false},
        {"without rate control", {{6565, 2}, {6564, 0}, {6571, 1}}, false},
        {"a tank without rate", {{6565, 0}, {6564, 0}, {6571, 1}, {6816, 2}}, false},
    };
    TVerdaController controller;
    controller.m_featureManager = m_manager.get();
    for (const Case &c : cases) {
        // Only the last case sets 6816; resetting it keeps the result independent of the order of
        // cases.
        Set({{6816, 0}});
        Set(c.params);
        EXPECT_EQ(TWorkToZeroController::IsAvailable(), c.expected) << c.name;
    }
    controller.m_featureManager = nullptr;
}

// Counts how often work to zero asks whether the implement's rate is controlled.
class TCountingFeatureManager : public TFeatureManager
{
public:
    using TFeatureManager::TFeatureManager;
    using TFeatureManager::IsRateControlAvailable;

    bool IsRateControlAvailable() override
    {
        ++m_asked;
        return TFeatureManager::IsRateControlAvailable();
    }

    int m_asked = 0;
};

TEST_F(WorkToZero, AsksForRateControlWhateverTheImplement)
{
    Set({{6565, 0}, {6564, 1}, {6571, 3}});
    TCountingFeatureManager manager(&m_config, nullptr, nullptr, m_features.get());
    TVerdaController controller;
    controller.m_featureManager = &manager;
    EXPECT_FALSE(TWorkToZeroController::IsAvailable());
    // The spreader with three tanks is ruled out anyway, yet the question must still be put, and
    // once only.
    EXPECT_EQ(manager.m_asked, 1);
    controller.m_featureManager = nullptr;
}

} // namespace work_to_zero_controller_test
