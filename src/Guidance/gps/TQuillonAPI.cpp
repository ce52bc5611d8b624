/*
 * Drives a GPS receiver with one-line text commands and keeps what it answers. Writing goes
 * through SendCommand; a query is the same command with a %tag% prefix, and the tag in the later
 * reply lets HandleReply and StoreReply pick the field to fill. Nothing waits for an answer, so
 * the getters give the last known state. m_Mutex guards the identity texts and the correction
 * info. A loss of GPS clears both and starts a timer that repeats the identity queries until the
 * GPS is back.
 */
#include "TQuillonAPI.h"

#include "GpsNumbers.h"

#include "CorrectionRegionTable.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TGpsControllerServices.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QStringList>
#include <QTimer>

namespace {

// Doubles as the marker for "not told yet": IsReady compares the firmware text with it, and
// OnLostGPS puts it back.
const QString NotAvailable = QStringLiteral("n/a");


// The receiver's own entries share one filter.
constexpr int ReceiverLogCategory = 16;
constexpr int ReceiverLogKind = 1;
constexpr int ReceiverLogFlag = 1;
constexpr int ReceiverLogLevel = 1;

// A command that could not be written is logged without the filter and raised as this
// trouble code.
constexpr int SendFailedCode = 30403;
constexpr int SendFailedLogKind = 1;
constexpr int SendFailedLogFlag = 2;

constexpr int DetailsInterval = 500; // ms

// Query tags and what their answers fill in.
enum EQueryTag : int
{
    // The number goes out as decimal text in the query and is parsed back from the reply, so both
    // directions depend on the same value. A reply with a number not listed here is dropped by
    // StoreReply.
    FirmwareVersionTag = 1,
    BeamChannelTag = 4,
    ServiceIdTag = 5,
    SignalQualityTag = 6,
    ActualFrequencyTag = 7,
    NominalFrequencyTag = 8,
    VBSVersionTag = 9,
    ReceiverIdTag = 11,
    SerialNumberTag = 12,
};

void LogReceiver(const QString &message, const QString &source)
{
    if (ConfigManager->IsUserLogEnabled(ReceiverLogCategory, ReceiverLogKind, ReceiverLogFlag, ReceiverLogLevel))
        UserLogAccessorPtr->Log(ReceiverLogCategory, ReceiverLogKind, ReceiverLogFlag, ReceiverLogLevel, message,
                                source);
}

void SendCommands(TQuillonAPI &receiver, const QStringList &commands)
{
    // Commands go out in list order. SendCommand returns no result, so a failed write does not
    // keep the rest from being tried.
    for (const QString &command : commands)
        receiver.SendCommand(command);
}

// The commands that switch every correction off and set the position engine's common
// options, sent before a source is chosen.
const QStringList CorrectionsOffCommands = {
    QStringLiteral("set,/par/omni/vbs/engine,off"),
    QStringLiteral("set,/par/lock/waas/sat/,off"),
    QStringLiteral("set,/par/waas/1/instead0,0"),
    QStringLiteral("set,/par/waas/1/ion,1"),
    QStringLiteral("set,/par/pos/cd/src/,off"),
    QStringLiteral("set,/par/pos/mode/cur,sp"),
    QStringLiteral("set,/par/pos/cd/maxage,90"),
    QStringLiteral("set,/par/pos/vornet/mode,smooth"),
    QStringLiteral("set,/par/pos/filter/azm/mode,on"),
    QStringLiteral("set,/par/pos/filter/vel/mode,1st"),
};

// The commands that choose a correction source; empty for the sources the receiver
// does not take.
QStringList SourceCommands(int source)
{
    // SetupSBAS sends these after CorrectionsOffCommands, so a case switches on just what its
    // source needs. Numbers without a case, such as 2 and 5, add nothing and leave the corrections
    // off.
    switch (source) {
    case 0: // none
        return {QStringLiteral("set,/par/pos/cd/src/,off"), QStringLiteral("set,/par/pos/mode/cur,sp")};
    case 1: // automatic
        return {QStringLiteral("set,/par/lock/glo/fcn,n"),    QStringLiteral("set,/par/omni/vbs/engine,on"),
                QStringLiteral("set,/par/lock/waas/sat/,on"), QStringLiteral("set,/par/waas/1/instead0,0"),
                QStringLiteral("set,/par/pos/cd/src/,on"),    QStringLiteral("set,/par/pos/mode/cur,cd")};
    case 3: // WAAS
        return {QStringLiteral("set,/par/lock/waas/sat/133,on"), QStringLiteral("set,/par/lock/waas/sat/135,on"),
                QStringLiteral("set,/par/lock/waas/sat/138,on"), QStringLiteral("set,/par/lock/glo/fcn,n"),
                QStringLiteral("set,/par/waas/1/instead0,0"),    QStringLiteral("set,/par/pos/cd/src/sbas,on"),
                QStringLiteral("set,/par/pos/mode/cur,cd")};
    case 4: // EGNOS
        return {QStringLiteral("set,/par/lock/waas/sat/120,on"), QStringLiteral("set,/par/lock/waas/sat/126,on"),
                QStringLiteral("set,/par/lock/glo/fcn,n"),       QStringLiteral("set,/par/waas/1/instead0,2"),
                QStringLiteral("set,/par/pos/cd/src/sbas,on"),   QStringLiteral("set,/par/pos/mode/cur,cd")};
    case 6: // MSAS
        return {QStringLiteral("set,/par/lock/waas/sat/129,on"), QStringLiteral("set,/par/lock/waas/sat/137,on"),
                QStringLiteral("set,/par/lock/glo/fcn,n"),       QStringLiteral("set,/par/waas/1/instead0,0"),
                QStringLiteral("set,/par/pos/cd/src/sbas,on"),   QStringLiteral("set,/par/pos/mode/cur,cd")};
    case 7: // OmniSTAR VBS; the beam follows
        return {QStringLiteral("set,/par/lock/glo/fcn,n"), QStringLiteral("set,/par/omni/vbs/engine,on"),
                QStringLiteral("set,/par/pos/cd/src/vbs,on"), QStringLiteral("set,/par/pos/mode/cur,cd")};
    default:
        return {};
    }
}

// NMEA output once the correction set-up is done: GGA, VTG and GSA every 0.1 s, ZDA
// every 5 s.
const QStringList NMEAOutputCommands = {
    QStringLiteral("dm,/cur/term"),
    QStringLiteral("set,/par/nmea/gp,on"),
    QStringLiteral("em,,/msg/nmea/GGA:0.1"),
    QStringLiteral("em,,/msg/nmea/VTG:0.1"),
    QStringLiteral("em,,/msg/nmea/GSA:0.1"),
    QStringLiteral("em,,/msg/nmea/ZDA:5.0"),
};

// OmniSTAR beams of the regions 0-3, which the receiver names by satellite.
const char *const SatelliteBeamChannels[] = {"ocsat", "eusat", "apsat", "amsat"};

// Nominal beam frequencies of the North American regions 4-6, Hz; the receiver knows
// them, so only a different frequency is sent.
constexpr int NorthAmericanFirstRegion = 4;
// Indexed by region minus NorthAmericanFirstRegion: region 5 takes entry 1, 1557835000 Hz.
constexpr int NominalBeamFrequencies[] = {1557845000, 1557835000, 1557855000};
// Has to match the table above: its three entries starting at region 4 end at region 6.
// SetupOmniSTARBeam relies on this bound before it indexes any beam table.
constexpr int LastBeamRegion = 6;

// The GLONASS switch of each correction source that has one.
EParamID GlonassParamOfSource(int source)
{
    // The cases use the same source numbers as SourceCommands. A result of 0 means that the source
    // has no switch, which IsGlonassEnabled reads as disabled.
    switch (source) {
    case 0: return EParamID(12551);
    case 1: return EParamID(12552);
    case 3: return EParamID(12553);
    case 4: return EParamID(12554);
    case 6: return EParamID(12555);
    case 7: return EParamID(12556);
    default: return EParamID(0);
    }
}

} // namespace

TQuillonAPI::TQuillonAPI()
    : m_FirmwareVersion(NotAvailable), m_ReceiverId(NotAvailable), m_SerialNumber(NotAvailable),
      m_DetailsTimer(new QTimer(this))
{
    // Only the interval is set here; the timer first runs when OnLostGPS starts it. Until then the
    // identity is asked for by SetupSBAS.
    m_DetailsTimer->setInterval(DetailsInterval);
    // The coordinator's thread tells of a loss; the identity is then asked for again.
    TGPSCoordinator *coordinator = GpsControllerServicesPtr ? GpsControllerServicesPtr->GpsCoordinator() : nullptr;
    // The default connection type queues the slot into this object's thread when the signal comes
    // from another one. That matters because a QTimer has to be started in the thread it lives in.
    if (coordinator != nullptr)
        connect(coordinator, &TGPSCoordinator::GPSLost, this, &TQuillonAPI::OnLostGPS);
    connect(m_DetailsTimer, &QTimer::timeout, this, &TQuillonAPI::CheckForReceiverDetails);
}

TQuillonAPI::~TQuillonAPI()
{
    m_DetailsTimer->stop();
    // Deleting a child takes it off its parent's list, so the QObject destructor does not delete
    // the timer a second time.
    delete m_DetailsTimer;
}

QString TQuillonAPI::GetFirmwareVersion()
{
    QMutexLocker lock(&m_Mutex);
    // The returned copy is made before the lock is released, so a reply arriving at the same
    // moment cannot change the text halfway through.
    return m_FirmwareVersion;
}

QString TQuillonAPI::GetReceiverId()
{
    QMutexLocker lock(&m_Mutex);
    return m_ReceiverId;
}

QString TQuillonAPI::GetSerialNumber()
{
    QMutexLocker lock(&m_Mutex);
    return m_SerialNumber;
}

bool TQuillonAPI::IsReady()
{
    // Takes m_Mutex through the getter. The mutex is not recursive, so this must not be called
    // while it is held.
    return GetFirmwareVersion() != NotAvailable;
}

bool TQuillonAPI::IsReceiverConnected()
{
    return IsReady();
}

void TQuillonAPI::SetupSBAS(const TCorrectionSettings &settings)
{
    LogReceiver(QStringLiteral("Set SBAS %1:").arg(GetCorrectionSourceName(settings.source)),
                QStringLiteral("TQuillonAPI::SetupSBAS"));
    // Everything is switched off first, so that satellites or engines of the previously chosen
    // source do not stay on beside the new one.
    SendCommands(*this, CorrectionsOffCommands);
    SendCommands(*this, SourceCommands(settings.source));
    // Frequency and region matter to source 7 alone; the other sources ignore them.
    if (settings.source == 7)
        SetupOmniSTARBeam(settings.frequency, settings.region);
    // Has to follow the source commands: the lists of sources 1, 3, 4, 6 and 7 contain "glo/fcn,n"
    // and would undo an earlier "glo/fcn,y".
    if (settings.glonassEnabled)
        SendCommands(*this, {QStringLiteral("set,/par/lock/glo/fcn,y"), QStringLiteral("set,/par/lock/glo/fcn/9,off")});
    else
        SendCommand(QStringLiteral("set,/par/lock/glo/fcn,n"));
    SendQuery(QStringLiteral("print,/par/rcv/ver/main"), FirmwareVersionTag);
    SendQuery(QStringLiteral("print,/par/rcv/id"), ReceiverIdTag);
    SendQuery(QStringLiteral("print,/par/rcv/sn"), SerialNumberTag);
    // The list starts by stopping the output on this line and then asks for four sentences. GSV is
    // not among them, so ExSatelliteDataEnable has to come after this set-up.
    SendCommands(*this, NMEAOutputCommands);
}

void TQuillonAPI::SetupOmniSTARBeam(int frequency, int region)
{
    // An unknown region sends nothing, so the beam set before stays. The check also keeps the
    // array indexes below in range.
    if (region < 0 || region > LastBeamRegion)
        return;
    const QString channel = QStringLiteral("set,/par/omni/beam/chan,");
    const QString frequencyCommand = QStringLiteral("set,/par/omni/beam/cfnom,%1").arg(frequency);
    // Here the frequency always goes along: region 1 sends "eusat" and then the cfnom command.
    if (region < NorthAmericanFirstRegion) {
        SendCommand(channel + QLatin1String(SatelliteBeamChannels[region]));
        SendCommand(frequencyCommand);
        return;
    }
    // This table is indexed by the region itself, without the offset used for the frequencies.
    SendCommand(channel + RegionVBSCodeStrArray[region]);
    // Region 5 with 1557835000 sends the channel alone; with 1557840000 the cfnom command follows
    // it.
    if (frequency != NominalBeamFrequencies[region - NorthAmericanFirstRegion])
        SendCommand(frequencyCommand);
}

bool TQuillonAPI::IsGlonassEnabled()
{
    // The answer comes from the stored configuration, not from the receiver, so it can differ from
    // what was last sent.
    const EParamID glonass = GlonassParamOfSource(ConfigManager->GetParam(CorrectionSourceParam).toInt());
    return glonass != EParamID(0) && ConfigManager->GetParam(glonass).toBool();
}

bool TQuillonAPI::SupportsSatelliteData()
{
    return true;
}

void TQuillonAPI::ExSatelliteDataEnable()
{
    LogReceiver(QStringLiteral("Enable GSV"), QStringLiteral("TQuillonAPI::ExSatelliteDataEnable"));
    SendCommand(QStringLiteral("em,,/msg/nmea/GSV:1.0"));
}

void TQuillonAPI::ExSatelliteDataDisable()
{
    LogReceiver(QStringLiteral("Disable GSV"), QStringLiteral("TQuillonAPI::ExSatelliteDataDisable"));
    SendCommand(QStringLiteral("dm,,/msg/nmea/GSV"));
}

bool TQuillonAPI::HasLBandDiagnostics()
{
    return true;
}

void TQuillonAPI::RequestCorrectionInfo()
{
    // Six separate queries; the answers come in later, one by one, through HandleReply, so the
    // record may for a while mix old and new values.
    SendQuery(QStringLiteral("print,/par/omni/beam/chan"), BeamChannelTag);
    SendQuery(QStringLiteral("print,/par/omni/beam/serv/sid"), ServiceIdTag);
    SendQuery(QStringLiteral("print,/par/omni/beam/cur/sq"), SignalQualityTag);
    SendQuery(QStringLiteral("print,/par/omni/beam/cur/cfact"), ActualFrequencyTag);
    SendQuery(QStringLiteral("print,/par/omni/beam/cur/cfnom"), NominalFrequencyTag);
    SendQuery(QStringLiteral("print,/par/omni/vbs/ver"), VBSVersionTag);
}

void TQuillonAPI::LinkNotifyB()
{
}

bool TQuillonAPI::GetCorrectionInfo(TReceiverCorrectionInfo &info)
{
    {
        // The lock covers just the copy and is released before the queries are written, so replies
        // can be stored while the connection is busy. The caller gets the answers to earlier
        // requests; the first call may see the defaults and still returns true.
        QMutexLocker lock(&m_Mutex);
        info = m_CorrectionInfo;
    }
    RequestCorrectionInfo();
    return true;
}

void TQuillonAPI::HandleReply(const QByteArray &line)
{
    // Quickly passes over lines that cannot be a reply; the letters may stand anywhere in the
    // line.
    if (!line.contains("RE"))
        return;
    // Anything from the first zero byte on is ignored. A line such as "RE%11%ABC" then splits into
    // "RE", "11" and "ABC", which stores "ABC" as the receiver id. A further percent sign would
    // end the value.
    const int end = line.indexOf('\0');
    const QList<QByteArray> parts = (end < 0 ? line : line.left(end)).split('%');
    if (parts.size() < 3)
        return;
    bool isNumber = false;
    const int tag = parts[1].toInt(&isNumber, 10);
    // Without this test a tag that is not a number would arrive as 0.
    if (isNumber)
        StoreReply(tag, parts[2]);
}

void TQuillonAPI::StoreReply(int tag, const QByteArray &value)
{
    const QString text = QString::fromLatin1(value).trimmed();
    QMutexLocker lock(&m_Mutex);
    switch (tag) {
    case FirmwareVersionTag:
        m_FirmwareVersion = text;
        // Released before the notification, because a listener that calls GetFirmwareVersion or
        // IsReady would otherwise block on the mutex this thread already holds. The local text
        // stays valid without the lock.
        lock.unlock();
        NotifyFirmwareVersion(text);
        break;
    case BeamChannelTag: m_CorrectionInfo.regionCode = text; break;
    case ServiceIdTag: m_CorrectionInfo.serviceId = text; break;
    // Text that is not a number is stored as 0, here and in the two frequencies.
    case SignalQualityTag: m_CorrectionInfo.signalQuality = text.toFloat(); break;
    case ActualFrequencyTag: m_CorrectionInfo.actualFrequency = text.toInt(nullptr, 10); break;
    case NominalFrequencyTag: m_CorrectionInfo.nominalFrequency = text.toInt(nullptr, 10); break;
    case VBSVersionTag: m_CorrectionInfo.vbsVersion = text; break;
    case ReceiverIdTag: m_ReceiverId = text; break;
    case SerialNumberTag: m_SerialNumber = text; break;
    default: break;
    }
}

void TQuillonAPI::SetReceiverParameter(int what, double /*value*/, double /*value2*/)
{
    // Values of what other than 3 and 4 send nothing.
    if (what == 3)
        SendCommand(QStringLiteral("set,/par/reset,yes"));
    else if (what == 4)
        SendCommand(QStringLiteral("init,/dev/nvm/a,complete"));
}

void TQuillonAPI::SendRawCommand(const QString &command)
{
    SendCommand(command);
}

void TQuillonAPI::DisableAllMessages()
{
    SendCommand(QStringLiteral("dm,/cur/term"));
}

void TQuillonAPI::SendCommand(const QString &command)
{
    // Looked up for every command, so a connection that comes or goes is noticed. Without one the
    // command is dropped with neither a log entry nor a trouble code.
    TConnection *connection = GpsControllerServicesPtr != nullptr ? GpsControllerServicesPtr->ReceiverConnection() : nullptr;
    if (connection == nullptr)
        return;
    const QByteArray text = QStringLiteral("%1\r\n").arg(command).toLatin1();
    // A partial write counts as a failure: "dm,/cur/term" is 14 bytes with its line end, and any
    // other result goes on to the log and the trouble code.
    if (connection->Write(text.constData(), text.size()) == text.size()) {
        LogReceiver(command, QStringLiteral("TQuillonAPI::SendCommand successful"));
        return;
    }
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(SendFailedLogKind, SendFailedLogFlag, SendFailedCode, command,
                                QStringLiteral("TQuillonAPI::SendCommand failed"));
    if (TroubleCodeManager != nullptr)
        TroubleCodeManager->ReportTroubleCode(SendFailedCode, 0, QStringLiteral("E"),
                                              QCoreApplication::translate("TQuillonAPI",
                                                                          "TQuillonAPI::SendCommand failed"));
}

void TQuillonAPI::SendQuery(const QString &command, int tag)
{
    // Tag 11 with "print,/par/rcv/id" gives "%11%print,/par/rcv/id".
    SendCommand(QLatin1Char('%') + QString::number(tag) + QLatin1Char('%') + command);
}

void TQuillonAPI::OnLostGPS()
{
    // Starting a running timer restarts its interval, so a repeated loss does no harm beyond
    // delaying the next round.
    m_DetailsTimer->start();
    {
        // The inner block ends the lock before ResetCorrectionInfo, which takes the same mutex and
        // would otherwise deadlock. From here on IsReady is false until the firmware is told
        // again.
        QMutexLocker lock(&m_Mutex);
        m_FirmwareVersion = NotAvailable;
        m_ReceiverId = NotAvailable;
        m_SerialNumber = NotAvailable;
    }
    ResetCorrectionInfo();
}

void TQuillonAPI::StopTimer()
{
    m_DetailsTimer->stop();
}

void TQuillonAPI::CheckForReceiverDetails()
{
    // Once the GPS is back the timer stops, but the queries below still go out a last time to
    // refill the texts that the loss cleared.
    if (!TGPSInfoProxy().IsGPSLost())
        StopTimer();
    SendQuery(QStringLiteral("print,/par/rcv/ver/main"), FirmwareVersionTag);
    SendQuery(QStringLiteral("print,/par/rcv/id"), ReceiverIdTag);
    SendQuery(QStringLiteral("print,/par/rcv/sn"), SerialNumberTag);
}

void TQuillonAPI::ResetCorrectionInfo()
{
    QMutexLocker lock(&m_Mutex);
    // A default record has zero numbers and empty texts, so beam values from before the loss are
    // not shown as current.
    m_CorrectionInfo = TReceiverCorrectionInfo();
}
