#ifndef SEEDERLOGICFIXTURE_H
#define SEEDERLOGICFIXTURE_H

#include "SetupPageFixture.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TInformation.h"
#include "TJobInfo.h"

#include <QWriteLocker>

// The seeder's own logic, which counts the settings changes it is told of.
class TRecordingSeederLogic : public TBaseECUSeederDeviceLogic
{
public:
    void SettingsChanged() override { ++settingsChanged; }
    int settingsChanged = 0;
};

// A seeder implement logic: the implement's outputs by function and the seeder's logic.
class TSeederImplement : public TRecordingImplement
{
public:
    using TRecordingImplement::TRecordingImplement;
    TBaseECUSeederDeviceLogic *GetSeederDeviceLogic() override { return withSeeder ? &seeder : nullptr; }

    // The implement offers the outputs for the function, named "Output n".
    void Offer(int function, const QList<int> &outputs)
    {
        device.SetSettingValues(function, outputs);
        for (int output : outputs)
            device.SetSettingValueName(function, output, QStringLiteral("Output %1").arg(output));
    }

    TRecordingSeederLogic seeder;
    bool withSeeder = true;
};

// A seeder's set-up page on a console with the seeder's logic and a job record.
class SeederPageTest : public SetupPageTest
{
protected:
    void SetUp() override
    {
        SetupPageTest::SetUp();
        m_Controller.m_featureManager = &m_Seeder;
        JobInfoPtr = &m_Job;
    }
    void TearDown() override
    {
        JobInfoPtr = m_ProcessJobInfo;
        SetupPageTest::TearDown();
    }
    void SetJob(const QString &name, bool inProgress)
    {
        QWriteLocker lock(&m_Job.GetLock());
        m_Job.SetJobName(name);
        m_Job.SetJobInProgress(inProgress);
    }
    void SetAll(std::initializer_list<std::pair<int, QVariant>> params)
    {
        for (const auto &param : params)
            Set(param.first, param.second);
    }

    TSeederImplement m_Seeder {&m_Config};
    TJobInfo m_Job;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
};

#endif
