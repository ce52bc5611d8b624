#ifndef FUNCTIONSCONSOLE_H
#define FUNCTIONSCONSOLE_H

#include "MenuElements.h"

#include "../../UI/mapscreen/MapScreenEnvironment.h"

#include "Iso_manager.h"
#include "Isoman_tc_server.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoundaryController.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TScreenNavigator.h"
#include "TUserLogAccessor.h"
#include "Task.h"
#include "TestSupport.h"

#include <QDir>
#include <QReadLocker>
#include <QTemporaryDir>
#include <QWriteLocker>

#include <gtest/gtest.h>

// What the function objects reach on a console: the map-screen environment, an
// implement whose master switch the test sets, the job and boundary controllers and the
// GPS information with its reference at 52 N, 5 E. A task-data stack runs only when the
// test asks for it, with its task data in a file of a drive of its own.
class FunctionsConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        qputenv("AGTERM_SYSROOT", m_Drive.path().toLocal8Bit());
        UserLogAccessorPtr = &m_Log;
        m_Env.SetParam(6581, true); // the console simulates the implement
        m_Implement.CreateSimulationLogics();
        m_Env.m_Controller.m_featureManager = &m_Implement;
        SetMasterSwitch(false);
        TGPSInfoProxy().Reset();
        RegisterMenuWindows(nullptr);
    }

    void TearDown() override
    {
        TScreenNavigator::RemoveAllScreens();
        if (m_Iso) {
            m_Env.m_Controller.m_isoManager = nullptr;
            m_Iso->Stop();
            m_Iso->wait();
            m_Iso.reset();
        }
        TGPSInfoProxy().Reset();
        m_Env.m_Controller.m_featureManager = nullptr;
        m_Implement.DeleteSimulationLogics();
        UserLogAccessorPtr = nullptr;
        qunsetenv("AGTERM_SYSROOT");
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    void SetMasterSwitch(bool on)
    {
        TBaseECUDeviceLogic *device = m_Implement.GetDeviceLogic();
        ASSERT_NE(device, nullptr);
        device->SetMasterSwitchOn(on);
    }

    static void SetReferenceData(bool received)
    {
        if (!received) {
            TGPSInfoProxy().ClearReferenceData();
            return;
        }
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        TGPSInfoProxy().SetReferenceData(reference);
    }

    // The vehicle stands still at that point of the field plane (y south). Until a course
    // has come the GPS counts as moving and drops a jump, so one comes first, and the
    // first fix after that only seeds the speed.
    static void SetVehicle(float x, float y)
    {
        TGPSInfoProxy().MarkVTGReceived();
        TGPSUTMPosition utm;
        utm.LocalX = x;
        utm.LocalY = y;
        TGPSInfoProxy().SetUTMPosition(utm);
        TGPSDataEx record;
        record.FixQuality = 1;
        TGPSInfoProxy().SetGPSDataEx(record, true);
        TGPSInfoProxy().SetGPSDataEx(record, true);
    }

    void SetJobName(const QString &name)
    {
        QWriteLocker locker(&m_Env.m_JobInfo.GetLock());
        m_Env.m_JobInfo.SetJobName(name);
    }

    // Starts the task-data stack on a TASKDATA.XML of that content and hands it to the
    // controller.
    void StartTaskData(const QByteArray &xml)
    {
        m_File = m_Drive.filePath(QStringLiteral("TASKDATA/TASKDATA.XML"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_File).path()));
        ASSERT_TRUE(TestSupport::WriteFile(m_File, xml));
        m_Iso = std::make_unique<TISO_Manager>();
        m_Iso->start();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso->GetIsoManager() != nullptr; }));
        ASSERT_TRUE(m_Iso->CreateTaskData(m_File));
        m_Env.m_Controller.m_isoManager = m_Iso.get();
    }

    TC::Task_data::Elements::Client::Task_data Live() const
    {
        TC::Task_data::Elements::Client::Task_data data;
        m_Iso->GetTaskData(data);
        return data;
    }

    // The task data as the file on the drive holds it, once a save in the background has
    // written it.
    TC::Task_data::Elements::Client::Task_data Saved() const
    {
        if (m_Iso && m_Iso->GetIsoManager())
            m_Iso->GetIsoManager()->tcsrv().wait_for_save_taskdata(true);
        m_Reader = TC::Task_data::Elements::Client::Element_man::create();
        return m_Reader.load_from_xml(m_File.toUtf8()) ? m_Reader.get_client_root()
                                                        : TC::Task_data::Elements::Client::Task_data();
    }

    TUserLogAccessor m_Log;
    QTemporaryDir m_Drive;
    QString m_File;
    TMapScreenEnvironment m_Env;
    TFeatureManager m_Implement {&m_Env.m_Config, nullptr, nullptr, nullptr};
    TJobController m_Jobs {nullptr};
    TBoundaryController m_Boundaries {nullptr};
    std::unique_ptr<TISO_Manager> m_Iso;
    mutable TC::Task_data::Elements::Client::Element_man m_Reader;
};

#endif
