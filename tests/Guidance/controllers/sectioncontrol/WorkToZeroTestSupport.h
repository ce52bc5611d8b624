/*
 * Fixture that gives the work-to-zero controller a complete, controllable environment. SetUp
 * publishes the config, log and job objects through their globals, hooks features and one rate
 * channel into the main controller, then loads a field and sets fix, areas and parameters. A test
 * changes one input through Set, SetFix, SetArea or the channel's present flag and reads the
 * outcome with Requested. The work-to-zero controller is a singleton that outlives each test, so
 * TearDown has to switch it off and put the globals back.
 */
#ifndef WORKTOZEROTESTSUPPORT_H
#define WORKTOZEROTESTSUPPORT_H

#include "SectionControlTestSupport.h"
#include "TBaseECURateLogic.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TWorkToZeroController.h"

#include <QTemporaryDir>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <utility>

// A feature manager of one simulated product channel.
class TOneChannelFeatures : public TFeatureManager
{
public:
    TOneChannelFeatures(TConfigManager *config, TAppFeatures *features)
        : TFeatureManager(config, nullptr, nullptr, features)
    {
    }
    // Clearing present makes channel 0 answer null while the channel count stays 1, which imitates
    // a configured channel whose logic is gone.
    TBaseECURateLogic *GetRateLogic(int channel) override { return channel == 0 && present ? &rate : nullptr; }
    int GetRateChannelCount() override { return 1; }

    TBaseECURateLogic rate {0};
    bool present = true;
};

// Work to zero over a loaded job with a square field boundary, a GPS fix, one channel
// and a field of one hectare still to be worked; no reserve.
class WorkToZeroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_PreviousJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
        m_Controller.m_featureManager = &m_FeatureManager;
        m_Controller.m_features = &m_Features;
        // The process keeps the unit abbreviations once a test has read them: here the
        // rates are bare numbers, as before any test read them, and the process's come
        // back after.
        for (int unit = 0; unit < TUnitAbbreviations::UnitCount; ++unit)
            m_Abbreviations[unit] = std::exchange(TUnitAbbreviations::UnitAbbreviations[unit], QString());
        // A failed assertion leaves SetUp at once, but TearDown still runs. The job pointer and
        // the abbreviations must therefore be saved before this point, or TearDown would restore
        // empty values.
        ASSERT_TRUE(SectionControlTest::LoadSquareField(m_Boundary, m_Folder.path(), 100.0f));
        TSystemSettingsProxy().SetActiveJobFolder(m_Folder.filePath("Job"));
        m_Controller.SetJobActiveFlag(true);
        SetFix(4);
        SetArea(10000.0f, 0.0f);
        for (int id = 14372; id <= 14378; ++id)
            Set(id, 0);
        Set(6888, 0.0);
        Set(7005, 1.0);
    }
    void TearDown() override
    {
        // Comes first, while the config, the job and the feature manager are still in place for
        // the controller to use.
        Controller()->OnSetActive(false);
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_features = nullptr;
        JobInfoPtr = m_PreviousJobInfo;
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        for (int unit = 0; unit < TUnitAbbreviations::UnitCount; ++unit)
            TUnitAbbreviations::UnitAbbreviations[unit] = m_Abbreviations[unit];
    }

    static TWorkToZeroController *Controller() { return TWorkToZeroController::Instance(); }
    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    static void SetFix(int quality)
    {
        TGPSDataEx record;
        record.FixQuality = quality;
        TGPSInfoProxy().SetGPSDataEx(record, true);
    }
    void SetArea(float boundary, float covered)
    {
        // One write lock spans both areas, so a reader that takes the lock cannot see a new
        // boundary area with an old covered area.
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetBoundaryArea(boundary);
        m_JobInfo.SetCoveredArea(0, covered);
    }
    TBaseECURateLogic &Rate() { return m_FeatureManager.rate; }
    float Requested() { return Rate().GetChannelStatus(0).RequestedRate; }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TFixedFeatures m_Features {{74}};
    // Takes the addresses of m_Config and m_Features, so both must be declared above it.
    TOneChannelFeatures m_FeatureManager {&m_Config, &m_Features};
    TVerdaController m_Controller;
    TBoundaryController m_Boundary {nullptr};
    TJobInfo m_JobInfo;
    QString m_Abbreviations[TUnitAbbreviations::UnitCount];
    TJobInfo *m_PreviousJobInfo = nullptr;
    QTemporaryDir m_Folder;
};

#endif
