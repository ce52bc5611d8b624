/*
 * Puts up a console alarm when the headland action is done and takes it down when it is undone.
 * Two edit properties hold the working message and sound; Do copies them into the alarm, so edits
 * that are not stored yet already take effect. Store and Restore move them, and the enabled state,
 * to and from the console parameters. The one alarm object is made in the constructor and reused
 * for each raising.
 */
#include "TAlarmAction.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TEditProperty.h"
#include "TVerdaController.h"

namespace {

// The alarm's enable switch is also the action's.
constexpr EParamID AlarmActionEnabledParam = EParamID(14324);
constexpr EParamID AudioTypeParam = EParamID(14325);
constexpr EParamID MessageParam = EParamID(14327);
constexpr int MaximumMessageLength = 140;
// The headland options window, which the alarm widget offers to open.
constexpr int HeadlandOptionsScreen = 33;

} // namespace

TAlarmAction::TAlarmAction()
    : m_DefaultText(tr("Approaching headland"))
    , m_Message(new TEditProperty)
    , m_AudioType(new TEditProperty)
{
    SetName(tr("Alarm"), QStringLiteral("Alarm"));
    SetDescription(tr("Raises an alarm with the configured text, discards the alarm when undone."));

    m_Message->Label = tr("Message");
    m_Message->Numeric = false;
    m_Message->Minimum = 0.0;
    m_Message->Maximum = MaximumMessageLength;
    m_Message->Texts.append(GetMessage());
    AddProperty(m_Message);

    m_AudioType->Label = tr("Audio Type");
    m_AudioType->Numeric = false;
    m_AudioType->Texts.append(tr("None"));
    m_AudioType->Texts.append(tr("Beep"));
    // The value is an index into the texts, 0 for none and 1 for the beep, so a further sound
    // needs a higher Maximum.
    m_AudioType->Minimum = 0.0;
    m_AudioType->Maximum = 1.0;
    m_AudioType->Step = 1.0;
    m_AudioType->Value = ConsoleParam(AudioTypeParam).toInt();
    AddProperty(m_AudioType);

    m_Alarm = new TAlarm(AlarmActionEnabledParam, QString(), 3, 0, -1, EDiagnosticComponent(0), 20008, EDTCSeverity(2),
                         tr("Entering Headland"), -999, -1, QStringLiteral(""), QString(), false, 0);
    m_Alarm->SetSetupButton(false);
    m_Alarm->SetTaskWindowScreenId(HeadlandOptionsScreen);
    // Without an alarm manager to take the alarm, this action becomes its parent and deletes it.
    if (TAlarmManager *alarms = ConsoleAlarms())
        alarms->AddAlarm(m_Alarm);
    else
        m_Alarm->setParent(this);
}

QString TAlarmAction::GetMessage() const
{
    const QString message = ConsoleParam(MessageParam).toString();
    return message.isEmpty() ? m_DefaultText : message;
}

QString TAlarmAction::MessageText() const
{
    return m_Message->Texts.value(0);
}

void TAlarmAction::Do()
{
    m_Alarm->SetAlarmDisplayString(MessageText());
    m_Alarm->SetAudioType(int(m_AudioType->Value));
    if (TAlarmManager *alarms = ConsoleAlarms())
        alarms->ActivateAlarm(m_Alarm);
}

void TAlarmAction::Undo()
{
    if (TAlarmManager *alarms = ConsoleAlarms())
        alarms->DeactivateAlarm(m_Alarm);
}

void TAlarmAction::OnRoad(bool)
{
}

void TAlarmAction::Store()
{
    ConsoleSetParam(AlarmActionEnabledParam, IsEnabled());
    ConsoleSetParam(AudioTypeParam, int(m_AudioType->Value));
    // The default text is stored as none, so that it follows the language.
    const QString message = MessageText();
    // An empty message is stored as empty too, and GetMessage turns both back into the default
    // text.
    ConsoleSetParam(MessageParam, message == m_DefaultText ? QString() : message);
}

void TAlarmAction::Restore()
{
    SetEnabled(ConsoleParam(AlarmActionEnabledParam).toBool());
    // The message has to stay at index 0, where MessageText reads it, so a new one replaces the
    // old instead of being appended.
    if (m_Message->Texts.isEmpty())
        m_Message->Texts.append(GetMessage());
    else
        m_Message->Texts.replace(0, GetMessage());
    m_AudioType->Value = ConsoleParam(AudioTypeParam).toInt();
}
