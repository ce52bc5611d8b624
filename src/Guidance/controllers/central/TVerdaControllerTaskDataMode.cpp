#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TAppFeatures.h"
#include "TISO_Manager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"

using namespace VerdaControllerShared;

namespace {

constexpr EFeature ReplacedByTaskDataFeature = EFeature(30);
// The active client, farm and field, and where they wait while the task data names them.
constexpr EParamID ActiveNameParams[] = {EParamID(12713), EParamID(12714), EParamID(12715)};
constexpr EParamID SavedNameParams[] = {EParamID(12718), EParamID(12719), EParamID(12720)};

} // namespace

void TVerdaController::SetTaskDataMode(bool on)
{
    ConsoleSetParam(ActiveTaskParam, 0);
    if (!m_features || m_features->IsEnabled(TaskDataFeature) == on)
        return;
    if (on) {
        for (int i = 0; i < 3; ++i)
            ConsoleSetParam(SavedNameParams[i], ConsoleParam(ActiveNameParams[i]).toString());
        m_features->SetEnabled(ReplacedByTaskDataFeature, false);
        StoreActiveData();
        TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
        TSystemSettingsProxy().SetCFFRoot(TSystemSettings::TaskDataCffParentDir);
        m_features->SetEnabled(TaskDataFeature, true);
        if (TTaskDataHelper::GetInternalTaskDataXmlPath().isNull())
            TTaskDataHelper::CreateInternalTaskDataFile();
        if (m_isoManager)
            m_isoManager->CreateTaskData(TTaskDataHelper::GetInternalTaskDataXmlPath());
    } else {
        if (m_isoManager) {
            m_isoManager->StopTask();
            m_isoManager->SaveTaskData(true);
        }
        m_features->SetEnabled(TaskDataFeature, false);
        TSystemSettingsProxy().SetCFFRoot(QString());
        TTaskDataHelper::LoadJobForClientFarmField(ConsoleParam(SavedNameParams[0]).toString(),
                                                   ConsoleParam(SavedNameParams[1]).toString(),
                                                   ConsoleParam(SavedNameParams[2]).toString(), QString(), false);
    }
    InvalidateControlInterfaces();
    emit TaskDataModeChanged(on);
}
