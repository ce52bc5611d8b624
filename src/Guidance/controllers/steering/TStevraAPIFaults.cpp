/*
 * Turns what the link reports into trouble codes, alarms and user-log entries, and passes a few
 * name, calibration, alarm and seeding calls straight through. A poll copies the link's current
 * list under m_LinkLock, releases the lock, then compares with the list kept from the poll before:
 * listed codes are activated, vanished ones deactivated. Codes are tried under component 2 first
 * and under component 1 if that does not know them. Error replies arrive separately as Qt events
 * and end with an acknowledgement to the link. The log hand-on differs from the polls in that its
 * caller already holds the lock.
 */
#include "TStevraAPI.h"
#include "TStevraAPIShared.h"

#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QReadLocker>
#include <QWriteLocker>

using namespace StevraAPIShared;

// Faults, disengage reasons and error replies.

namespace {

constexpr int UiErrorComponent = 2;
// The steering subsystem's request to have its valve power cycled, and the steering
// event the controller records for it.
constexpr int PowerCycleRequestCode = 1055;
constexpr int PowerCycleSteeringEvent = 1;
constexpr int ReceiverComponent = 1;
constexpr int DisengageCode = 40012;
constexpr int AlphaFirmwareCode = 2002;
// The error replies of the receiver, as codes from here on.
constexpr int ErrorReplyBase = 30000;
// Error replies from here on are not cleared by a later event without a response.
constexpr int FirstLastingErrorReply = 163;

// These codes share the single alarm m_NtripAlarm.
bool IsNtripError(int code)
{
    return code == 6004 || code == 6014 || code == 6017 || code == 6021;
}

// False for a code the manager does not know.
bool Activate(int component, int number)
{
    // The manager answers an entry with number 0 for a code it does not know; callers use the
    // false result to try the other component or to raise the code as undefined.
    if (TroubleCodeManager->GetTroubleCode(EDiagnosticComponent(component), number).number == 0)
        return false;
    TroubleCodeManager->ActivateTroubleCode(EDiagnosticComponent(component), number);
    return true;
}

bool Deactivate(int component, int number)
{
    if (TroubleCodeManager->GetTroubleCode(EDiagnosticComponent(component), number).number == 0)
        return false;
    TroubleCodeManager->DeactivateTroubleCode(EDiagnosticComponent(component), number);
    return true;
}

QString Description(int component, int number)
{
    return TroubleCodeManager->GetTroubleCode(EDiagnosticComponent(component), number).description;
}

void RaiseUndefined(int component, int number, const QString &prefix, const QString &description)
{
    TroubleCodeManager->RaiseUndefinedTroubleCode(EDiagnosticComponent(component), number, EDTCSeverity(1), prefix,
                                                  description, 0, 0);
}

void WriteLog(int category, int level, int code, const QString &message, const QString &source)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(category, level, code, message, source);
}

} // namespace

// The trouble-code manager, the alarm manager and the central controller are called
// without the link lock.
void TStevraAPI::PollTroubleCodes()
{
    if (!TroubleCodeManager)
        return;
    // The four steps return early only out of themselves, so Begin is always paired with End. They
    // expect m_Link to be set. The power-cycle step reads the active state that the UI-error step
    // before it may just have changed.
    TroubleCodeManager->BeginTroubleCodeChanges();
    PollUiErrors();
    PollPowerCycleRequest();
    PollFaultCodes();
    PollDisengageReason();
    TroubleCodeManager->EndTroubleCodeChanges();
}

// A UI error is the steering subsystem's code, else the receiver's; one neither knows
// is shown all the same.
void TStevraAPI::PollUiErrors()
{
    QVector<int> errors;
    bool listed = false;
    {
        // The inner block ends the lock before the managers are called; the loops below work on
        // the local copy.
        QWriteLocker link(&m_LinkLock);
        listed = m_Link->GetUiErrors(errors);
    }
    for (int code : listed ? errors : QVector<int>()) {
        QString text = QStringLiteral("Stevra UI Error: ") + Description(UiErrorComponent, code);
        if (!Activate(UiErrorComponent, code)) {
            text += Description(ReceiverComponent, code);
            if (!Activate(ReceiverComponent, code)) {
                RaiseUndefined(UiErrorComponent, code, QStringLiteral("U"), tr("No Description Available"));
                text += tr("No Description Available");
            }
            if (IsNtripError(code) && m_AlarmManager)
                m_AlarmManager->ActivateAlarm(m_NtripAlarm);
        }
        WriteLog(2, 2, code, QStringLiteral("U%1").arg(code), text);
    }
    // Codes of the previous poll that are no longer listed are cleared. With 1055 and 6004 before
    // and 6004 now, 1055 is deactivated and 6004 is skipped.
    for (int code : qAsConst(m_UiErrors)) {
        if (errors.contains(code))
            continue;
        if (!Deactivate(UiErrorComponent, code))
            Deactivate(ReceiverComponent, code);
        if (IsNtripError(code) && m_AlarmManager)
            m_AlarmManager->DeactivateAlarm(m_NtripAlarm);
    }
    // Stored last, because the loop above still needs the previous list.
    m_UiErrors = errors;
}

void TStevraAPI::PollPowerCycleRequest()
{
    // Works on edges: while the code stays active the event goes out once, and the flag is rearmed
    // when a poll finds the code inactive.
    if (!TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(UiErrorComponent), PowerCycleRequestCode)) {
        m_PvedEventRaised = false;
        return;
    }
    if (m_PvedEventRaised)
        return;
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetSteeringSubsystemEvent(PowerCycleSteeringEvent);
    m_PvedEventRaised = true;
}

void TStevraAPI::PollFaultCodes()
{
    QVector<int> codes;
    QVector<QChar> tags;
    {
        QWriteLocker link(&m_LinkLock);
        m_Link->GetFaultCodes(codes, tags);
    }
    for (int i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (!Activate(UiErrorComponent, code) && !Activate(ReceiverComponent, code)) {
            // The tags run parallel to the codes but may be fewer; a code without one gets a null
            // character as its prefix.
            const QChar tag = i < tags.size() ? tags[i] : QChar();
            RaiseUndefined(UiErrorComponent, code, QStringLiteral("%1").arg(tag), tr("No Description Available"));
        }
        if (VerdaControllerPtr
            && TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(ReceiverComponent), AlphaFirmwareCode))
            emit VerdaControllerPtr->GPSReceiverAlphaFirmwareVersion();
    }
    for (int code : qAsConst(m_FaultCodes)) {
        // The receiver is tried when the steering subsystem does not know the code, the same order
        // as on activation, so the code is cleared where it was set.
        if (!codes.contains(code) && !Deactivate(UiErrorComponent, code))
            Deactivate(ReceiverComponent, code);
    }
    m_FaultCodes = codes;
}

// Reason 1 is the engaged system itself, never a reason to report.
void TStevraAPI::PollDisengageReason()
{
    const int count = GetDisengageCount();
    const int reason = GetLastDisengageReason();
    // A reason that repeats is not reported again until a different one was reported in between.
    // The remembered reason starts at 0, so a 0 as the very first reason is passed over too.
    if (count <= 0 || reason == 1 || reason == m_LastDisengageReason)
        return;
    const QString text = tr("Disengage Reason Code: %1 (%2)").arg(reason).arg(EngageStatusText(reason));
    // One trouble code, 40012, serves for every reason, so its description is rewritten before it
    // is activated; otherwise it would come up with the text of the previous reason.
    TroubleCodeManager->SetDescription(EDiagnosticComponent(UiErrorComponent), DisengageCode, text);
    Activate(UiErrorComponent, DisengageCode);
    m_LastDisengageReason = reason;
    WriteLog(2, 2, DisengageCode, QString::number(reason), text);
}

// An error reply with its response becomes a receiver trouble code; one without a
// response clears the code of a passing error.
bool TStevraAPI::event(QEvent *event)
{
    // Type 0 means that no link event type is set. The cast below relies on this comparison, since
    // the event type is the sole evidence that the object is a TStevraLinkEvent.
    if (!m_Link || m_LinkEventType == 0 || event->type() != QEvent::Type(m_LinkEventType))
        return QObject::event(event);
    const auto *linkEvent = static_cast<const TStevraLinkEvent *>(event);
    const int index = linkEvent->ErrorIndex();
    const int code = ErrorReplyBase + index;
    QByteArray response;
    bool fetched = false;
    if (linkEvent->IsResponseWaiting()) {
        // This lock must end with its block: m_LinkLock is not recursive, and the acknowledgement
        // below takes it again in the same call.
        QWriteLocker link(&m_LinkLock);
        fetched = m_Link->GetErrorResponse(response);
    }
    if (fetched) {
        const QString text = UpToNul(response);
        WriteLog(1, 2, code, text, QStringLiteral("QORM error response:"));
        if (TroubleCodeManager)
            RaiseUndefined(ReceiverComponent, code, QStringLiteral("E"), tr("QORM error response: ") + text);
    } else if (index < FirstLastingErrorReply && TroubleCodeManager) {
        // Also reached when a response was announced but could not be fetched. Index 162 clears
        // code 30162, while 163 leaves 30163 as it is.
        Deactivate(ReceiverComponent, code);
    }
    // Reached with or without a response, and also without a trouble-code manager, so an event of
    // this type is acknowledged in each case.
    QWriteLocker link(&m_LinkLock);
    m_Link->AcknowledgeEvent(index);
    return true;
}

void TStevraAPI::HandOnLogRecordsLinkHeld()
{
    // Taken before the accessor is checked, so records are fetched from the link even when there
    // is no user log, and are then dropped.
    const QList<TStevraLogRecord> records = m_Link->TakeLogRecords();
    if (!UserLogAccessorPtr)
        return;
    for (const TStevraLogRecord &record : records) {
        // Group 0 is logged without asking the configuration. Any other group needs the
        // configuration manager and its consent for that group, category, level and code; without
        // the manager the record is dropped.
        if (record.group == 0)
            UserLogAccessorPtr->Log(record.category, record.level, record.code, record.message, record.source);
        else if (ConfigManager
                 && ConfigManager->IsUserLogEnabled(record.group, record.category, record.level, record.code))
            UserLogAccessorPtr->Log(record.group, record.category, record.level, record.code, record.message,
                                    record.source);
    }
}

QString TStevraAPI::GetControllerName() const
{
    // Has to come before ReadLink, which dereferences m_Link without a check of its own.
    if (!m_Link)
        return QString();
    return ReadLink([](const TStevraLink &link) { return link.GetControllerModel(); });
}

bool TStevraAPI::IsManualWASCalibration() const
{
    if (!m_Link)
        return false;
    return ReadLink([](const TStevraLink &link) { return link.IsManualWASCalibration(); });
}

bool TStevraAPI::GetFaultCode(QByteArray &code) const
{
    if (!m_Link)
        return false;
    // Held until the return, so the link fills the caller's array under the lock.
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetBrenvikAlarm(code);
}

bool TStevraAPI::IsReadyForSeeding()
{
    if (!m_Link)
        return false;
    // WriteLink hands out a non-const link and shuts out other link calls meanwhile; ReadLink
    // gives a const link and lets other readers in.
    return WriteLink([](TStevraLink &link) { return link.IsReadyForSeeding(); });
}

void TStevraAPI::StartSeeding()
{
    if (m_Link)
        WriteLink([](TStevraLink &link) { link.StartSeeding(); });
}

bool TStevraAPI::GetSeedingStatus(QByteArray &status)
{
    // Without a link the caller's bytes stay as they were, so the result has to be checked before
    // they are used.
    if (!m_Link)
        return false;
    return ReadLink([&status](const TStevraLink &link) { return link.GetSeedingStatus(status); });
}
