#include "TRemoteViewManager.h"

namespace {

constexpr int StartIntervalMs = 2000;
constexpr int ValidationIntervalMs = 2000;
constexpr int DeepValidationIntervalMs = 300000;
constexpr int SoundPollIntervalMs = 1000;

} // namespace

TRemoteViewManager::TRemoteViewManager(TMMIFunctionManager *, TMMIManager *, TAppFeatures *)
{
    qRegisterMetaType<QImage>("QImage");
    connect(&m_ValidationTimer, &QTimer::timeout, this, &TRemoteViewManager::OnValidationTimeout);
    connect(&m_DeepValidationTimer, &QTimer::timeout, this, &TRemoteViewManager::OnDeepValidationTimeout);
    connect(&m_StartTimer, &QTimer::timeout, this, &TRemoteViewManager::OnStartTimeout);
    connect(&m_SoundPoll, &QTimer::timeout, this, &TRemoteViewManager::OnSoundMuteChanged);
}

void TRemoteViewManager::SetOnRoad(bool onRoad)
{
    if (m_OnRoad == onRoad)
        return;
    m_OnRoad = onRoad;
    emit OnRoadChanged(onRoad);
}

void TRemoteViewManager::InitialiseDeviceState()
{
    m_SoundPoll.start(SoundPollIntervalMs);
}

void TRemoteViewManager::Start()
{
    for (const SRemoteViewApplication &application : qAsConst(m_Applications))
        emit RemoteViewStart(application.uid, application.position);
    m_Started = true;
    for (int index = 0; index < m_Applications.size(); ++index) {
        if (m_Applications[index].size != 0)
            SetViewSize(index, m_Applications[index].size);
    }
    m_StartTimer.start(StartIntervalMs);
    m_ValidationTimer.start(ValidationIntervalMs);
    m_DeepValidationTimer.start(DeepValidationIntervalMs);
}

bool TRemoteViewManager::HasDashboardView(int index) const
{
    return IsIndex(index) && m_Applications[index].hasDashboard;
}

bool TRemoteViewManager::HasMiniView(int index) const
{
    return IsIndex(index) && m_Applications[index].hasMiniView;
}

bool TRemoteViewManager::HasFullView(int index) const
{
    return IsIndex(index) && m_Applications[index].hasFullView;
}

void TRemoteViewManager::SetViewSize(int index, int size)
{
    if (!IsIndex(index))
        return;
    emit ClearAllToolTips(index);
    m_Applications[index].size = size;
    if (m_Started)
        emit RemoteViewResize(m_Applications[index].uid, size);
}

int TRemoteViewManager::GetViewSize(int index) const
{
    return IsIndex(index) ? m_Applications[index].size : 0;
}

void TRemoteViewManager::RestartApplication(int index)
{
    if (!IsIndex(index))
        return;
    const SRemoteViewApplication &application = m_Applications[index];
    emit RemoteViewStart(application.uid, application.position);
    if (application.size != 0)
        SetViewSize(index, application.size);
}

void TRemoteViewManager::OnStartTimeout()
{
    // The start is repeated until the application has answered with all four.
    for (int index = 0; index < m_Applications.size(); ++index) {
        const SRemoteViewApplication &application = m_Applications[index];
        if (!(application.titleSet && application.iconSet && application.tooltipSet && application.resizeComplete))
            RestartApplication(index);
    }
}

// No validation manager checks the applications' programs yet.
void TRemoteViewManager::OnValidationTimeout()
{
}

void TRemoteViewManager::OnDeepValidationTimeout()
{
}

void TRemoteViewManager::OnSoundMuteChanged()
{
    // The main screen has no sound device whose mute state could change.
}
