/*
 * Finds the MMI device, connects to it and turns its buttons and knob into Qt key events. Enabling
 * starts the device thread and a discovery; each detection timeout then either repeats the
 * discovery or builds the connection and the button logic on it. From then on key and knob signals
 * come in from the button logic, and backlight commands go out through it. On the way down the
 * thread ends before the objects it may be using are deleted.
 */
#include "TMMIManager.h"

#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TISO_Manager.h"
#include "TMMIButtonLogic.h"
#include "TMMIThread.h"
#include "TMMI_JIN_Client.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

constexpr int MMIFeature = 44;
constexpr int BacklightOnParam = 14480;
constexpr int MMIClientIndex = 2;
constexpr int NotFoundTroubleCode = 20024;
constexpr int MinimumBrightness = 5;

// Qt keys of the decoder's key ids 0-5.
constexpr int KeyOfButton[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_Enter};

} // namespace

TMMIManager::TMMIManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features)
    : m_iso(iso)
    , m_alarms(alarms)
    , m_features(features)
{
}

TMMIManager::~TMMIManager()
{
    Stop();
}

void TMMIManager::Start()
{
    const bool enabled = m_features && m_features->IsEnabled(EFeature(MMIFeature));
    if (m_started)
        return;
    m_started = true;
    if (!m_detectionTimer)
        m_detectionTimer = new QTimer(this);
    if (!m_knobTimer)
        m_knobTimer = new QTimer(this);
    if (!m_notFoundAlarm)
        CreateNotFoundAlarm();
    connect(m_detectionTimer, &QTimer::timeout, this, &TMMIManager::OnMMIDetectionTimeout, Qt::UniqueConnection);
    connect(m_knobTimer, &QTimer::timeout, this, &TMMIManager::OnRotaryKnobDeltaTimeout, Qt::UniqueConnection);
    // The timers must exist and be connected by now: StartDetection goes on without a missing
    // timer, and the discovery's result would never be collected.
    SetEnabled(enabled);
    // Can follow SetEnabled because detection answers only through the timer, so
    // OnMMIDetectionTimeout already finds this value.
    m_backlightOn = ConfigManager && ConfigManager->GetParam(EParamID(BacklightOnParam)).toBool();
}

void TMMIManager::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_detectionTimer)
        m_detectionTimer->stop();
    StopDeviceThread();
    delete m_buttonLogic;
    m_buttonLogic = nullptr;
    delete m_connection;
    m_connection = nullptr;
}

void TMMIManager::SetEnabled(bool on)
{
    if (on && !m_enabled) {
        CreateDeviceThread();
        StartDetection();
    } else if (!on && m_enabled) {
        if (m_detectionTimer)
            m_detectionTimer->stop();
        if (m_connection) {
            // The device thread may be reading the port right now: it ends first, then
            // the port, the decoder and the connection go.
            StopDeviceThread();
            if (TMMI_JIN_Client *client = Client())
                client->DeletePort(m_deviceName);
            delete m_buttonLogic;
            m_buttonLogic = nullptr;
            delete m_connection;
            m_connection = nullptr;
        }
    }
    m_enabled = on;
    m_notFoundRaised = false;
}

TMMI_JIN_Client *TMMIManager::Client() const
{
    return m_iso ? dynamic_cast<TMMI_JIN_Client *>(m_iso->GetJINClient(MMIClientIndex)) : nullptr;
}

void TMMIManager::CreateDeviceThread()
{
    // Disabling during detection, before there is a connection, leaves the thread running;
    // enabling again then uses it.
    if (m_thread)
        return;
    m_thread = new TMMIThread;
    m_thread->SetName(QStringLiteral("TMMIThread"));
    m_thread->start(QThread::InheritPriority);
}

void TMMIManager::StartDetection()
{
    if (TMMI_JIN_Client *client = Client())
        client->StartDiscovery(TMMI_JIN_Client::MMIDeviceKind);
    if (m_detectionTimer)
        m_detectionTimer->start(DetectionIntervalMs);
}

void TMMIManager::StopDeviceThread()
{
    if (!m_thread)
        return;
    // quit only asks the event loop to end; wait is needed because deleting a running QThread
    // aborts the program.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TMMIManager::OnMMIDetectionTimeout()
{
    m_detectionTimer->stop();
    if (!m_enabled)
        return;
    TMMI_JIN_Client *client = Client();
    const QStringList names = client ? client->FinishDiscovery(TMMI_JIN_Client::MMIDeviceKind) : QStringList();
    // No client looks the same as no device. Detection goes on round after round, but
    // m_notFoundRaised lets only the first failure raise the alarm; a later success deactivates
    // it.
    if (names.isEmpty()) {
        if (!m_notFoundRaised) {
            m_notFoundRaised = true;
            if (m_alarms)
                m_alarms->ActivateAlarm(m_notFoundAlarm);
        }
        StartDetection();
        return;
    }
    CreateConnection(names.first());
    m_buttonLogic = new TMMIButtonLogic(m_connection, m_thread, m_alarms, m_features);
    connect(m_buttonLogic, &TMMIButtonLogic::ButtonPressed, this, &TMMIManager::OnButtonPressed);
    connect(m_buttonLogic, &TMMIButtonLogic::ButtonReleased, this, &TMMIManager::OnButtonReleased);
    connect(m_buttonLogic, &TMMIButtonLogic::RotaryKnobDelta, this, &TMMIManager::OnRotaryKnobDelta);
    // Enabled only after its signals are connected, so that no key action goes unheard.
    m_buttonLogic->SetEnabled(true);
    if (m_alarms)
        m_alarms->DeactivateAlarm(m_notFoundAlarm);
    // Until now SetBacklightLevel had no button logic to send through, so the stored setting is
    // applied here.
    SetBacklightOn(m_backlightOn);
}

void TMMIManager::CreateConnection(const QString &deviceName)
{
    m_deviceName = deviceName;
    TMMI_JIN_Client *client = Client();
    TPort *port = client ? client->CreatePort(deviceName, m_thread) : nullptr;
    m_connection = port ? new TConnection(port, port) : nullptr;
}

void TMMIManager::SendKey(int type, int key)
{
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack. It goes to this object, not to the widget with the focus.
    QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier, QString(), false, 1);
    QCoreApplication::sendEvent(this, &event);
}

void TMMIManager::OnButtonPressed(int key)
{
    emit MMIButtonPressed(key);
    // The signal carries any ID, a key event only 0 to 5: ID 3 becomes F4, while ID 6 sends no
    // key.
    if (key >= 0 && key < int(std::size(KeyOfButton)))
        SendKey(QEvent::KeyPress, KeyOfButton[key]);
}

void TMMIManager::OnButtonReleased(int key)
{
    emit MMIButtonReleased(key);
    if (key >= 0 && key < int(std::size(KeyOfButton)))
        SendKey(QEvent::KeyRelease, KeyOfButton[key]);
}

void TMMIManager::OnRotaryKnobDelta(int delta)
{
    emit MMIRotaryKnobDelta(delta);
    // Steps add up with their sign, so turning back cancels what is still waiting. A delta of 3
    // with the timer idle sends Key_Down at once and leaves 2, which the next two timeouts send.
    m_pendingKnobSteps += delta;
    if (m_knobTimer && !m_knobTimer->isActive())
        OnRotaryKnobDeltaTimeout();
}

// One key press per knob step, the first at once and then one every 50 ms, so that
// the screens can follow a fast turn.
void TMMIManager::OnRotaryKnobDeltaTimeout()
{
    if (m_pendingKnobSteps > 0) {
        SendKey(QEvent::KeyPress, Qt::Key_Down);
        --m_pendingKnobSteps;
    } else if (m_pendingKnobSteps < 0) {
        SendKey(QEvent::KeyPress, Qt::Key_Up);
        ++m_pendingKnobSteps;
    }
    if (!m_knobTimer)
        return;
    if (m_pendingKnobSteps != 0) {
        if (!m_knobTimer->isActive())
            m_knobTimer->start(KnobStepIntervalMs);
    } else {
        m_knobTimer->stop();
    }
}

void TMMIManager::SetBacklightOn(bool on)
{
    m_backlightOn = on;
    // Off sends 0 but keeps m_brightness for the next switching on.
    SetBrightnessPercent(on ? m_brightness : 0);
}

void TMMIManager::OnBrightnessChanged(double brightness)
{
    // A brightness of 3.7 becomes 3 and is raised to 5, so only switching the backlight off asks
    // for 0 percent.
    m_brightness = std::max(int(brightness), MinimumBrightness);
    if (m_backlightOn)
        SetBrightnessPercent(m_brightness);
}

void TMMIManager::SetBrightnessPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // Multiplying first matters in integer arithmetic: percent / 100 would be 0 for every value
    // below 100.
    SetBacklightLevel(percent * MaxBacklightLevel / 100);
}

void TMMIManager::SetBacklightLevel(int level)
{
    // Without button logic or a ready link the level is dropped, not queued.
    if (!m_buttonLogic || !m_iso || !m_iso->IsLinkReady(TMMI_JIN_Client::MMIDeviceKind))
        return;
    m_buttonLogic->SendCommand(static_cast<unsigned char>(std::clamp(level, 0, MaxBacklightLevel)));
}

void TMMIManager::CreateNotFoundAlarm()
{
    // QT_TRANSLATE_NOOP only marks the text for the translation files; it is handed over
    // untranslated.
    m_notFoundAlarm = TMMIButtonLogic::CreateMMIAlarm(QT_TRANSLATE_NOOP("TAlarm", "%1 device not found"),
                                                      NotFoundTroubleCode, m_alarms, m_features);
}
