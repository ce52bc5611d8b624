#include "TCommonFieldFunctions.h"

#include "TBoundaryController.h"
#include "TGPSInfoProxy.h"
#include "TScreenNavigator.h"

namespace {

constexpr int BoundaryOffsetScreen = 35;
constexpr int FlagPointScreen = 36;

} // namespace

TCommonFieldFunctions::TCommonFieldFunctions(TBoundaryController *boundaries)
    : m_Boundaries(boundaries)
{
}

bool TCommonFieldFunctions::CheckBoundaryNotRecording(QString *reason) const
{
    if (m_Boundaries && m_Boundaries->GetRecordingState() == TBoundaryController::Recording) {
        if (reason)
            *reason = tr("Operation not permitted. Boundary recording is in progress.");
        return false;
    }
    return true;
}

bool TCommonFieldFunctions::SetBoundaryOffset(QString *reason)
{
    if (!CheckBoundaryNotRecording(reason))
        return false;
    if (TWindow *window = TScreenNavigator::GetScreen(BoundaryOffsetScreen))
        window->ShowWindow(false);
    return true;
}

bool TCommonFieldFunctions::NewFlagPoint(QString *reason)
{
    if (TGPSInfoProxy().IsGPSLost()) {
        if (reason)
            *reason = tr("New Flag Points can only be set when GPS data is available.");
        return false;
    }
    if (TWindow *window = TScreenNavigator::GetScreen(FlagPointScreen))
        window->ShowWindow(false);
    return true;
}
