/*
 * Switches a console built with chosen features into and out of task data mode and checks what
 * moves with the mode: the feature pair, the CFF root, the active task and the client, farm and
 * field names. Switching on copies the names aside and switching off writes that copy back, so the
 * test of switching off has to switch on first. The configuration store, the settings and a signal
 * spy show the results.
 */
#include "ControllerConsole.h"

#include "TISO_Manager.h"
#include "TTaskDataHelper.h"

#include <QFile>
#include <QSignalSpy>

namespace verda_controller_task_data_mode_test {

namespace {

constexpr EFeature TaskDataFeature = EFeature(61);
constexpr EFeature ReplacedFeature = EFeature(30);

class TVerdaControllerTaskDataMode : public ControllerConsole
{
protected:
    void TearDown() override
    {
        // Switching on leaves the root set, and it is not tied to one proxy object, so it is
        // emptied here lest the next test start with it.
        TSystemSettingsProxy().SetCFFRoot(QString());
        ControllerConsole::TearDown();
    }

    void SetNames(const QString &client, const QString &farm, const QString &field)
    {
        m_Config.SetParam(EParamID(12713), client, false);
        m_Config.SetParam(EParamID(12714), farm, false);
        m_Config.SetParam(EParamID(12715), field, false);
    }

    // Reads three consecutive ids: 12713 gives the names in use (12713 to 12715), 12718 the saved
    // copy (12718 to 12720).
    QStringList Names(int first) const
    {
        return {m_Config.GetParam(EParamID(first)).toString(), m_Config.GetParam(EParamID(first + 1)).toString(),
                m_Config.GetParam(EParamID(first + 2)).toString()};
    }
};

} // namespace

TEST_F(TVerdaControllerTaskDataMode, SwitchingOnSavesTheNamesAndServesANewTaskDataFile)
{
    TVerdaController &controller = Build({30, 61}, {30});
    SetNames(QStringLiteral("Smith"), QStringLiteral("Hill"), QStringLiteral("North"));
    // A task other than 0 is active first, so the 0 read after the switch shows that it was
    // cleared.
    m_Config.SetParam(EParamID(15617), 12, false);
    ASSERT_TRUE(TTaskDataHelper::GetInternalTaskDataXmlPath().isNull());
    QSignalSpy changed(&controller, &TVerdaController::TaskDataModeChanged);

    controller.SetTaskDataMode(true);
    EXPECT_EQ(m_Config.GetParam(EParamID(15617)).toInt(), 0);
    EXPECT_EQ(Names(12718), QStringList({"Smith", "Hill", "North"}));
    EXPECT_TRUE(m_Features->IsEnabled(TaskDataFeature));
    EXPECT_FALSE(m_Features->IsEnabled(ReplacedFeature));
    EXPECT_EQ(TSystemSettingsProxy().GetCFFRoot(), TSystemSettings::TaskDataCffParentDir);
    // The missing file was made before the task controller was given it.
    const QString file = TTaskDataHelper::GetInternalTaskDataXmlPath();
    ASSERT_FALSE(file.isNull());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(controller.m_isoManager->GetTaskDataPath(), file);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
}

TEST_F(TVerdaControllerTaskDataMode, SwitchingOnWhileOnOnlyClearsTheActiveTask)
{
    TVerdaController &controller = Build({61}, {61});
    SetNames(QStringLiteral("Smith"), QStringLiteral("Hill"), QStringLiteral("North"));
    m_Config.SetParam(EParamID(15617), 12, false);
    QSignalSpy changed(&controller, &TVerdaController::TaskDataModeChanged);
    controller.SetTaskDataMode(true);
    EXPECT_EQ(m_Config.GetParam(EParamID(15617)).toInt(), 0);
    EXPECT_EQ(changed.count(), 0);
    // No copy is saved this time: with the mode on, the names in use may be a task's and would
    // overwrite the console's own.
    EXPECT_FALSE(m_Config.HasParam(EParamID(12718)));
}

TEST_F(TVerdaControllerTaskDataMode, SwitchingOffBringsTheConsoleOwnNamesBack)
{
    TVerdaController &controller = Build({30, 61}, {30});
    SetNames(QStringLiteral("Smith"), QStringLiteral("Hill"), QStringLiteral("North"));
    controller.SetTaskDataMode(true);
    SetNames(QStringLiteral("TC client"), QStringLiteral("TC farm"), QStringLiteral("TC field"));
    // Connected after the switch on, so the one signal counted is that of the switch off.
    QSignalSpy changed(&controller, &TVerdaController::TaskDataModeChanged);

    controller.SetTaskDataMode(false);
    EXPECT_FALSE(m_Features->IsEnabled(TaskDataFeature));
    EXPECT_TRUE(TSystemSettingsProxy().GetCFFRoot().isEmpty());
    EXPECT_EQ(Names(12713), QStringList({"Smith", "Hill", "North"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());
}

} // namespace verda_controller_task_data_mode_test
