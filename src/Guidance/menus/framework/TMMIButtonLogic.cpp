/*
 * Decodes status frames into key and knob signals and watches for silence. After Connect, each
 * frame that m_Comms announces reaches OnMMIDataAvailable, which passes it through SetKnobPosition
 * and SetKeyState, restarts the timer and clears the alarm. If the timer runs out,
 * HandleComsTimeout raises the alarm and forgets the knob position. Both setters keep the last
 * state, so repeated equal frames emit nothing.
 */
#include "TMMIButtonLogic.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TMMIComms.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

const unsigned char F1_KEY_MASK = 0x01;
const unsigned char F2_KEY_MASK = 0x04;
const unsigned char F3_KEY_MASK = 0x10;
const unsigned char HOME_KEY_MASK = 0x40;
// Escape and the knob share their bit values with F1 and F2; they stay distinct because they are
// tested against another frame byte.
const unsigned char ESC_KEY_MASK = 0x01;
const unsigned char KNOB_KEY_MASK = 0x04;

namespace {

// Hard keys on the feature that lets the operator switch the hard-key alarms off.
constexpr int MMIAlarmSetupFeature = 45;

} // namespace

TMMIButtonLogic::TMMIButtonLogic(TConnection *connection, QThread *thread, TAlarmManager *alarms,
                                 TAppFeatures *features)
    : m_Alarms(alarms)
    , m_Features(features)
{
    m_CommsTimer = new QTimer(this);
    m_Comms = new TMMIComms(connection, thread);
    CreateCommsAlarm();
    m_KeyDown.fill(false);
    // The timer is a child and moves along, so it must be created first: Qt refuses a parent that
    // lives in another thread. m_Comms is no child; it moves itself and is deleted by hand.
    moveToThread(thread);
    // A direct connection runs the slot in the ending thread, whose event loop no longer delivers
    // queued calls.
    if (thread)
        connect(thread, &QThread::finished, this, &TMMIButtonLogic::OnThreadFinished, Qt::DirectConnection);
    m_KnobPosition = -1;
}

TMMIButtonLogic::~TMMIButtonLogic()
{
    m_CommsTimer->stop();
    delete m_CommsTimer;
    delete m_Comms;
}

void TMMIButtonLogic::Connect()
{
    m_Comms->ConnectPort();
    // Unique connections let Connect run again, as SetEnabled(true) does, without handling a frame
    // or timeout twice.
    connect(m_Comms, &TMMIComms::MMIDataAvailable, this, &TMMIButtonLogic::OnMMIDataAvailable, Qt::UniqueConnection);
    connect(m_CommsTimer, &QTimer::timeout, this, &TMMIButtonLogic::HandleComsTimeout, Qt::UniqueConnection);
}

void TMMIButtonLogic::RestartCommsTimer()
{
    m_CommsTimer->start(CommsTimeoutMs);
}

void TMMIButtonLogic::SetEnabled(bool enabled)
{
    if (enabled)
        Connect();
    else
        disconnect(m_CommsTimer, &QTimer::timeout, nullptr, nullptr);
}

// The timer itself keeps running; only its timeout no longer reaches anyone.
void TMMIButtonLogic::SendCommand(unsigned char value)
{
    m_Comms->SendCommand(value);
}

int TMMIButtonLogic::GetKnobPosition()
{
    return m_KnobPosition;
}

void TMMIButtonLogic::SetKeyState(int key, bool down)
{
    if (key < 0 || key >= KeyCount || m_KeyDown[key] == down)
        return;
    m_KeyDown[key] = down;
    if (down)
        emit ButtonPressed(key);
    else
        emit ButtonReleased(key);
}

void TMMIButtonLogic::SetKnobPosition(unsigned char position)
{
    if (m_KnobPosition == position)
        return;
    // The first position after a start or a silence is only a reference, so it causes no step.
    if (m_KnobPosition == -1) {
        m_KnobPosition = position;
        return;
    }
    // The device's counter wraps: the shorter way round is the turn.
    int delta = int(position) - m_KnobPosition;
    // From 250 to 3 the difference is -247, which becomes 9; from 3 to 250 it is 247, which
    // becomes -9. Exactly 128 either way stays unchanged.
    if (delta > 128)
        delta -= 256;
    else if (delta < -128)
        delta += 256;
    m_KnobPosition = position;
    emit RotaryKnobDelta(delta);
}

void TMMIButtonLogic::OnMMIDataAvailable()
{
    const TMMIComms::Frame frame = m_Comms->GetFrame();
    SetKnobPosition(frame[1]);
    const unsigned char firstKeys[] = {F1_KEY_MASK, F2_KEY_MASK, F3_KEY_MASK, HOME_KEY_MASK};
    // The array order gives the key ids 0 to 3: a byte of 0x05 means that F1 and F2 are down and
    // F3 and Home are up.
    for (int key = 0; key < 4; ++key)
        SetKeyState(key, (frame[3] & firstKeys[key]) != 0);
    SetKeyState(4, (frame[4] & ESC_KEY_MASK) != 0);
    SetKeyState(5, (frame[4] & KNOB_KEY_MASK) != 0);
    RestartCommsTimer();
    if (m_Alarms)
        m_Alarms->DeactivateAlarm(m_CommsAlarm);
}

// Keys keep their state: a key held through the silence is released by the first frame
// that shows it up.
void TMMIButtonLogic::HandleComsTimeout()
{
    if (m_Alarms)
        m_Alarms->ActivateAlarm(m_CommsAlarm);
    // Turns made during the silence would otherwise come out as one jump at the next frame.
    m_KnobPosition = -1;
}

// Runs in the ending device thread, the only one that may stop the watch's timer.
void TMMIButtonLogic::OnThreadFinished()
{
    m_CommsTimer->stop();
    // An object can be moved only from the thread it lives in, so this has to happen here.
    moveToThread(nullptr);
}

void TMMIButtonLogic::CreateCommsAlarm()
{
    m_CommsAlarm = CreateMMIAlarm(QT_TRANSLATE_NOOP("TAlarm", "No comms with %1"), -1, m_Alarms, m_Features);
}

QString TMMIButtonLogic::MMIName(const TAppFeatures *features)
{
    if (features && features->GetBrandSpecifics())
        return features->GetBrandSpecifics()->GetMMIName();
    return TBrandSpecifics(0, TBrandSpecifics::BrandGeneric, 0).GetMMIName();
}

TAlarm *TMMIButtonLogic::CreateMMIAlarm(const char *sourceText, int troubleCode, TAlarmManager *alarms,
                                        TAppFeatures *features)
{
    // The name goes in after translation, so one catalogue entry serves every device name.
    const QString text = QCoreApplication::translate("TAlarm", sourceText).arg(MMIName(features));
    auto *alarm = new TAlarm(MMIAlarmsParam, text, 2, 1, -1, EDiagnosticComponent(3), troubleCode, EDTCSeverity(1),
                             QString(), -999, -1, QString(), QString(), false, 0);
    // Missing features count as a missing setup feature, so the switch is turned off then too.
    if (!(features && features->IsAvailable(EFeature(MMIAlarmSetupFeature))) && ConfigManager)
        ConfigManager->SetParam(EParamID(MMIAlarmsParam), false, true);
    if (alarms)
        alarms->AddAlarm(alarm);
    return alarm;
}
