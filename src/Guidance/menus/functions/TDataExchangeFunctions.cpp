#include "TDataExchangeFunctions.h"

#include "TCommonJobFunctions.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TJobExportFailedMessage.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"

#include <QPixmap>

namespace {

constexpr int ExportTaskDataScreen = 189;
constexpr int ExportReady = 12;
constexpr int NoTaskSelected = 3;

} // namespace

TDataExchangeFunctions::TDataExchangeFunctions() = default;

bool TDataExchangeFunctions::ExportJob(int destination, bool showError)
{
    const int target = JobControllerPtr ? JobControllerPtr->GetExportTarget(destination != 0) : 0;
    if (target == ExportReady)
        // The export actions window belongs to the data-exchange screens, which report
        // the outcome through the two signals.
        return true;
    if (showError)
        TCommonJobFunctions::ShowNotPermitted(TJobExportFailedMessage::GetText(target));
    return false;
}

int TDataExchangeFunctions::ExportTaskReport()
{
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
    if (!VerdaControllerPtr || !VerdaControllerPtr->IsTaskDataEnabled() || !iso)
        return ExportReady;
    if (!iso->GetSelectedTask().valid())
        return NoTaskSelected;
    if (TWindow *window = TScreenNavigator::GetScreen(ExportTaskDataScreen))
        window->ShowWindow(false);
    return ExportReady;
}
