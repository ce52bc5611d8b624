/*
 * Runs a small state machine that waits for the ISOBUS link, starts ECU detection and ends in
 * Detected or Failed. Start, Reset, the controller's and feature manager's signals and the timers
 * all become events for HandleEvent, which ignores an event that does not fit the current state.
 * SetState writes the matching implement parameters on entering either end state and then emits
 * StateChanged. Reset is needed before another Start has an effect.
 */
#include "TAutoImplementDetector.h"

#include "SetupShared.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QTimer>

namespace {

constexpr int ISOManagerWaitMilliseconds = 10000;
constexpr int DetectionDelayMilliseconds = 500;
// The ISOBUS manager's link to the makers' section/rate ECU.
constexpr int SectionRateECULink = 0;

struct SWrite
{
    int param;
    QVariant value;
};

void Write(std::initializer_list<SWrite> writes)
{
    // Without a configuration manager nothing is written, but the state change in SetState still
    // goes ahead.
    if (!ConfigManager)
        return;
    for (const SWrite &write : writes)
        ConfigManager->SetParam(EParamID(write.param), write.value, true);
}

} // namespace

// Signals are connected only to a controller that exists at this moment. Several new ECUs are
// handled like a failed detection, since the default implement needs exactly one.
TAutoImplementDetector::TAutoImplementDetector()
    : m_isoManagerRestartTimer(new QTimer(this))
{
    m_isoManagerRestartTimer->setSingleShot(true);
    m_isoManagerRestartTimer->setInterval(ISOManagerWaitMilliseconds);
    if (TVerdaController *controller = VerdaControllerPtr) {
        connect(controller, &TVerdaController::ISOManagerReady, this, &TAutoImplementDetector::OnISOManagerReady);
        if (TFeatureManager *features = controller->GetFeatureManager()) {
            connect(features, qOverload<QString>(&TFeatureManager::ECUDetected), this,
                    &TAutoImplementDetector::OnECUDetected);
            connect(features, &TFeatureManager::ECUDetectionFailed, this,
                    &TAutoImplementDetector::OnECUDetectionFailed);
            connect(features, &TFeatureManager::MultipleNewECUsDetected, this,
                    &TAutoImplementDetector::OnECUDetectionFailed);
        }
    }
    connect(m_isoManagerRestartTimer, &QTimer::timeout, this, &TAutoImplementDetector::OnISOManagerRestartTimeout);
}

void TAutoImplementDetector::Start()
{
    HandleEvent(EventStart);
}

void TAutoImplementDetector::Reset()
{
    HandleEvent(EventReset);
}

void TAutoImplementDetector::HandleEvent(int event)
{
    switch (m_state) {
    case Idle:
        if (event == EventStart) {
            // The state changes before the link is started, so that an event raised during that
            // call already finds WaitISOManager.
            SetState(WaitISOManager);
            StartISOManager();
        }
        break;
    case WaitISOManager:
    case Detecting:
        if (event == EventDetectionStarted && m_state == WaitISOManager) {
            SetState(Detecting);
        } else if (event == EventECUDetected && m_state == Detecting) {
            SetState(Detected);
        } else if (event == EventFailed) {
            SetState(Failed);
        } else if (event == EventReset) {
            // Stopping the timer keeps the time-out of this run from failing a later one.
            m_isoManagerRestartTimer->stop();
            // Passing through Failed writes the fallback implement and tells listeners, so they
            // see two changes: Failed, then Idle.
            SetState(Failed);
            m_newECUISOName.clear();
            SetState(Idle);
        }
        break;
    case Detected:
    case Failed:
        if (event == EventReset) {
            m_newECUISOName.clear();
            SetState(Idle);
        }
        break;
    }
}

// The link is restarted when it is missing, used at once when its name is claimed, and
// started otherwise; the manager's ready list or the time-out decides what follows.
void TAutoImplementDetector::StartISOManager()
{
    TVerdaController *controller = VerdaControllerPtr;
    if (controller && controller->IsIsoControlInterfaceMissing(SectionRateECULink)) {
        // Earlier detection results are dropped before the link restarts, so the new run does not
        // build on them.
        if (TFeatureManager *features = controller->GetFeatureManager())
            features->ResetDetectionResults();
        controller->RestartIsoManager(SectionRateECULink);
        m_isoManagerRestartTimer->start();
    } else if (controller && controller->IsoManagerQuery(SectionRateECULink)) {
        // The link is already usable, so no ready list is awaited and the 10 s timer stays off.
        QTimer::singleShot(DetectionDelayMilliseconds, this, &TAutoImplementDetector::StartECUDetection);
    } else {
        if (TISO_Manager *iso = controller ? controller->GetISOManager() : nullptr)
            iso->StartEcuLink(SectionRateECULink);
        m_isoManagerRestartTimer->start();
    }
}

void TAutoImplementDetector::OnISOManagerReady(const QList<int> &ecuReadyList)
{
    m_isoManagerRestartTimer->stop();
    // A ready list without link 0 ends the run as failed at once; it does not wait for another
    // list.
    if (ecuReadyList.contains(SectionRateECULink))
        QTimer::singleShot(DetectionDelayMilliseconds, this, &TAutoImplementDetector::StartECUDetection);
    else
        HandleEvent(EventFailed);
}

void TAutoImplementDetector::OnISOManagerRestartTimeout()
{
    HandleEvent(EventFailed);
}

void TAutoImplementDetector::StartECUDetection()
{
    // Detecting must be entered before detection is switched on: an ECU reported while still in
    // WaitISOManager would be ignored.
    HandleEvent(EventDetectionStarted);
    if (TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr)
        features->SetDetectionMode(SectionRateECULink, false);
}

void TAutoImplementDetector::OnECUDetected(const QString &newECUISOName)
{
    // Stored before the event, because entering Detected writes this name to parameter 6807.
    m_newECUISOName = newECUISOName;
    HandleEvent(EventECUDetected);
}

void TAutoImplementDetector::OnECUDetectionFailed()
{
    HandleEvent(EventFailed);
}

void TAutoImplementDetector::SetState(DetectorState state)
{
    // Entering the current state again writes nothing and emits nothing.
    if (state == m_state)
        return;
    if (state == Detected) {
        EnsureImplementProfilePath();
        Write({{6578, 2},
               {6580, 0},
               {6564, 0},
               {6565, 0},
               {6571, 1},
               {6816, 0},
               {6825, QStringLiteral("ECU 1")},
               {6807, m_newECUISOName},
               {6563, 1},
               {6574, 0},
               {6575, 0}});
    } else if (state == Failed) {
        EnsureImplementProfilePath();
        Write({{6578, 2}, {6580, 1}, {6564, 0}, {6565, 2}, {6439, 200}});
    }
    // Set after the writes and before the signal: a StateChanged listener finds the parameters
    // written and GetState already giving the new state.
    m_state = state;
    emit StateChanged(state);
}

// The writes land in the active implement's profile.
void TAutoImplementDetector::EnsureImplementProfilePath()
{
    if (ConfigManager && ConfigManager->GetProfilePath(ImplementProfile).isEmpty())
        ConfigManager->SetProfilePath(ImplementProfile, TSystemSettingsProxy().GetActiveImplementPath());
}
