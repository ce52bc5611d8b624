/*
 * Runs an ISO manager thread beside a plain controller and checks that loading a job for four
 * empty names deselects the current task, blanks the stored names and leaves no active job.
 */
#include "ControllerConsole.h"

#include "TISO_Manager.h"
#include "TTaskDataHelper.h"
#include "Task.h"
#include "TestSupport.h"

// Making a client, farm, field and job current goes through the ISO manager's task
// selection and the controller's active names.
class TVerdaControllerClientFarmField : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Iso.start();
        // GetIsoManager can still answer null just after start, so the test waits until the thread
        // has it ready.
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
        m_Light.m_isoManager = &m_Iso;
        for (int id : {12713, 12714, 12715})
            m_Config.SetParam(EParamID(id), QStringLiteral("old"), false);
        m_Config.SetParam(EParamID(12700), QStringLiteral("Spring"), false);
    }
    void TearDown() override
    {
        // m_Iso is declared after m_Light and so destroyed first; clearing the pointer keeps the
        // controller from holding a dead manager. The thread is then stopped and waited for before
        // its object goes.
        m_Light.m_isoManager = nullptr;
        m_Iso.Stop();
        m_Iso.wait();
        ControllerConsole::TearDown();
    }

    TVerdaController m_Light;
    TISO_Manager m_Iso;
};

TEST_F(TVerdaControllerClientFarmField, FourEmptyNamesDeselectTheTaskAndLoadNoJob)
{
    // In task-data mode the controller itself leaves the task selected.
    m_Light.m_features = Features({}, {61});
    const TC::Task_data::Elements::Client::Task task(QStringLiteral("Spring"));
    m_Iso.SelectTask(task);
    ASSERT_EQ(m_Iso.GetSelectedTask(), task);

    TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
    EXPECT_FALSE(m_Iso.GetSelectedTask().valid());
    for (int id : {12713, 12714, 12715, 12700})
        EXPECT_TRUE(m_Config.GetParam(EParamID(id)).toString().isEmpty()) << id;
    EXPECT_TRUE(TSystemSettingsProxy().GetActiveJob().isEmpty());
    m_Light.m_features = nullptr;
}
