/*
 * Runs tables of cases through two static coordinator functions: one lists the limit modes that
 * features and variant allow, the other accepts a requested mode or replaces it. The fixture lends
 * its own configuration to the global pointer and clears the shared job afterwards; each row sets
 * up its features first.
 */
#include "TASCCoordinator.h"

#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "FeatureNumbers.h"

#include <QWriteLocker>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int ImplementDepthFeature = 72;

class TASCCoordinatorLimitModeTest : public ::testing::Test
{
protected:
    // The global points at a member of the fixture, so TearDown has to clear it before that member
    // is destroyed.
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override
    {
        SetJob(QString(), 0.0f);
        ConfigManager = nullptr;
    }

    static void SetJob(const QString &name, float headlandSwaths)
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetJobName(name);
        JobInfoPtr->SetHeadlandWidth(headlandSwaths);
    }

    TConfigManager m_Config;
};

} // namespace

TEST_F(TASCCoordinatorLimitModeTest, SupportedModesFollowTheFeaturesAndTheVariantWithTheFallbackFirst)
{
    // The headland feature puts 3 in front, variant 1 adds 2 at the end, and the depth feature
    // removes 0 only together with variant 1: both features with variant 1 give {3, 1, 2}.
    const struct
    {
        std::set<int> features;
        int variant;
        QList<int> modes;
    } cases[] = {
        {{}, 0, {0, 1}},
        {{}, 1, {0, 1, 2}},
        {{HeadlandFeature}, 0, {3, 0, 1}},
        {{HeadlandFeature}, 1, {3, 0, 1, 2}},
        {{ImplementDepthFeature}, 0, {0, 1}},
        {{ImplementDepthFeature}, 1, {1, 2}},
        {{HeadlandFeature, ImplementDepthFeature}, 1, {3, 1, 2}},
    };
    for (const auto &c : cases) {
        ScopedFixedFeatures features(c.features);
        // Filled beforehand, so that appending instead of replacing would fail the comparison.
        QList<int> modes {7, 7};
        TASCCoordinator::GetSupportedLimitModes(c.variant, modes);
        EXPECT_EQ(modes, c.modes) << "features " << c.features.size() << " variant " << c.variant;
    }
}

TEST_F(TASCCoordinatorLimitModeTest, RequestedModesAreCheckedAndReplacedByTheFallback)
{
    const QString field = QStringLiteral("North field");
    // A refused mode normally becomes the first supported one: with {1, 2} supported, 0 becomes 1.
    // -1 and 5 pass unchanged although not in the list. With a job loaded and 0 headland swaths, a
    // refused 3 gives 0 instead.
    const struct
    {
        std::set<int> features;
        int variant;
        // Set apart from the job's own name: in the last row only this one is filled, and a width
        // of 0 does not get mode 3 refused.
        QString jobParam;
        QString jobName;
        float headlandSwaths;
        int mode;
        bool valid;
        int result;
        const char *message;
    } cases[] = {
        {{}, 0, {}, {}, 0.0f, -1, true, -1, ""},
        {{}, 0, {}, {}, 0.0f, 1, true, 1, ""},
        {{HeadlandFeature}, 0, {}, {}, 0.0f, 2, false, 3, "Safety Zone is not supported."},
        {{ImplementDepthFeature}, 1, {}, {}, 0.0f, 0, false, 1, "Unlimited is not supported."},
        {{HeadlandFeature, ImplementDepthFeature}, 1, {}, {}, 0.0f, 0, false, 3, "Unlimited is not supported."},
        {{ImplementDepthFeature}, 1, {}, {}, 0.0f, 1, true, 1, ""},
        {{}, 0, field, field, 1.0f, 3, false, 0, "Headland is not supported."},
        {{}, 0, {}, {}, 0.0f, 2, false, 0, "Safety Zone is not supported."},
        // The fallback is not checked again.
        {{HeadlandFeature}, 0, {}, {}, 0.0f, 3, false, 3, "Cannot limit to headland when no job is loaded."},
        {{HeadlandFeature}, 0, field, field, 0.0f, 3, false, 0, "Cannot limit to headland when headland is disabled."},
        {{HeadlandFeature}, 0, field, field, 2.0f, 5, true, 5, ""},
        {{HeadlandFeature}, 0, field, {}, 0.0f, 3, true, 3, ""},
    };
    for (const auto &c : cases) {
        ScopedFixedFeatures features(c.features);
        m_Config.SetParam(EParamID(6564), c.variant, false);
        m_Config.SetParam(EParamID(12700), c.jobParam, false);
        SetJob(c.jobName, c.headlandSwaths);

        // Values no row expects, so an output left untouched shows up; an accepted mode must also
        // empty the message.
        int result = 99;
        QString message = QStringLiteral("stale");
        EXPECT_EQ(TASCCoordinator::ValidateLimitMode(c.mode, &result, &message), c.valid) << c.mode << c.message;
        EXPECT_EQ(result, c.result) << c.mode << c.message;
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.mode;

        // The message is optional and must not affect the verdict or the resulting mode.
        int withoutMessage = 99;
        EXPECT_EQ(TASCCoordinator::ValidateLimitMode(c.mode, &withoutMessage, nullptr), c.valid);
        EXPECT_EQ(withoutMessage, c.result);
    }
}
