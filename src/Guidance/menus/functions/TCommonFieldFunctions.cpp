/*
 * Carries out shared field actions, each of which first checks whether it is allowed and reports a
 * refusal through its return value and the reason text. A missing window does not count as a
 * refusal.
 */
#include "TCommonFieldFunctions.h"

#include "MenuFunctionsShared.h"
#include "TBoundaryController.h"
#include "TFlagPointScreen.h"
#include "TGPSInfoProxy.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"

namespace {

constexpr int FlagPointScreen = 36;

} // namespace

TCommonFieldFunctions::TCommonFieldFunctions(TBoundaryController *boundaries)
    : m_Boundaries(boundaries)
{
}

bool TCommonFieldFunctions::NewFlagPoint(QString *reason)
{
    const TGPSInfoProxy gps;
    if (!gps.IsReferenceDataReceived() || gps.IsGPSLost() || !VerdaControllerPtr) {
        static const QString noGPS = tr("New Flag Points can only be set when GPS data is available.");
        SetReason(reason, noGPS);
        return false;
    }
    // The point is stored before any window opens.
    const int id = VerdaControllerPtr->NewFlagPoint();
    // Without a matching screen the point stays stored and the call still succeeds.
    if (auto *window = dynamic_cast<TFlagPointScreen *>(TScreenNavigator::GetScreen(FlagPointScreen)))
        window->ShowToAddFlagPoint(id);
    SetReason(reason, QString());
    return true;
}

bool TCommonFieldFunctions::IsBoundaryRecordingIdle(QString *reason)
{
    // States 0 and 1 count as recording. Without a boundary controller the value is 2, so the
    // answer is idle.
    const unsigned state = m_Boundaries ? unsigned(m_Boundaries->GetRecordingState()) : 2u;
    if (state <= 1u) {
        static const QString recording = tr("Operation not permitted. Boundary recording is in progress.");
        SetReason(reason, recording);
        return false;
    }
    SetReason(reason, QString());
    return true;
}

bool TCommonFieldFunctions::ShowBoundaryOffsetWindow(QString *reason)
{
    // The check has already written the reason, either the refusal or an empty text.
    if (!IsBoundaryRecordingIdle(reason))
        return false;
    if (TWindow *window = TScreenNavigator::GetScreen(BoundaryOffsetScreen))
        window->ShowWindow(false);
    return true;
}
