#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A console's feature set on a drive of its own, read as the console reads it at start.
class FeaturesOnADrive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        ASSERT_TRUE(TestSupport::WriteFile(m_Drive.filePath(QStringLiteral("Features.ini")),
                                           "[Features]\nAvailable=0, 2, 14, 61, 64\nEnabled=0, 14\n"
                                           "MaximiseMiniviewSoundEffect=true\n"
                                           "[Parents]\n61=64\n[Receivers]\nAvailable=3, 4\nDefault=3\n"));
    }

    // The set as a start of the console reads it from the drive.
    std::unique_ptr<TAppFeatures> Start()
    {
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        auto features = std::make_unique<TAppFeatures>(nullptr, nullptr, nullptr);
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        return features;
    }

    QTemporaryDir m_Drive;
};

TEST_F(FeaturesOnADrive, WhatTheConsoleEnablesAndDisablesHoldsAtTheNextStart)
{
    {
        std::unique_ptr<TAppFeatures> features = Start();
        QSignalSpy changes(features.get(), &TAppFeatures::FeaturesEnabledChanged);
        features->SetEnabled(EFeature(2), true);
        features->SetEnabled(EFeature(14), false);
        // Asked again for what it already is: no change to tell of.
        features->SetEnabled(EFeature(2), true);
        EXPECT_EQ(changes.count(), 2);
    }
    std::unique_ptr<TAppFeatures> next = Start();
    EXPECT_TRUE(next->IsEnabled(EFeature(0)));
    EXPECT_TRUE(next->IsEnabled(EFeature(2)));
    EXPECT_FALSE(next->IsEnabled(EFeature(14)));
    // The rest of the file is the console's as it was.
    EXPECT_TRUE(next->IsAvailable(EFeature(64)));
    EXPECT_FALSE(next->IsAvailable(EFeature(1)));
    EXPECT_EQ(next->GetDisabledParents(EFeature(61)), std::vector<EFeature> {EFeature(64)});
    EXPECT_EQ(next->GetAvailableReceivers(), (QList<int> {3, 4}));
    EXPECT_EQ(next->GetDefaultReceiver(), 3);
    EXPECT_TRUE(next->UseMaximiseMiniviewSoundEffect());
}

// One feature left on, then none: a list of one and an empty list read back as such.
TEST_F(FeaturesOnADrive, TheLastFeaturesSwitchedOffStayOff)
{
    {
        std::unique_ptr<TAppFeatures> features = Start();
        features->SetEnabled(EFeature(0), false);
    }
    {
        std::unique_ptr<TAppFeatures> features = Start();
        EXPECT_FALSE(features->IsEnabled(EFeature(0)));
        EXPECT_TRUE(features->IsEnabled(EFeature(14)));
        features->SetEnabled(EFeature(14), false);
    }
    std::unique_ptr<TAppFeatures> next = Start();
    for (int feature : {0, 2, 14, 61, 64})
        EXPECT_FALSE(next->IsEnabled(EFeature(feature))) << feature;
    next->SetEnabled(EFeature(61), true);
    EXPECT_TRUE(Start()->IsEnabled(EFeature(61)));
}

} // namespace
