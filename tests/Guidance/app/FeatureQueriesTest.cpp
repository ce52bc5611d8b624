/*
 * Checks the free feature queries, which answer from whichever TAppFeatures was last published
 * through SetAppFeatures. The fixture writes a Features.ini, builds a feature set with the
 * configuration filter from it and publishes that set. The tests then change features or the
 * controller type and compare the answers and the change signals. Both the published set and
 * ConfigManager are global pointers, so each test has to leave them null for the next.
 */
#include "FeatureQueries.h"

#include "TAppConfigurationFeatureFilter.h"
#include "TConfigManager.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

EFeature Feature(int number)
{
    return static_cast<EFeature>(number);
}

// Publishes a feature set to the query functions for the test's lifetime.
class ScopedAppFeatures
{
public:
    explicit ScopedAppFeatures(TAppFeatures *features) { SetAppFeatures(features); }
    ~ScopedAppFeatures() { SetAppFeatures(nullptr); }
};

} // namespace

TEST(FeatureQueries, WithoutAFeatureSetAnswerFalseAndEmpty)
{
    // Holds only if earlier tests in the process have withdrawn their set.
    ASSERT_EQ(GetAppFeatures(), nullptr);
    EXPECT_FALSE(IsFeatureAvailable(Feature(0)));
    EXPECT_FALSE(IsFeatureEnabled(Feature(0)));
    EXPECT_FALSE(IsFeatureVisible(Feature(0)));
    EXPECT_FALSE(IsFeatureForceEnabled(Feature(0)));
    EXPECT_TRUE(GetFeatureDisabledParents(Feature(0)).empty());
    // With no set published the call has nowhere to store the value, so the query below still
    // answers false.
    SetFeatureEnabled(Feature(0), true);
    EXPECT_FALSE(IsFeatureEnabled(Feature(0)));
}

// The console's feature set with the configuration filter, as the application builds it.
class ConsoleFeatures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Feature 61 gets the parents 64 and 0, of which only 0 starts enabled. Feature 14 is not
        // listed at all, so only the filter can bring it in. The "x" among the controllers is a
        // deliberate non-number.
        ASSERT_TRUE(TestSupport::WriteFile(m_Drive.path() + QStringLiteral("/Features.ini"),
                                           "[Features]\nAvailable=0, 2, 61, 64, 74\nEnabled=0, 74\n"
                                           "[Parents]\n61=64, 0\n"
                                           "[SteeringControllers]\nAvailable=3, 0, x, 2\n"));
        // The variable is set only while the feature set is constructed, so it does not leak into
        // other tests.
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        m_Features = std::make_unique<TAppFeatures>(nullptr, nullptr,
                                                    std::make_unique<TAppConfigurationFeatureFilter>());
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        SetAppFeatures(m_Features.get());
    }

    void TearDown() override
    {
        // Runs before the members are destroyed, so neither global is left pointing at a dead
        // object.
        SetAppFeatures(nullptr);
        ConfigManager = nullptr;
    }

    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    std::unique_ptr<TAppFeatures> m_Features;
};

TEST_F(ConsoleFeatures, ConfigurationForcesFeaturesOnceAvailable)
{
    // Before the configuration exists nothing is forced.
    EXPECT_TRUE(IsFeatureEnabled(Feature(74)));
    EXPECT_FALSE(IsFeatureEnabled(Feature(14)));

    ConfigManager = &m_Config;
    // Type 17 is the one that forces feature 14 on. It is stored before the configuration is
    // announced, so the first evaluation already sees it.
    m_Config.SetParam(EParamID(6565), 17, false);
    QSignalSpy changes(m_Features.get(), &TAppFeatures::FeaturesEnabledChanged);
    m_Features->SetConfigManagerAvailable(true);

    EXPECT_TRUE(IsFeatureForceEnabled(Feature(14)));
    EXPECT_TRUE(IsFeatureEnabled(Feature(14)));
    EXPECT_TRUE(IsFeatureAvailable(Feature(14)));
    // Work to zero cannot run without the central controller: forced off.
    EXPECT_FALSE(IsFeatureEnabled(Feature(74)));
    EXPECT_FALSE(IsFeatureAvailable(Feature(74)));
    EXPECT_FALSE(IsFeatureForceEnabled(Feature(74)));
    // Feature 14 going on and feature 74 going off are reported together in one signal.
    EXPECT_EQ(changes.count(), 1);

    // Type 2 forces nothing on, so after the refresh feature 14 falls back to its unlisted,
    // disabled state.
    m_Config.SetParam(EParamID(6565), 2, false);
    m_Features->RefreshAppConfigFeatures();
    EXPECT_FALSE(IsFeatureForceEnabled(Feature(14)));
    EXPECT_FALSE(IsFeatureEnabled(Feature(14)));
}

TEST_F(ConsoleFeatures, EnablingReportsTheFeatureAndFreesItsChildren)
{
    EXPECT_TRUE(IsFeatureAvailable(Feature(61)));
    EXPECT_FALSE(IsFeatureAvailable(Feature(1)));
    // Parent 0 is enabled and therefore not reported; 64 is the only one holding feature 61 back.
    EXPECT_EQ(GetFeatureDisabledParents(Feature(61)), std::vector<EFeature> {Feature(64)});
    EXPECT_TRUE(GetFeatureDisabledParents(Feature(2)).empty());

    QSignalSpy changes(m_Features.get(), &TAppFeatures::FeaturesEnabledChanged);
    SetFeatureEnabled(Feature(64), true);
    // The repeated call changes nothing and must not emit a second signal.
    SetFeatureEnabled(Feature(64), true);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<std::set<EFeature>>(), std::set<EFeature> {Feature(64)});
    EXPECT_TRUE(IsFeatureEnabled(Feature(64)));
    EXPECT_TRUE(GetFeatureDisabledParents(Feature(61)).empty());
}

TEST_F(ConsoleFeatures, QueriesFromSeveralThreadsWhileTheSetChanges)
{
    ConfigManager = &m_Config;
    std::atomic<bool> stop {false};
    std::atomic<int> wrongAnswers {0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                // Feature 0 never changes; feature 2 flips under the readers.
                if (!IsFeatureEnabled(Feature(0)) || !IsFeatureAvailable(Feature(0)))
                    ++wrongAnswers;
                // The answers are ignored because they depend on timing; the calls are there to
                // overlap with the writer.
                IsFeatureEnabled(Feature(2));
                GetFeatureDisabledParents(Feature(61));
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Even rounds enable and odd rounds disable. Feature 2 starts disabled, so every call is a
        // real change, and every hundredth round also rebuilds the filter's part.
        SetFeatureEnabled(Feature(2), i % 2 == 0);
        if (i % 100 == 0)
            m_Features->RefreshAppConfigFeatures();
    }
    // Has to come before the joins, as the readers loop until they see it.
    stop = true;
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(wrongAnswers, 0);
}

TEST_F(ConsoleFeatures, OffersTheListedSteeringControllersInTheirOrder)
{
    // "3, 0, x, 2" yields 3, 0, 2: the non-number is skipped and the file's order is kept, not
    // sorted.
    EXPECT_EQ(m_Features->GetAvailableSteeringControllers(), (QList<int> {3, 0, 2}));
    EXPECT_TRUE(TAppFeatures().GetAvailableSteeringControllers().isEmpty());
}
